/*
 * Writes and reads the text of a recorded session: start values, then for each frame its actions,
 * the line that closes it and perhaps a check of the state, then an end line. write_recording puts
 * the items in the order Reader accepts. Reader splits a line into its first word and the rest,
 * and gathers actions in pending_ until a frame line takes them. Names are escaped on the way out
 * and unescaped on the way in, and finite floats are written so that they read back equal.
 */
#include "platform/replay/recording.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "platform/assets/json_text.hpp"
#include "platform/files/files.hpp"

namespace kb {

namespace {

constexpr const char* kMarker = "knockball-session";

// The writer and Reader share this table, so a word means the same both ways. A new kind needs a
// row here, or word_of throws. names_target says that the rest of the line is a path or name.
struct ActionWord {
  InputAction::Kind kind;
  const char* word;
  bool names_target;
};
constexpr ActionWord kActionWords[] = {
    {InputAction::Kind::Axes, "axes", false},
    {InputAction::Kind::Hold, "hold", true},
    {InputAction::Kind::Release, "release", true},
    {InputAction::Kind::Fire, "fire", true},
    {InputAction::Kind::CloseAdvert, "close-advert", false},
    {InputAction::Kind::Pause, "pause", false},
    {InputAction::Kind::Resume, "resume", false},
    {InputAction::Kind::Call, "call", true},
};

const ActionWord& word_of(InputAction::Kind kind) {
  for (const ActionWord& w : kActionWords)
    if (w.kind == kind) return w;
  throw std::logic_error("input action without a word");
}

// Through unsigned char, since bytes from 0x80 up may be negative as plain char and would pass for
// control characters; UTF-8 names stay as they are.
bool is_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// A name or key as a line holds it: a backslash doubled and a control character as \xHH, so
// that a name with a line end or a NUL in it reads back as it was.
std::string escaped(std::string_view name) {
  std::string out;
  for (const char c : name) {
    if (c == '\\') {
      out += "\\\\";
    } else if (is_control(c)) {
      // Room for the backslash, the x, two digits and the closing NUL: a line feed becomes \x0A.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reads a recording line by line; each fault names the file and the line.
class Reader {
 public:
  Reader(std::istream& in, std::string name) : in_(in), name_(std::move(name)) {}

  // Good for one call, since the result is moved out of the reader.
  Recording read() {
    header();
    // Input after the last frame belongs to a frame that never ran.
    while (next_line()) item();
    return std::move(out_);
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw std::runtime_error(name_ + ": line " + std::to_string(number_) + ": " + why);
  }

  bool next_line() {
    while (std::getline(in_, line_)) {
      ++number_;
      // Such a line is dropped even if it would parse: "frame 0.01" may be the start of "frame
      // 0.0167". A text ending in a line end does not come here, as the next getline fails
      // instead.
      if (in_.eof()) {  // no line end: the writer stopped inside this line
        out_.cut_line = number_;
        return false;
      }
      // A carriage return from a CRLF file goes first, or the control character test would refuse
      // the line.
      if (!line_.empty() && line_.back() == '\r') line_.pop_back();
      if (std::any_of(line_.begin(), line_.end(), is_control))
        fail("a control character in '" + excerpt(line_) + "'");
      if (line_.empty() || line_[0] == '#') continue;
      // Split at the first space only, because the rest may be a name with spaces in it.
      const auto space = line_.find(' ');
      word_ = line_.substr(0, space);
      rest_ = space == std::string::npos ? std::string() : line_.substr(space + 1);
      return true;
    }
    return false;
  }

  void header() {
    if (!next_line() || word_ != kMarker) {
      number_ = std::max(number_, 1);
      fail("not a knockball session recording");
    }
    const long version = whole(rest_);
    if (version != kRecordingVersion)
      fail("session version " + excerpt(rest_) + " is not known (this game reads version " +
           std::to_string(kRecordingVersion) + ")");
  }

  void item() {
    if (out_.ended) fail("'" + excerpt(word_) + "' after the end line");
    if (word_ == "value") return value();
    if (word_ == "frame") return frame();
    if (word_ == "check") return check();
    if (word_ == "part") return part();
    if (word_ == "gone") return gone();
    if (word_ == "end") return end();
    for (const ActionWord& w : kActionWords)
      if (word_ == w.word) return action(w);
    fail("unknown item '" + excerpt(word_) + "'");
  }

  void value() {
    // pending_ counts as well: an action whose frame line has not come yet already ends the start
    // values.
    if (!out_.frames.empty() || !pending_.empty()) fail("a start value after the first input");
    const auto space = rest_.find(' ');
    if (space == std::string::npos) fail("expected: value <number> <key>");
    const long v = whole(rest_.substr(0, space));
    // long has 64 bits on some platforms and 32 on others, where whole() has already refused the
    // overflow.
    if (v < INT32_MIN || v > INT32_MAX) fail("the value does not fit 32 bits");
    out_.start_values[unescaped(rest_.substr(space + 1))] = static_cast<int>(v);
  }

  void action(const ActionWord& w) {
    InputAction a{w.kind, {}, 0, 0};
    if (w.names_target) {
      if (rest_.empty()) fail(std::string("expected: ") + w.word + " <path or name>");
      a.target = unescaped(rest_);
    } else if (w.kind == InputAction::Kind::Axes) {
      const auto space = rest_.find(' ');
      if (space == std::string::npos) fail("expected: axes <horizontal> <vertical>");
      a.horizontal = number(rest_.substr(0, space));
      // Takes all that is left, so a third field makes number() fail.
      a.vertical = number(rest_.substr(space + 1));
    } else if (!rest_.empty()) {
      fail(std::string("'") + w.word + "' takes nothing after it");
    }
    pending_.push_back(std::move(a));
  }

  void frame() {
    const float seconds = number(rest_);
    if (seconds < 0) fail("a frame cannot last less than nothing");
    out_.frames.push_back({std::move(pending_), seconds});
    // A moved-from vector has no promised content; clearing it starts the next frame with no
    // actions.
    pending_.clear();
  }

  void check() {
    RecordedCheck c;
    // The count of frames so far names the moment: 0 is before the first frame, 2 is after the
    // second. It never falls, so comparing with the last check is enough to find a duplicate.
    c.frame = out_.frames.size();
    if (!from_hex(rest_, c.total)) fail("expected: check <16 hex digits>");
    if (!out_.checks.empty() && out_.checks.back().frame == c.frame) fail("two checks of a frame");
    out_.checks.push_back(std::move(c));
  }

  // Part and gone lines belong to the check made at the present frame count; the next frame line
  // raises that count and so closes the check.
  RecordedCheck& current_check() {
    if (out_.checks.empty() || out_.checks.back().frame != out_.frames.size())
      fail("'" + excerpt(word_) + "' outside a check");
    return out_.checks.back();
  }

  void part() {
    RecordedCheck& c = current_check();
    StatePart p;
    const auto space = rest_.find(' ');
    if (space == std::string::npos || !from_hex(rest_.substr(0, space), p.hash))
      fail("expected: part <16 hex digits> <name>");
    p.name = unescaped(rest_.substr(space + 1));
    c.changed.push_back(std::move(p));
  }

  void gone() {
    RecordedCheck& c = current_check();
    if (rest_.empty()) fail("expected: gone <name>");
    c.gone.push_back(unescaped(rest_));
  }

  void end() {
    // The count shows up frame lines lost or added in the middle of the text.
    if (whole(rest_) != static_cast<long>(out_.frames.size()))
      fail("the end line counts " + excerpt(rest_) + " frames, the recording has " +
           std::to_string(out_.frames.size()));
    out_.ended = true;
  }

  // A name or key as escaped() wrote it.
  std::string unescaped(const std::string& text) const {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\\') {
        out += text[i];
      } else if (i + 1 < text.size() && text[i + 1] == '\\') {
        out += text[++i];
      } else if (i + 3 < text.size() && text[i + 1] == 'x' && hex_digit(text[i + 2]) >= 0 &&
                 hex_digit(text[i + 3]) >= 0) {
        out += static_cast<char>(hex_digit(text[i + 2]) * 16 + hex_digit(text[i + 3]));
        i += 3;
      } else {
        fail("a backslash that is neither \\\\ nor \\xHH in '" + excerpt(text) + "'");
      }
    }
    return out;
  }

  long whole(const std::string& text) const {
    char* stop = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &stop, 10);
    // strtol reads an empty text as 0 without complaint, so that is tested apart. errno is cleared
    // first because success leaves an old value standing.
    if (text.empty() || *stop != '\0' || errno == ERANGE)
      fail("'" + excerpt(text) + "' is not a whole number");
    return v;
  }

  float number(const std::string& text) const {
    char* stop = nullptr;
    errno = 0;
    const float v = std::strtof(text.c_str(), &stop);
    // ERANGE also says a number came out subnormal or zero, which it is: only an overflow fails.
    if (text.empty() || *stop != '\0' || !std::isfinite(v))
      fail("'" + excerpt(text) + "' is not a finite number");
    return v;
  }

  std::istream& in_;
  std::string name_;
  std::string line_, word_, rest_;
  int number_ = 0;
  // Actions since the last frame line; those left at the end of the input are dropped.
  std::vector<InputAction> pending_;
  Recording out_;
};

}  // namespace

std::string exact_text(float value) {
  char text[32];
  // Takes the fewest digits that read back equal; nine are enough for any finite float. 0.1f needs
  // six at most and prints as 0.1, while 1/60 as a float fails at six and seven and prints as
  // 0.016666668.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  return text;
}

void write_header(std::ostream& out, const std::map<std::string, int>& start_values) {
  out << kMarker << ' ' << kRecordingVersion << '\n';
  for (const auto& [key, value] : start_values)
    out << "value " << value << ' ' << escaped(key) << '\n';
}

void write_action(std::ostream& out, const InputAction& action) {
  const ActionWord& w = word_of(action.kind);
  out << w.word;
  if (w.names_target) out << ' ' << escaped(action.target);
  if (action.kind == InputAction::Kind::Axes)
    out << ' ' << exact_text(action.horizontal) << ' ' << exact_text(action.vertical);
  out << '\n';
}

void write_frame(std::ostream& out, float seconds) {
  out << "frame " << exact_text(seconds) << '\n';
}

// The part and gone lines follow their check directly, where current_check() accepts them.
void write_check(std::ostream& out, const RecordedCheck& check) {
  out << "check " << to_hex(check.total) << '\n';
  for (const StatePart& p : check.changed)
    out << "part " << to_hex(p.hash) << ' ' << escaped(p.name) << '\n';
  for (const std::string& name : check.gone) out << "gone " << escaped(name) << '\n';
}

void write_end(std::ostream& out, std::size_t frames) {
  out << "end " << frames << '\n';
}

void write_recording(std::ostream& out, const Recording& recording) {
  write_header(out, recording.start_values);
  auto check = recording.checks.begin();
  // The iterator only moves forward, so checks must be sorted by frame: one out of order would
  // stop here and keep itself and those after it from being written.
  const auto checks_of = [&](std::size_t frame) {
    for (; check != recording.checks.end() && check->frame == frame; ++check)
      write_check(out, *check);
  };
  checks_of(0);
  for (std::size_t i = 0; i < recording.frames.size(); ++i) {
    for (const InputAction& action : recording.frames[i].input) write_action(out, action);
    write_frame(out, recording.frames[i].seconds);
    checks_of(i + 1);
  }
  // A recording that was cut short stays without an end line when written again.
  if (recording.ended) write_end(out, recording.frames.size());
}

Recording read_recording(std::istream& in, const std::string& name) {
  return Reader(in, name).read();
}

Recording load_recording(const std::filesystem::path& file) {
  // The size limit applies before any parsing, and a read error is thrown with the file's name.
  FileRead read = read_file(file, kMaxRecordingBytes);
  if (!read.error.empty())
    throw std::runtime_error(file.string() + ": the session recording " + read.error);
  std::istringstream in(std::move(read.bytes));
  return read_recording(in, file.string());
}

}  // namespace kb
