// An advert settings file: it reads or is refused with a message naming it.
#include "fuzz/support.hpp"
#include "platform/ads/settings.hpp"
#include "platform/assets/read.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = kb::fuzz::scratch_file("ads.json", kb::fuzz::text_of(data, size));
  try {
    const kb::AdSettings s = kb::read_ad_settings(file);
    kb::fuzz::expect(s.fill_rate >= 0 && s.fill_rate <= 1, "a fill rate out of 0..1 was read", "");
  } catch (const kb::LoadError& e) {
    kb::fuzz::expect_message(e.what(), file.string());
  }
  return 0;
}
