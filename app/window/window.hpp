// app/window: the game in an SDL window: the front end over a session, pause, presenting frames.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace kb {

struct WindowOptions {
  std::filesystem::path scene;     // empty: the game's own
  std::filesystem::path save_dir;  // empty: SDL's per-user folder for the game
  bool fullscreen = false;
  // Where to write the player's input in the last level opened, at exit (empty: nowhere).
  std::filesystem::path record;
  // Where to record the whole session from launch (empty: nowhere).
  std::filesystem::path record_session;
  // Opens this level at once, through the menu's entry operation, its progress set so that it
  // is open (0: the menu).
  int level = 0;
  // Closes after this many seconds and prints the frames per second and the CPU used
  // (0: runs until closed).
  double bench_seconds = 0;
  // Loads the game again as its content changes on disk (app/headless/live_reload.hpp); unset: when
  // the content folder may be written and the run is not measured or recorded.
  std::optional<bool> live_reload;
  std::filesystem::path font;  // empty: looked for as find_font() does
};

// Plays the game in a window until it is closed. Returns the exit code: 0; 1 without a
// display; 2 when the scene is missing or does not load.
int run_window(const WindowOptions& options, std::ostream& err);

}  // namespace kb
