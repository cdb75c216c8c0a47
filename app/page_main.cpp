// The page's program: the game's window at once, no command line.
#include <cstdlib>
#include <iostream>

#include "app/web/page.hpp"
#include "app/window/window.hpp"

// The page's program: a page has no command line, so it opens the game's window at once, on the
// scene's compact form that the page's data file holds (web/CMakeLists.txt). Its save folder is
// the one the page prepared (KNOCKBALL_SAVE_DIR, in IndexedDB or in memory).
int main() {
  kb::web::mark_start("kb-main");
  kb::WindowOptions options;
  options.scene = "/share/knockball/content/scene.compact";
  // The data file's own font: not looked for among the places an installed game's may be.
  options.font = "/share/knockball/fonts/DejaVuSans.ttf";
  if (const char* dir = std::getenv("KNOCKBALL_SAVE_DIR"); dir && *dir) options.save_dir = dir;
  return kb::run_window(options, std::cerr);
}
