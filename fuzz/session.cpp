// A session recording: it is refused in one short, escaped line, or it writes back to a text
// that reads to the same recording and writes the same text again. The writer leaves nothing
// of a recording out and its lines hold no line end, so equal texts are equal recordings.
#include <sstream>

#include "fuzz/support.hpp"
#include "platform/replay/recording.hpp"

namespace {

std::string written(const kb::Recording& r) {
  std::ostringstream out;
  kb::write_recording(out, r);
  return out.str();
}

bool escaped(std::string_view message) {
  for (const char c : message)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kb::Recording recording;
  try {
    std::istringstream in{std::string(kb::fuzz::text_of(data, size))};
    recording = kb::read_recording(in, "fuzz.session");
  } catch (const std::runtime_error& e) {
    kb::fuzz::expect_message(e.what(), "fuzz.session");
    kb::fuzz::expect(escaped(e.what()), "the message quotes a control character", e.what());
    return 0;
  }
  const std::string text = written(recording);
  std::istringstream again(text);
  kb::Recording back;
  try {
    back = kb::read_recording(again, "written.session");
  } catch (const std::runtime_error& e) {
    kb::fuzz::expect(false, "a written recording does not read", e.what());
  }
  kb::fuzz::expect(back.cut_line == 0, "a written recording has a cut line", text);
  kb::fuzz::expect(back.ended == recording.ended, "a written recording ends otherwise", text);
  kb::fuzz::expect(written(back) == text, "a written recording reads to another recording", text);
  return 0;
}
