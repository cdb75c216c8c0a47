// The game's icons (--icons), drawn by its own art.
#pragma once

#include <filesystem>
#include <iosfwd>

namespace kb {

// The game's icons, drawn by its own art at build time: the man ball on its own for the
// desktop and the page, and on the menu's backdrop for a phone's masked home-screen icon.
// Writes knockball-SIZE.png for each size the desktop and the page use, and
// knockball-maskable-SIZE.png, into dir. Returns the exit code (0, or 1 with a message on err).
int write_icons(const std::filesystem::path& dir, std::ostream& err);

}  // namespace kb
