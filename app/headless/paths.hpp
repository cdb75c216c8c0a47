// Where the program finds its content and font.
#pragma once

#include <filesystem>

namespace kb {

// The folder of the running program (not the current folder).
std::filesystem::path executable_dir();

// The game's own scene: beside an installed program (share/knockball/content) or, for a
// program run from its build tree, in the source tree it was built from. Empty when neither
// exists.
std::filesystem::path find_game_scene();

// DejaVu Sans: KNOCKBALL_FONT, the copy installed with the game, the build tree's copy, then
// the usual system font folders. Empty when none exists.
std::filesystem::path find_font();

}  // namespace kb
