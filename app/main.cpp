#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/content_check.hpp"
#include "app/frontend/window.hpp"
#include "app/headless.hpp"
#include "app/level_run.hpp"
#include "app/paths.hpp"
#include "app/render/gallery.hpp"
#include "app/render/icons.hpp"
#include "app/render/screenshot.hpp"

int main(int argc, char** argv) {
  CLI::App cli{"Knockball"};
  cli.set_version_flag("--version", "knockball " KB_VERSION);
  kb::HeadlessOptions options;
  bool headless = false;
  cli.add_flag("--headless", headless, "run without a window");
  cli.add_option("--scene", options.scene, "scene file to play");
  cli.add_option("--frames", options.frames, "frames to run when headless")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--frame-time", options.frame_time, "seconds per frame when headless")
      ->check(CLI::PositiveNumber);
  cli.add_option("--save-dir", options.save_dir, "folder of the saved progress");
  std::filesystem::path screenshot;
  cli.add_option("--screenshot", screenshot, "when headless, write the last frame into a PNG");
  std::pair<int, int> size{1280, 720};
  cli.add_option("--size", size, "with --screenshot: the picture's size, WxH (1280x720)")
      ->delimiter('x')
      ->check(CLI::Range(16, 8192));
  std::filesystem::path sprite_sheet;
  cli.add_option("--sprite-sheet", sprite_sheet, "write every sprite with its name into a PNG");
  std::filesystem::path icons;
  cli.add_option("--icons", icons, "write the game's icons, in every size it ships, into a folder");
  int level = 0;
  std::filesystem::path replay;
  cli.add_option("--level", level,
                 "with --replay: the level to enter (1 to 24); in the window: open it at once")
      ->check(CLI::Range(1, 24));
  cli.add_option("--replay", replay, "with --level: a recorded input to play in that level");
  std::filesystem::path record;
  cli.add_option("--record", record,
                 "in the window: write the input of the last level played into a replay file");
  float stop_at = 0;
  cli.add_option("--stop-at", stop_at, "with --level: stop this many seconds into the level")
      ->check(CLI::PositiveNumber);
  bool fullscreen = false;
  cli.add_flag("--fullscreen", fullscreen, "start in full screen (F11 or Alt+Enter switch)");
  double bench = 0;
  cli.add_option("--bench", bench,
                 "in the window: close after this many seconds and print the frame rate and CPU "
                 "used")
      ->check(CLI::PositiveNumber);
  std::filesystem::path record_session, play_session;
  cli.add_option("--record-session", record_session,
                 "record the whole session from launch (input, frame lengths, state hashes)");
  cli.add_option("--play-session", play_session,
                 "when headless: play a recorded session back and check its state hashes");
  bool state_hash = false;
  cli.add_flag("--state-hash", state_hash, "when headless: print the state hash at the end");
  bool check = false;
  cli.add_flag("--check-content", check, "load the scene and check it against the scripts");
  CLI11_PARSE(cli, argc, argv);
  if (!sprite_sheet.empty()) return kb::write_sprite_sheet(sprite_sheet, std::cerr);
  if (!icons.empty()) return kb::write_icons(icons, std::cerr);
  const char* env_save_dir = std::getenv("KNOCKBALL_SAVE_DIR");
  if (options.save_dir.empty() && env_save_dir && *env_save_dir) options.save_dir = env_save_dir;
  if (options.scene.empty()) options.scene = kb::find_game_scene();
  if (check) {
    return kb::check_content_command(options.scene, std::cout, std::cerr);
  }
  if (!headless)
    return kb::run_window(
        {options.scene, options.save_dir, fullscreen, record, record_session, level, bench},
        std::cerr);
  // Nothing headless needs a display or a sound card.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (options.scene.empty()) {
    std::cerr << "knockball: no scene found; give one with --scene FILE\n";
    return 2;
  }
  if (!play_session.empty())
    return kb::play_session_command(options.scene, play_session, state_hash, std::cout, std::cerr);
  const kb::RunRecording recording{record_session, state_hash};
  std::function<int(kb::Session&)> finish;
  if (!screenshot.empty())
    finish = [&](kb::Session& session) {
      return kb::write_screenshot(session, screenshot, size.first, size.second, std::cerr);
    };
  if (level > 0 || !replay.empty()) {
    if (level == 0 || replay.empty()) {
      std::cerr << "knockball: --level and --replay go together\n";
      return 2;
    }
    return kb::run_level_command(
        {options.scene, level, replay, options.save_dir, stop_at, finish, recording}, std::cout,
        std::cerr);
  }
  options.recording = recording;
  options.finish = finish;
  return kb::run_headless(options, std::cout, std::cerr);
}
