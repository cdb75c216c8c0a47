#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/headless.hpp"
#include "app/render/gallery.hpp"

int main(int argc, char** argv) {
  CLI::App cli{"Knockball"};
  kb::HeadlessOptions options;
  bool headless = false;
  cli.add_flag("--headless", headless, "run without a window");
  cli.add_option("--scene", options.scene, "scene file to play");
  cli.add_option("--frames", options.frames, "frames to run when headless")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--frame-time", options.frame_time, "seconds per frame when headless")
      ->check(CLI::PositiveNumber);
  cli.add_option("--save-dir", options.save_dir, "folder of the saved progress");
  std::filesystem::path sprite_sheet;
  cli.add_option("--sprite-sheet", sprite_sheet, "write every sprite with its name into a PNG");
  CLI11_PARSE(cli, argc, argv);
  if (!sprite_sheet.empty()) return kb::write_sprite_sheet(sprite_sheet, std::cerr);
  const char* env_save_dir = std::getenv("KNOCKBALL_SAVE_DIR");
  if (options.save_dir.empty() && env_save_dir && *env_save_dir) options.save_dir = env_save_dir;
  if (!headless) {
    std::cerr << "knockball: the window front end is not built yet; run with --headless\n";
    return 1;
  }
  if (options.scene.empty()) {
    std::cerr << "knockball: --headless needs --scene FILE\n";
    return 2;
  }
  return kb::run_headless(options, std::cout, std::cerr);
}
