// The game's command line: its run kinds and their options.
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/headless/headless.hpp"
#include "platform/assets/levels.hpp"

namespace kb {

// The levels a level run or the solver can enter: those of the scene's list (which a run
// checks once the scene is loaded).
inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = kMaxLevels;

// What the command line asks for.
struct Command {
  // The kinds of run, each with the options that choose it and the ones it takes: one table,
  // command_line.cpp's kRunKinds, which the help prints.
  enum class Kind {
    Window,
    Headless,
    Level,
    PlaySession,
    CheckContent,
    SpriteSheet,
    Icons,
    Compact
  };
  Kind kind = Kind::Window;
  HeadlessOptions headless;  // scene, save folder; frames and frame time when headless
  int level = 0;
  std::filesystem::path replay;
  std::filesystem::path record;
  std::filesystem::path screenshot;
  std::filesystem::path sprite_sheet;
  std::filesystem::path icons;
  std::filesystem::path compact;         // where the scene's compact form goes
  std::filesystem::path record_session;  // the whole session from launch, window or headless
  std::filesystem::path play_session;    // headless: a recorded session to play back and check
  bool state_hash = false;               // headless: print the state hash at the end
  float stop_at = 0;
  std::pair<int, int> size{1280, 720};  // of a screenshot
  double bench = 0;                     // in the window: seconds to run, then the frame rate
  bool fullscreen = false;
  std::optional<bool> live_reload;  // in the window: --live-reload or --no-live-reload
};

// A number option's check: a number from lo to hi (a whole one when `whole`), with the range in
// its message.
CLI::Validator within(double lo, double hi, bool whole);

// Parses the game's command line. Help and the version go to `out` (exit code 0); a command line
// that is refused (an unknown option, a value out of range, options that do not go together) prints
// one line to `err` (exit code 2). Either way the exit code comes back instead of a command.
std::variant<Command, int> parse_command_line(const std::vector<std::string>& args,
                                              std::ostream& out, std::ostream& err);

// Runs a CLI::App on the arguments: the exit code when it stops here (help, the version, or a
// refused command line, as above), or nothing when the command should go on.
std::optional<int> parse_or_exit(CLI::App& cli, const std::vector<std::string>& args,
                                 std::ostream& out, std::ostream& err);

}  // namespace kb
