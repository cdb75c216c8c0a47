/*
 * Turns the argument list into a Command, or into an exit code when the program should stop. CLI11
 * checks each value alone and writes it into the Command; the names of the options given then pick
 * one row of the table of runs, which decides whether they go together. The same table feeds the
 * help footer and the refusal messages. A new option therefore needs both a registration with the
 * parser and a place in the table, or every run refuses it.
 */
#include "app/headless/command_line.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <ostream>

#include "app/headless/message.hpp"
#include "platform/assets/json_text.hpp"

namespace kb {

namespace {

constexpr int kMaxFrames = 100'000'000;
// The range of --frame-time, a check of what is asked for: the loop clamps what a frame runs.
constexpr double kLongestFrameTime = 1;
constexpr int kMinSide = 16;  // of a screenshot, in pixels
constexpr int kMaxSide = 8192;
constexpr double kMaxStopAt = 3600;

// The number a value reads as; a whole number is written as one (digits, maybe a sign).
std::optional<double> read_number(const std::string& text, bool whole) {
  const char* end = text.data() + text.size();
  if (whole) {
    // from_chars takes a minus but no plus, and reports empty text or overflow as an error. Text
    // left over, as in "12x", stops it before the end and is refused too.
    long long value = 0;
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end) return std::nullopt;
    // A double holds whole numbers exactly up to 2^53, far above any limit checked here.
    return static_cast<double>(value);
  }
  // strtod, not from_chars: the browser build's C++ library reads no floats with from_chars.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return std::nullopt;
  char* stop = nullptr;
  // strtod would skip leading blanks, hence the test above. It also reads "1e3", "inf" and "nan",
  // so a caller must check the range itself.
  const double value = std::strtod(text.c_str(), &stop);
  if (stop != end) return std::nullopt;
  return value;
}

// One kind of run: the options that choose it (all of them given), the option it cannot do
// without, and the others it takes. The first row whose choosing options are all given is the
// run; any other option given is refused, naming the option it clashes with or lacks.
struct RunKind {
  Command::Kind kind;
  // Empty means the row matches any command line.
  std::vector<std::string> chosen_by;
  std::vector<std::string> takes;
  // Must be listed in `takes` as well, or run_kind refuses the very option it asks for.
  std::string needs;
};

const std::vector<RunKind>& run_kinds() {
  using K = Command::Kind;
  // The order matters, as the first match wins. The rows with --headless and a second choosing
  // option stand before plain --headless, which would otherwise match first and refuse --level.
  // The window row matches everything, so it stays last.
  static const std::vector<RunKind> kinds = {
      {K::SpriteSheet, {"--sprite-sheet"}, {}, ""},
      {K::Icons, {"--icons"}, {}, ""},
      {K::Compact, {"--compact-scene"}, {}, ""},
      {K::CheckContent, {"--check-content"}, {}, ""},
      {K::PlaySession,
       {"--headless", "--play-session"},
       {"--screenshot", "--size", "--record-session", "--state-hash"},
       ""},
      {K::Level,
       {"--headless", "--level"},
       {"--replay", "--stop-at", "--screenshot", "--size", "--record-session", "--state-hash"},
       "--replay"},
      {K::Headless,
       {"--headless"},
       {"--frames", "--frame-time", "--screenshot", "--size", "--record-session", "--state-hash"},
       ""},
      {K::Window,
       {},
       {"--level", "--record", "--record-session", "--bench", "--fullscreen", "--live-reload"},
       ""},
  };
  return kinds;
}

// Every kind of run takes these.
const std::vector<std::string> kEveryRun = {"--scene", "--save-dir"};

bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

bool takes(const RunKind& kind, const std::string& option) {
  return contains(kind.chosen_by, option) || contains(kind.takes, option) ||
         contains(kEveryRun, option);
}

std::string help_footer() {
  std::string out = "Runs (each takes --scene and --save-dir):\n";
  for (const RunKind& kind : run_kinds()) {
    std::string chosen = kind.chosen_by.empty() ? "(none: the window)" : "";
    for (const std::string& o : kind.chosen_by) chosen += (chosen.empty() ? "" : " ") + o;
    // The needed option is printed beside the choosing ones, so the loop below leaves it out of
    // the others.
    if (!kind.needs.empty()) chosen += " " + kind.needs;
    std::string line = "  " + chosen;
    // Pads to column 38 so the option lists line up; a longer text still gets one space.
    line.resize(std::max<std::size_t>(line.size() + 1, 38), ' ');
    for (const std::string& o : kind.takes)
      if (o != kind.needs) line += o + " ";
    out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return out;
}

// Why `option` does not go with the run `kind` chose: another run that also has every option
// choosing this one takes it (what that run lacks), or else one of this run's choosing options
// goes with no run that takes it. Two clashing options are named in the order of the help.
std::string misfit(const RunKind& kind, const std::string& option,
                   const std::vector<std::string>& given, const CLI::App& cli) {
  // With --headless --replay the run is Headless. The Level row takes --replay and has --headless
  // among its choosing options, but --level was not given, so the answer is "--replay requires
  // --level".
  for (const RunKind& other : run_kinds()) {
    if (!takes(other, option)) continue;
    if (!std::all_of(kind.chosen_by.begin(), kind.chosen_by.end(),
                     [&](const std::string& o) { return contains(other.chosen_by, o); }))
      continue;
    for (const std::string& o : other.chosen_by)
      if (o != option && !contains(given, o)) return option + " requires " + o;
  }
  // Used when each choosing option goes with `option` in some run.
  std::string clash = kind.chosen_by.empty() ? option : kind.chosen_by.back();
  for (const std::string& chooser : kind.chosen_by)
    if (std::none_of(run_kinds().begin(), run_kinds().end(), [&](const RunKind& other) {
          // With --headless --level --replay --frames the run is Level and --frames does not fit.
          // Plain headless takes both --headless and --frames, so that pair is fine; no row takes
          // --level with --frames, so --level is the clash.
          return takes(other, chooser) && takes(other, option);
        })) {
      clash = chooser;
      break;
    }
  const auto order = [&](const std::string& name) {
    const auto options = cli.get_options();
    // The position in the parser's list is the order of registration. check_lname wants the name
    // without its two dashes.
    return std::find_if(options.begin(), options.end(),
                        [&](const CLI::Option* o) { return o->check_lname(name.substr(2)); }) -
           options.begin();
  };
  return order(option) < order(clash) ? option + " excludes " + clash
                                      : clash + " excludes " + option;
}

// The run the given options choose, or the one line that refuses them.
std::variant<Command::Kind, std::string> run_kind(const std::vector<std::string>& given,
                                                  const CLI::App& cli) {
  for (const RunKind& kind : run_kinds()) {
    if (!std::all_of(kind.chosen_by.begin(), kind.chosen_by.end(),
                     [&](const std::string& o) { return contains(given, o); }))
      continue;
    // `given` comes in order of registration, so the option named in a refusal does not depend on
    // the order typed.
    for (const std::string& option : given)
      if (!takes(kind, option)) return misfit(kind, option, given, cli);
    // With --headless --level alone this gives "--level requires --replay when headless".
    if (!kind.needs.empty() && !contains(given, kind.needs))
      return kind.chosen_by.back() + " requires " + kind.needs + " when " +
             kind.chosen_by.front().substr(2);
    return kind.kind;
  }
  // Reached only if the table loses its row without choosing options.
  return std::string("no kind of run takes these options");
}

// A size written WxH (or W,H), each side a whole number within [lo, hi].
std::optional<std::pair<int, int>> read_size(const std::string& text, int lo, int hi) {
  const std::size_t at = text.find_first_of("x,");
  if (at == std::string::npos) return std::nullopt;
  // A side that is no whole number becomes -1, which is below any positive `lo` and so fails the
  // range test. In "1280x720x2" the second side is "720x2", which is refused this way.
  const double w = read_number(text.substr(0, at), true).value_or(-1);
  const double h = read_number(text.substr(at + 1), true).value_or(-1);
  const auto fits = [&](double v) { return v >= lo && v <= hi; };
  if (!fits(w) || !fits(h)) return std::nullopt;
  return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

// A file option's check: a name, not an empty one.
CLI::Validator file_name() {
  // A CLI11 check returns its error text; an empty string accepts the value.
  return CLI::Validator(
      [](std::string& text) -> std::string { return text.empty() ? "expected a file name" : ""; },
      "FILE");
}

}  // namespace

CLI::Validator within(double lo, double hi, bool whole) {
  const std::string range = number_text(lo) + " to " + number_text(hi);
  const std::string kind = whole ? "a whole number" : "a number";
  // The check runs during parsing, after this function has returned, so it captures its values by
  // copy.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const std::optional<double> value = read_number(text, whole);
        // Written as a negated "inside" test so that NaN, which fails every comparison, is
        // refused.
        if (!value || !(*value >= lo && *value <= hi))
          return "expected " + kind + " from " + range + ", got '" + excerpt(text) + "'";
        return "";
      },
      "[" + range + "]");
}

