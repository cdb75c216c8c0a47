#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>

namespace kb {

struct HeadlessOptions {
  std::filesystem::path scene;
  int frames = 600;
  float frame_time = 1.0f / 60.0f;
  std::filesystem::path save_dir;
  // Runs after the last frame (the front end writes a screenshot there); a non-zero result
  // becomes the exit code.
  std::function<int(class Session&)> finish;
};

// Loads the scene, runs the frames and prints one summary line. Returns the exit code:
// 0, 2 when the scene does not load, or what finish returned.
int run_headless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kb
