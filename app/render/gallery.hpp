// The sprite sheet (--sprite-sheet): every sprite with its name.
#pragma once

#include <SDL.h>

#include <filesystem>
#include <iosfwd>

#include "app/text/font.hpp"

namespace kb {

// Every sprite of the catalogue in a grid with its name under it: the sheet that content
// authors pick names from (`knockball --sprite-sheet FILE.png`).
void draw_sprite_sheet(SDL_Renderer* renderer, Font* font, int width, int height, float time);
// Renders the sheet without a display into a PNG. Returns the exit code (0, or 1 with a
// message on err).
int write_sprite_sheet(const std::filesystem::path& file, std::ostream& err);

}  // namespace kb
