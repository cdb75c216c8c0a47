// The content check (--check-content): the content against what its scripts expect.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/headless/session.hpp"

namespace kb {

// The game's content checked against what its scripts expect of it: per level the turrets and
// their firing objects, ground tagged "Yer" closing it, its retry position and canvas, the lock
// that its completion opens; the clips the scripts play; the tags they look for.
struct ContentReport {
  std::vector<std::string> levels;  // one summary line per level
  std::vector<std::string> faults;  // each names the file and the object
};

ContentReport check_content(Session& session, const std::filesystem::path& scene_file);

// Loads the scene, prints the report; 0 when there is no fault, 1 otherwise, 2 when it does
// not load.
int check_content_command(const std::filesystem::path& scene_file, std::ostream& out,
                          std::ostream& err);

}  // namespace kb
