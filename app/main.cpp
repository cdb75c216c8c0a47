// The desktop program: its command line's run kinds, each to its command.
#include <cstdlib>
#include <iostream>

#include "app/command_line.hpp"
#include "app/content_check.hpp"
#include "app/frontend/window.hpp"
#include "app/headless.hpp"
#include "app/level_run.hpp"
#include "app/message.hpp"
#include "app/paths.hpp"
#include "app/render/gallery.hpp"
#include "app/render/icons.hpp"
#include "app/render/screenshot.hpp"

int main(int argc, char** argv) {
  auto parsed = kb::parse_command_line({argv + 1, argv + argc}, std::cout, std::cerr);
  if (const int* code = std::get_if<int>(&parsed)) return *code;
  kb::Command& c = std::get<kb::Command>(parsed);
  kb::HeadlessOptions& options = c.headless;
  if (c.kind == kb::Command::Kind::SpriteSheet)
    return kb::write_sprite_sheet(c.sprite_sheet, std::cerr);
  if (c.kind == kb::Command::Kind::Icons) return kb::write_icons(c.icons, std::cerr);
  const char* env_save_dir = std::getenv("KNOCKBALL_SAVE_DIR");
  if (options.save_dir.empty() && env_save_dir && *env_save_dir) options.save_dir = env_save_dir;
  if (options.scene.empty()) options.scene = kb::find_game_scene();
  if (c.kind == kb::Command::Kind::Compact)
    return kb::write_compact_command(options.scene, c.compact, std::cerr);
  if (c.kind == kb::Command::Kind::CheckContent)
    return kb::check_content_command(options.scene, std::cout, std::cerr);
  if (c.kind == kb::Command::Kind::Window)
    return kb::run_window({options.scene, options.save_dir, c.fullscreen, c.record,
                           c.record_session, c.level, c.bench, c.live_reload},
                          std::cerr);
  // Nothing headless needs a display or a sound card.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (options.scene.empty()) {
    kb::message(std::cerr) << "no scene found; give one with --scene FILE\n";
    return 2;
  }
  std::function<int(kb::Session&)> finish;
  if (!c.screenshot.empty())
    finish = [&](kb::Session& session) {
      return kb::write_screenshot(session, c.screenshot, c.size.first, c.size.second, std::cerr);
    };
  if (c.kind == kb::Command::Kind::PlaySession)
    return kb::play_session_command(options.scene, c.play_session, c.state_hash, finish, std::cout,
                                    std::cerr);
  const kb::RunRecording recording{c.record_session, c.state_hash};
  if (c.kind == kb::Command::Kind::Level)
    return kb::run_level_command(
        {options.scene, c.level, c.replay, options.save_dir, c.stop_at, finish, recording},
        std::cout, std::cerr);
  options.recording = recording;
  options.finish = finish;
  return kb::run_headless(options, std::cout, std::cerr);
}
