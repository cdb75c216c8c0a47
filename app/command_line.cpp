/*
 * Turns the program's arguments into a Command, or into an exit code when the program should end
 * at once. parse_command_line declares the options with their ranges and with which of them need
 * or exclude each other, and CLI11 writes the values straight into the Command. parse_or_exit runs
 * the parser and turns its exceptions into text and a code. The kind of command is chosen only
 * after parsing has succeeded, from which options were given.
 */
#include "app/command_line.hpp"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <ostream>

#include "app/message.hpp"
#include "platform/assets/json_text.hpp"

namespace kb {

namespace {

constexpr int kMaxFrames = 100'000'000;
constexpr double kMaxFrameTime = 1;
constexpr double kMaxStopAt = 3600;

// The number a value reads as; a whole number is written as one (digits, maybe a sign).
std::optional<double> read_number(const std::string& text, bool whole) {
  const char* end = text.data() + text.size();
  if (whole) {
    long long value = 0;
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Overflow sets error, while text such as 12x leaves at short of the end; both are refused.
    // from_chars takes a minus sign but no plus.
    if (error != std::errc() || at != end) return std::nullopt;
    return static_cast<double>(value);
  }
  // strtod, not from_chars: the browser build's C++ library reads no floats with from_chars.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
  // strtod would skip leading blanks by itself, which is why they are refused beforehand.
  char* stop = nullptr;
  const double value = std::strtod(text.c_str(), &stop);
  // Anything left over, as in 1.5s, is refused. Words such as inf and nan do pass here, and within
  // turns them down.
  if (stop != end) return std::nullopt;
  return value;
}

}  // namespace

// The check copies its bounds and texts, because it runs during parsing, long after this call has
// returned.
CLI::Validator within(double lo, double hi, bool whole) {
  const std::string range = number_text(lo) + " to " + number_text(hi);
  const std::string kind = whole ? "a whole number" : "a number";
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const std::optional<double> value = read_number(text, whole);
        // Written as a negated range test because every comparison with NaN is false, so NaN is
        // refused too.
        if (!value || !(*value >= lo && *value <= hi))
          return "expected " + kind + " from " + range + ", got '" + excerpt(text) + "'";
        // To CLI11 an empty string means the value is accepted; other text is the error to show.
        return "";
      },
      "[" + range + "]");
}

// An empty result means carry on. Help and version go to out with code 0, a bad command line goes
// to err with code 2.
std::optional<int> parse_or_exit(CLI::App& cli, const std::vector<std::string>& args,
                                 std::ostream& out, std::ostream& err) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  // The help and version exceptions derive from ParseError, so they must be caught before it or
  // they would end as errors.
  try {
    cli.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    out << cli.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    out << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    err << cli.get_name() << ": " << excerpt(e.what()) << "\n";
    return 2;
  }
  return std::nullopt;
}

std::variant<Command, int> parse_command_line(const std::vector<std::string>& args,
                                              std::ostream& out, std::ostream& err) {
  Command c;
  // The options keep references into c and h, so c has to stay in place until parsing is done.
  HeadlessOptions& h = c.headless;
  CLI::App cli{"Knockball", "knockball"};
  cli.set_version_flag("--version", "knockball " KB_VERSION);
  bool headless_flag = false;
  auto* headless = cli.add_flag("--headless", headless_flag, "run without a window");
  cli.add_option("--scene", h.scene, "scene file to play");
  auto* frames = cli.add_option("--frames", h.frames, "frames to run when headless")
                     ->check(within(0, kMaxFrames, true))
                     ->needs(headless);
  auto* frame_time = cli.add_option("--frame-time", h.frame_time, "seconds per frame when headless")
                         ->check(within(1e-4, kMaxFrameTime, false))
                         ->needs(headless);
  cli.add_option("--save-dir", h.save_dir, "folder of the saved progress");
  cli.add_option("--screenshot", c.screenshot, "when headless, write the last frame into a PNG")
      ->needs(headless);
  auto* sheet = cli.add_option("--sprite-sheet", c.sprite_sheet,
                               "write every sprite with its name into a PNG");
  auto* icons = cli.add_option("--icons", c.icons,
                               "write the game's icons, in every size it ships, into a folder");
  auto* level =
      cli.add_option(
             "--level", c.level,
             "with --replay: the level to enter (1 to the scene's last); in the window: open "
             "it at once")
          ->check(within(kFirstLevel, kLastLevel, true));
  auto* replay =
      cli.add_option("--replay", c.replay, "with --level: a recorded input to play in that level");
  // needs works in one direction only: a replay requires a level, but a level alone is fine, since
  // the window can open one.
  replay->needs(level)->needs(headless);
  frames->excludes(level);
  frame_time->excludes(level);
  auto* record =
      cli.add_option("--record", c.record,
                     "in the window: write the input of the last level played into a replay file");
  cli.add_option("--stop-at", c.stop_at, "with --level: stop this many seconds into the level")
      ->check(within(1.0 / 60, kMaxStopAt, false))
      ->needs(level)
      ->needs(headless);
  // The delimiter splits 640x480 into two values, and the range check applies to each.
  cli.add_option("--size", c.size, "with --screenshot: the picture's size, WxH (1280x720)")
      ->delimiter('x')
      ->check(within(16, 8192, true))
      ->needs("--screenshot");
  cli.add_option("--bench", c.bench,
                 "in the window: close after this many seconds and print the frame rate and CPU "
                 "used")
      ->check(within(0.01, 86400, false))
      ->excludes(headless);
  cli.add_option("--record-session", c.record_session,
                 "record the whole session from launch (input, frame lengths, state hashes)");
  cli.add_option("--play-session", c.play_session,
                 "when headless: play a recorded session back and check its state hashes")
      ->needs(headless)
      ->excludes(level);
  cli.add_flag("--state-hash", c.state_hash, "when headless: print the state hash at the end")
      ->needs(headless);
  auto* fullscreen =
      cli.add_flag("--fullscreen", c.fullscreen, "start in full screen (F11 or Alt+Enter switch)");
  bool check_flag = false;
  auto* check = cli.add_flag("--check-content", check_flag,
                             "load the scene and check it against the scripts");
  // CLI11 applies an exclusion in both directions, so each pair is stated just once in these
  // lines.
  record->excludes(headless)->excludes(check)->excludes(sheet)->excludes(icons);
  fullscreen->excludes(headless)->excludes(check)->excludes(sheet)->excludes(icons);
  check->excludes(headless)->excludes(sheet);
  sheet->excludes(headless);
  icons->excludes(headless)->excludes(check)->excludes(sheet);
  if (const std::optional<int> code = parse_or_exit(cli, args, out, err)) return *code;
  // An option tests true when it was given. This rule depends on two options together, which needs
  // cannot express, so it is checked by hand.
  if (*headless && *level && !*replay) {
    message(err) << "--level requires --replay when headless\n";
    return 2;
  }
  // Level must be tested before Headless, because a replayed level has the headless flag as well.
  // When none of these match, as with a level opened in the window, kind keeps its default.
  if (*sheet)
    c.kind = Command::Kind::SpriteSheet;
  else if (*icons)
    c.kind = Command::Kind::Icons;
  else if (*check)
    c.kind = Command::Kind::CheckContent;
  else if (*headless && *level)
    c.kind = Command::Kind::Level;
  else if (*headless)
    c.kind = Command::Kind::Headless;
  return c;
}

}  // namespace kb
