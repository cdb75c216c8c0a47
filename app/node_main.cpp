// The node program: the browser build's game without a page, headless commands only.
#include <iostream>

#include "app/headless/headless_command.hpp"
#include "app/headless/message.hpp"

// The browser build's game run by node, without a page: the desktop's headless commands (a
// level's replay, a session's playback and recording, the state hash) on the code the page
// runs, so that the two builds can be held against each other (scripts/cross-build).
int main(int argc, char** argv) {
  auto parsed = kb::parse_command_line({argv + 1, argv + argc}, std::cout, std::cerr);
  if (const int* code = std::get_if<int>(&parsed)) return *code;
  kb::Command& c = std::get<kb::Command>(parsed);
  const bool draws = c.kind == kb::Command::Kind::Window ||
                     c.kind == kb::Command::Kind::SpriteSheet ||
                     c.kind == kb::Command::Kind::Icons || !c.screenshot.empty();
  if (draws) {
    kb::message(std::cerr) << "this build runs only the headless commands, and draws nothing\n";
    return 2;
  }
  kb::complete_command(c);
  return kb::run_headless_command(c, {}, std::cout, std::cerr);
}
