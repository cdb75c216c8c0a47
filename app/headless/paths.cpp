/*
 * Finds the program's content and font by trying a fixed list of candidate paths in order, so the
 * place in the list is the priority. A candidate that does not apply is put in as an empty path
 * and skipped.
 */
#include "app/headless/paths.hpp"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace kb {

namespace {

namespace fs = std::filesystem;

fs::path first_existing(const std::vector<fs::path>& candidates) {
  std::error_code ec;
  // The error code overload makes a missing or unreadable candidate count as absent instead of
  // throwing.
  for (const fs::path& p : candidates)
    if (!p.empty() && fs::is_regular_file(p, ec)) return p;
  return {};
}

// A program run from the build tree it was built in; an installed copy is not, and looks
// only beside itself.
bool in_build_tree(const fs::path& bin) {
  const fs::path build = fs::path(KB_BINARY_DIR).lexically_normal();
  // The comparison is on the text of the paths: with a build folder /b, /b/app gives "app" and
  // passes, while /usr/bin gives "../usr/bin" and fails.
  const fs::path rel = bin.lexically_normal().lexically_relative(build);
  return !bin.empty() && !rel.empty() && *rel.begin() != "..";
}

}  // namespace

fs::path executable_dir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path{} : exe.parent_path();
}

fs::path find_game_scene() {
  const fs::path bin = executable_dir();
  return first_existing({
      bin / ".." / "share" / "knockball" / "content" / "scene.json",
      in_build_tree(bin) ? fs::path(KB_SOURCE_DIR) / "content" / "scene.json" : fs::path{},
  });
}

fs::path find_font() {
  const fs::path bin = executable_dir();
  const char* env = std::getenv("KNOCKBALL_FONT");
  return first_existing({
      env ? fs::path(env) : fs::path{},
      bin / ".." / "share" / "knockball" / "fonts" / "DejaVuSans.ttf",
      bin / "fonts" / "DejaVuSans.ttf",
      fs::path(KB_FONT_FILE),
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/local/share/fonts/DejaVuSans.ttf",
  });
}

}  // namespace kb