std::optional<int> parse_or_exit(CLI::App& cli, const std::vector<std::string>& args,
                                 std::ostream& out, std::ostream& err) {
  // CLI11 takes the arguments last first.
  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    // Help and version arrive as exceptions derived from ParseError. Their handlers must come
    // before the general one, or they would be printed as errors with code 2.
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
  // The parser writes straight through this reference into the command that is returned.
  HeadlessOptions& h = c.headless;
  CLI::App cli{"Knockball", "knockball"};
  cli.set_version_flag("--version", "knockball " KB_VERSION);
  cli.footer(help_footer());
  // Only gives the flag somewhere to write: the run is chosen from the names of the options given.
  // The same goes for `check` below.
  bool headless = false;
  cli.add_flag("--headless", headless, "run without a window");
  cli.add_option("--scene", h.scene, "scene file to play");
  cli.add_option("--frames", h.frames, "frames to run when headless")
      ->check(within(0, kMaxFrames, true));
  cli.add_option("--frame-time", h.frame_time, "seconds per frame when headless")
      ->check(within(1e-4, kLongestFrameTime, false));
  cli.add_option("--save-dir", h.save_dir, "folder of the saved progress");
  cli.add_option("--screenshot", c.screenshot, "when headless, write the last frame into a PNG");
  cli.add_option("--sprite-sheet", c.sprite_sheet, "write every sprite with its name into a PNG");
  cli.add_option("--icons", c.icons,
                 "write the game's icons, in every size it ships, into a folder");
  cli.add_option(
      "--compact-scene", c.compact,
      "write the scene's compact form, which the page loads, into a file (and its advert "
      "settings into ads.compact beside it)");
  cli.add_option("--level", c.level,
                 "with --replay: the level to enter (1 to the scene's last); in the window: open "
                 "it at once")
      ->check(within(kFirstLevel, kLastLevel, true));
  cli.add_option("--replay", c.replay, "with --level: a recorded input to play in that level");
  cli.add_option("--record", c.record,
                 "in the window: write the input of the last level played into a replay file");
  cli.add_option("--stop-at", c.stop_at, "with --level: stop this many seconds into the level")
      ->check(within(1.0 / 60, kMaxStopAt, false));
  // Kept as text for the parser and read into the pair at the end. The check captures `sizes` by
  // reference, which holds because parsing finishes within this function.
  std::string size;
  const std::string sizes = number_text(kMinSide) + " to " + number_text(kMaxSide);
  cli.add_option("--size", size,
                 "with --screenshot: the picture's size, WxH or W,H (1280x720), each side " + sizes)
      ->type_name("WxH")
      ->check(CLI::Validator(
          [&](std::string& text) -> std::string {
            if (read_size(text, kMinSide, kMaxSide)) return "";
            return "expected WxH, each a whole number from " + sizes + ", got '" + excerpt(text) +
                   "'";
          },
          ""))
      ->needs("--screenshot");
  cli.add_option("--bench", c.bench,
                 "in the window: close after this many seconds and print the frame rate and CPU "
                 "used")
      ->check(within(0.01, 86400, false));
  cli.add_option("--record-session", c.record_session,
                 "record the whole session from launch (input, frame lengths, state hashes)")
      ->check(file_name());
  cli.add_option("--play-session", c.play_session,
                 "when headless: play a recorded session back and check its state hashes")
      ->check(file_name());
  cli.add_flag("--state-hash", c.state_hash, "when headless: print the state hash at the end");
  cli.add_flag("--fullscreen", c.fullscreen, "start in full screen (F11 or Alt+Enter switch)");
  bool reload = false;
  // One option with two names; the "!" makes the second set the flag to false.
  auto* reload_flag = cli.add_flag("--live-reload,!--no-live-reload", reload,
                                   "in the window: load the content again as its files change (on "
                                   "where the content folder may be written)");
  bool check = false;
  cli.add_flag("--check-content", check, "load the scene and check it against the scripts");
  if (const std::optional<int> code = parse_or_exit(cli, args, out, err)) return *code;
  std::vector<std::string> given;
  // The first long name stands for the option, so --no-live-reload counts as --live-reload, the
  // name the table knows. Options left at their defaults have a count of 0 and play no part in
  // choosing the run.
  for (const CLI::Option* o : cli.get_options())
    if (o->count() > 0 && !o->get_lnames().empty()) given.push_back("--" + o->get_lnames()[0]);
  const auto kind = run_kind(given, cli);
  if (const std::string* refused = std::get_if<std::string>(&kind)) {
    message(err) << *refused << "\n";
    return 2;
  }
  c.kind = std::get<Command::Kind>(kind);
  // Stays empty when neither form was given, so that "not asked" differs from "off".
  if (reload_flag->count() > 0) c.live_reload = reload;
  // Without --size the text is empty and reads as nothing, which leaves the default 1280x720.
  if (const auto read = read_size(size, kMinSide, kMaxSide)) c.size = *read;
  return c;
}

}  // namespace kb
