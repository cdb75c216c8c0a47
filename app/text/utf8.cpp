/*
 * Walks the text once, taking each sequence's length from its lead byte, then checks the decoded
 * value and puts U+FFFD for what fails.
 */
#include "app/text/utf8.hpp"

namespace kb {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// 0 marks a byte that cannot lead a sequence: 0x80 to 0xBF, or 0xF8 and up.
int sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

}  // namespace

std::vector<char32_t> decode_utf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int len = sequence_length(lead);
    if (len == 0 || i + static_cast<std::size_t>(len) > text.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Keeps the lead's payload bits: for C3 A9 the mask is 0x1F, leaving 3, and the loop makes it
    // 0xE9.
    char32_t cp = len == 1 ? lead : lead & (0x7Fu >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = ok && (b & 0xC0) == 0x80;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    out.push_back(ok ? cp : kReplacement);
    // A failure skips just the lead byte, so C3 41 gives U+FFFD and then still 'A'.
    i += ok ? static_cast<std::size_t>(len) : 1;
  }
  return out;
}

}  // namespace kb
