// The game's command line, one argument per NUL-separated piece of the input: it gives a
// command whose options go together, help (0), or one line and exit code 2.
#include <sstream>
#include <vector>

#include "app/headless/command_line.hpp"
#include "fuzz/support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  const std::string_view text = kb::fuzz::text_of(data, size);
  // `<=` lets a trailing NUL yield one last empty argument: "a\0" gives "a" and "", and an empty
  // input gives a single "". When no NUL is left, `min` turns npos into the text's size, so `at`
  // ends one past it and the loop stops; 64 arguments is the cap.
  for (std::size_t at = 0; at <= text.size() && args.size() < 64;) {
    const std::size_t end = std::min(text.find('\0', at), text.size());
    args.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  std::ostringstream out, err;
  const auto parsed = kb::parse_command_line(args, out, err);
  if (const int* code = std::get_if<int>(&parsed)) {
    kb::fuzz::expect(*code == 0 || *code == 2, "an exit code other than 0 or 2", err.str());
    // The final character is cut off because expect_message rejects any line end. With nothing in
    // `err` the length wraps to npos, substr gives "", and the prefix check reports it.
    if (*code == 2)
      kb::fuzz::expect_message(err.str().substr(0, err.str().size() - 1), "knockball: ");
    return 0;
  }
  using Kind = kb::Command::Kind;
  const kb::Command& c = std::get<kb::Command>(parsed);
  kb::fuzz::expect(c.kind == Kind::Window || c.record.empty(), "--record outside the window", "");
  kb::fuzz::expect(c.kind == Kind::Level || c.stop_at == 0, "--stop-at without --level", "");
  kb::fuzz::expect(
      c.kind != Kind::Level || (c.level >= kb::kFirstLevel && c.level <= kb::kLastLevel),
      "a level out of range", "");
  kb::fuzz::expect(c.headless.frames >= 0 && c.headless.frame_time > 0, "frames out of range", "");
  return 0;
}
