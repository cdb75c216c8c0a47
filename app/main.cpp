// The desktop program: its command line's run kinds, each to its command.
#include <cstdlib>
#include <iostream>

#include "app/headless/command_line.hpp"
#include "app/headless/headless.hpp"
#include "app/headless/headless_command.hpp"
#include "app/render/gallery.hpp"
#include "app/render/icons.hpp"
#include "app/render/screenshot.hpp"
#include "app/window/window.hpp"

// Parses the command line and hands each kind of run to its own command, whose return value
// becomes the exit code.
int main(int argc, char** argv) {
  auto parsed = kb::parse_command_line({argv + 1, argv + argc}, std::cout, std::cerr);
  // An int in place of a command means that the run ends here with that exit code.
  if (const int* code = std::get_if<int>(&parsed)) return *code;
  kb::Command& c = std::get<kb::Command>(parsed);
  // The sprite sheet and the icons are written from their own options alone, so they return before
  // the command is completed.
  if (c.kind == kb::Command::Kind::SpriteSheet)
    return kb::write_sprite_sheet(c.sprite_sheet, std::cerr);
  if (c.kind == kb::Command::Kind::Icons) return kb::write_icons(c.icons, std::cerr);
  kb::complete_command(c);
  const kb::HeadlessOptions& options = c.headless;
  if (c.kind == kb::Command::Kind::Compact)
    return kb::write_compact_command(options.scene, c.compact, std::cerr);
  if (c.kind == kb::Command::Kind::Window)
    return kb::run_window({options.scene,
                           options.save_dir,
                           c.fullscreen,
                           c.record,
                           c.record_session,
                           c.level,
                           c.bench,
                           c.live_reload,
                           {}},
                          std::cerr);
  // Nothing headless needs a display or a sound card.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // The last argument, 1, replaces a value already set in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Stays empty without a screenshot. The lambda holds the command by reference, which is valid
  // because both live until main returns.
  std::function<int(kb::Session&)> finish;
  if (!c.screenshot.empty())
    finish = [&](kb::Session& session) {
      return kb::write_screenshot(session, c.screenshot, c.size.first, c.size.second, std::cerr);
    };
  return kb::run_headless_command(c, finish, std::cout, std::cerr);
}
