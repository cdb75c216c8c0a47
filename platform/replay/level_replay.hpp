// The level replay: its text format, read and written.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace kb {

// The player's input at one fixed step: the two stick axes and the buttons pressed in it.
struct InputFrame {
  float horizontal = 0;
  float vertical = 0;
  std::vector<std::string> presses;  // names of on-screen buttons ("Jump", "Down", ...)

  bool operator==(const InputFrame&) const = default;
};

// A recorded input: what changed at which fixed step. Axes hold until they change again;
// presses happen once. Text, one line per step that changed something:
//   knockball-replay 1
//   <step> <horizontal> <vertical> [button ...]
//   end <steps>
// Axes are written with as many digits as a float needs to read back to the same bits.
class Replay {
 public:
  // The longest replay: a day of fixed steps. Steps past it are not recorded.
  static constexpr int kMaxSteps = 24 * 60 * 60 * 60;

  void record(int step, const InputFrame& frame);
  // The input at a step (axes as last set, presses of that step only); nothing from the end on.
  InputFrame at(int step) const;
  int length() const { return length_; }
  void set_length(int steps);

  void write(std::ostream& out) const;
  // Throws std::runtime_error naming the file and the reason when it cannot be written.
  void save(const std::filesystem::path& file) const;
  // Throws std::runtime_error naming the file and the line on a malformed replay: anything
  // that does not read back as it was written (a line after the end, an axis out of -1..1, a
  // step out of 0..kMaxSteps) is refused.
  static Replay read(std::istream& in, const std::string& name);
  static Replay load(const std::filesystem::path& file);

  bool operator==(const Replay&) const = default;

 private:
  std::map<int, InputFrame> changes_;
  int length_ = 0;
};

}  // namespace kb
