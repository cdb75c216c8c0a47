// A replay: it is refused, or it writes back to a text that reads to the same replay and
// writes the same text again.
#include <sstream>

#include "fuzz/support.hpp"
#include "platform/replay/level_replay.hpp"

namespace {

std::string written(const kb::Replay& r) {
  std::ostringstream out;
  r.write(out);
  return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::Replay replay;
  try {
    std::istringstream in{std::string(kb::fuzz::text_of(data, size))};
    replay = kb::Replay::read(in, "fuzz.replay");
  } catch (const std::runtime_error& e) {
    kb::fuzz::expect_message(e.what(), "fuzz.replay");
    return 0;
  }
  const std::string text = written(replay);
  std::istringstream again(text);
  kb::Replay back;
  try {
    back = kb::Replay::read(again, "written.replay");
  } catch (const std::runtime_error& e) {
    kb::fuzz::expect(false, "a written replay does not read", e.what());
  }
  kb::fuzz::expect(back == replay, "a written replay reads to another replay", text);
  kb::fuzz::expect(written(back) == text, "a written replay writes another text", text);
  return 0;
}
