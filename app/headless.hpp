#pragma once

#include <filesystem>
#include <iosfwd>

namespace kb {

struct HeadlessOptions {
  std::filesystem::path scene;
  int frames = 600;
  float frame_time = 1.0f / 60.0f;
  std::filesystem::path save_dir;
};

// Loads the scene, runs the frames and prints one summary line. Returns the exit code:
// 0, or 2 when the scene does not load.
int run_headless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kb
