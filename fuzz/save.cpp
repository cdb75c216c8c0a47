// The bytes of a save file: they decode or are refused with a reason; what decodes encodes to
// bytes that decode to the same values.
#include "fuzz/support.hpp"
#include "platform/store/save_format.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kb::DecodedSave save = kb::decode_save(kb::fuzz::text_of(data, size));
  // A newer game's save keeps what it could read; any other refusal keeps nothing.
  if (!save.error.empty()) {
    kb::fuzz::expect(save.newer || save.values.empty(), "a refused save keeps values", save.error);
    return 0;
  }
  const std::string bytes = kb::encode_save(save.values);
  const kb::DecodedSave back = kb::decode_save(bytes);
  kb::fuzz::expect(back.error.empty(), "an encoded save is refused", back.error);
  kb::fuzz::expect(back.values == save.values, "an encoded save decodes to other values", "");
  return 0;
}
