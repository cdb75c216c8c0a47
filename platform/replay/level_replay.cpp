/*
 * Keeps input as a sparse map from step to change, and carries it to and from a text with one line
 * per change. Recording stores a step only when it has presses or its axes differ from those at()
 * finds held before it. The map writes its steps in rising order, and reading insists on that
 * order. The length is kept apart from the changes, because held axes run on past the last one.
 */
#include "platform/replay/level_replay.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "platform/assets/json_text.hpp"
#include "platform/files/files.hpp"

namespace kb {

namespace {
constexpr const char* kMarker = "knockball-replay";
constexpr int kVersion = 1;

// Nine significant digits: enough for every float to read back to the same bits.
std::string exact(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

// A NaN fails both comparisons, so it is refused too.
bool axis_ok(float value) {
  return value >= -1 && value <= 1;
}
}  // namespace

void Replay::record(int step, const InputFrame& frame) {
  if (step < 0 || step >= kMaxSteps) return;
  // A second record of one step (a frame that ran no step) keeps the presses of both.
  if (auto it = changes_.find(step); it != changes_.end()) {
    // The later axes replace the earlier ones, while the presses add up.
    it->second.horizontal = frame.horizontal;
    it->second.vertical = frame.vertical;
    it->second.presses.insert(it->second.presses.end(), frame.presses.begin(), frame.presses.end());
    return;
  }
  // The replay reaches every step recorded, changed or not: what the stick held is read
  // within it, so that a later return to rest is seen as a change and kept.
  const InputFrame held = at(step - 1);
  if (step + 1 > length_) length_ = step + 1;
  // With the stick at 0.5 from step 3 on, steps 4 and 5 without presses add no entry: only the
  // length grows, to 6.
  if (frame.presses.empty() && held.horizontal == frame.horizontal &&
      held.vertical == frame.vertical)
    return;
  changes_[step] = frame;
}

void Replay::set_length(int steps) {
  length_ = std::clamp(steps, 0, kMaxSteps);
}

InputFrame Replay::at(int step) const {
  InputFrame out;
  if (step >= length_) return out;  // the input ends with the replay: a held stick lets go
  // upper_bound finds the first change after the step, so the one before it is in force. With
  // changes at 3 and 8, at(5) lands on 8 and steps back to 3; at(2) lands on the first and returns
  // the stick at rest.
  auto it = changes_.upper_bound(step);
  if (it == changes_.begin()) return out;
  --it;
  out.horizontal = it->second.horizontal;
  out.vertical = it->second.vertical;
  if (it->first == step) out.presses = it->second.presses;
  return out;
}

void Replay::write(std::ostream& out) const {
  out << kMarker << ' ' << kVersion << '\n';
  for (const auto& [step, f] : changes_) {
    out << step << ' ' << exact(f.horizontal) << ' ' << exact(f.vertical);
    for (const auto& p : f.presses) out << ' ' << p;
    out << '\n';
  }
  out << "end " << length_ << '\n';
}

void Replay::save(const std::filesystem::path& file) const {
  OutputFile out(file);
  write(out);
  if (const auto error = out.close()) throw std::runtime_error(*error);
}

Replay Replay::read(std::istream& in, const std::string& name) {
  Replay r;
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    throw std::runtime_error(name + ": line " + std::to_string(number) + ": " + why);
  };
  const std::string steps = "steps lie in 0.." + std::to_string(kMaxSteps);
  std::string marker;
  int version = 0;
  ++number;
  if (!std::getline(in, line) || !(std::istringstream(line) >> marker >> version) ||
      marker != kMarker)
    fail("not a knockball replay");
  if (version != kVersion) fail("replay version " + std::to_string(version) + " is not known");
  bool ended = false;
  // Starting at -1 lets step 0 pass the increasing check and lets a replay without changes have
  // length 0.
  int last = -1;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    if (ended) fail("nothing may follow the end line");
    std::istringstream fields(line);
    std::string word;
    // A word that merely begins with "end" comes in here too and is refused by the comparison with
    // the whole word.
    if (line.rfind("end", 0) == 0) {
      std::string rest;
      if (!(fields >> word >> r.length_) || word != "end" || (fields >> rest))
        fail("expected: end steps");
      // The length is a count, not a step: after a last change at step 7 it is at least 8.
      if (r.length_ < last + 1 || r.length_ > kMaxSteps)
        fail("the end lies after the last step and at most at " + std::to_string(kMaxSteps));
      ended = true;
      continue;
    }
    int step = 0;
    InputFrame f;
    if (!(fields >> step >> f.horizontal >> f.vertical)) fail("expected: step horizontal vertical");
    if (step < 0 || step >= kMaxSteps) fail(steps);
    if (step <= last) fail("steps must increase");
    if (!axis_ok(f.horizontal) || !axis_ok(f.vertical)) fail("axes lie in -1..1");
    for (std::string p; fields >> p;) f.presses.push_back(p);
    r.changes_[step] = f;
    last = step;
  }
  // A text cut off before its end line is refused, not taken as a shorter replay.
  if (!ended) fail("no end line");
  return r;
}

Replay Replay::load(const std::filesystem::path& file) {
  std::istringstream in(read_text_file(file, "replay"));
  return read(in, file.string());
}

}  // namespace kb
