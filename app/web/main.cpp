// The page's program: the game's window at once, no command line.
#include <cstdlib>
#include <iostream>

#include "app/frontend/window.hpp"
#include "app/paths.hpp"

// The page's program: a page has no command line, so it opens the game's window at once. Its
// save folder is the one the page prepared (KNOCKBALL_SAVE_DIR, in IndexedDB or in memory).
int main() {
  kb::WindowOptions options;
  options.scene = kb::find_game_scene();
  if (const char* dir = std::getenv("KNOCKBALL_SAVE_DIR"); dir && *dir) options.save_dir = dir;
  return kb::run_window(options, std::cerr);
}
