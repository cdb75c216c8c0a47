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
};

// A recorded input: what changed at which fixed step. Axes hold until they change again;
// presses happen once. Text, one line per step that changed something:
//   knockball-replay 1
//   <step> <horizontal> <vertical> [button ...]
//   end <steps>
class Replay {
 public:
  void record(int step, const InputFrame& frame);
  // The input at a step (axes as last set, presses of that step only); nothing from the end on.
  InputFrame at(int step) const;
  int length() const { return length_; }
  void set_length(int steps) { length_ = steps; }

  void write(std::ostream& out) const;
  void save(const std::filesystem::path& file) const;
  // Throws std::runtime_error naming the file and the line on a malformed replay.
  static Replay read(std::istream& in, const std::string& name);
  static Replay load(const std::filesystem::path& file);

 private:
  std::map<int, InputFrame> changes_;
  int length_ = 0;
};

}  // namespace kb
