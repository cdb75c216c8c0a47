// A parsed command line run without a window: the content check, the headless runs.
#pragma once

#include <functional>
#include <iosfwd>

#include "app/headless/command_line.hpp"

namespace kb {

class Session;

// Fills in what the command line left out: the save folder from KNOCKBALL_SAVE_DIR, the game's
// own scene.
void complete_command(Command& c);

// Runs a command that needs no window: the content check, a headless run, a level's replay, a
// session's playback. `finish` runs after the last frame (the desktop draws its screenshot
// there); the exit code comes back.
int run_headless_command(const Command& c, const std::function<int(Session&)>& finish,
                         std::ostream& out, std::ostream& err);

}  // namespace kb
