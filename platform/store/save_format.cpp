/*
 * Turns a map of saved values into the bytes of a save file and back. Encoding builds the body
 * first, because the header in front of it carries the body's size and checksum. Decoding goes
 * from the outside in, header, size, checksum, entries, and the first check that fails gives its
 * reason as text instead of throwing.
 */
#include "platform/store/save_format.hpp"

#include <array>

namespace kb {

namespace {

constexpr std::string_view kMarker = "KBSV";
constexpr std::size_t kHeaderSize = 16;

void put_u32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The caller makes sure that at + 4 bytes exist. The cast to unsigned char keeps a byte such as
// 0xFF from being sign-extended over the bytes already gathered.
std::uint32_t get_u32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

std::array<std::uint32_t, 256> make_crc_table() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

std::uint32_t crc32(std::string_view bytes) {
  // Built on the first call and kept for later ones.
  static const auto table = make_crc_table();
  std::uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes) c = table[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Reads the body's entries; false when they do not fill the body exactly.
bool decode_entries(std::string_view body, SaveValues& values) {
  if (body.size() < 4) return false;
  const std::uint32_t count = get_u32(body, 0);
  std::size_t at = 4;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (body.size() - at < 4) return false;
    const std::uint32_t length = get_u32(body, at);
    at += 4;
    if (body.size() - at < std::size_t{length} + 4) return false;
    std::string key(body.substr(at, length));
    at += length;
    const auto value = static_cast<std::int32_t>(get_u32(body, at));
    at += 4;
    // A repeated key fails the decode, and the entries read before it stay in values for the
    // caller to clear.
    if (!values.emplace(std::move(key), value).second) return false;
  }
  // With a count of 0 only a body of exactly 4 bytes passes.
  return at == body.size();
}

}  // namespace

std::string encode_save(const SaveValues& values) {
  std::string body;
  put_u32(body, static_cast<std::uint32_t>(values.size()));
  for (const auto& [key, value] : values) {
    put_u32(body, static_cast<std::uint32_t>(key.size()));
    body += key;
    put_u32(body, static_cast<std::uint32_t>(value));
  }
  std::string out(kMarker);
  put_u32(out, kSaveVersion);
  put_u32(out, static_cast<std::uint32_t>(body.size()));
  put_u32(out, crc32(body));
  return out + body;
}

namespace {

// The marker and the version; newer is set for a version later than this one.
std::string check_header(std::string_view bytes, bool& newer) {
  if (bytes.empty()) return "empty file";
  if (bytes.size() < kMarker.size() || bytes.substr(0, kMarker.size()) != kMarker)
    return "bad format marker";
  // The reads at offsets 4, 8 and 12, here and in check_body, rely on this test.
  if (bytes.size() < kHeaderSize) return "truncated header";
  const std::uint32_t version = get_u32(bytes, 4);
  newer = version > kSaveVersion;
  if (newer)
    return "written by a newer version of the game (save format " + std::to_string(version) + ")";
  if (version != kSaveVersion) return "unknown version " + std::to_string(version);
  return {};
}

// The size, the checksum and the entries, in this version's layout.
std::string check_body(std::string_view bytes, SaveValues& values) {
  const std::uint32_t size = get_u32(bytes, 8);
  // check_header has seen 16 bytes, so the subtraction cannot wrap: a 40-byte file must state a
  // size of 24.
  if (bytes.size() - kHeaderSize < size) return "truncated";
  if (bytes.size() - kHeaderSize > size) return "unexpected bytes after the end";
  if (crc32(bytes.substr(kHeaderSize)) != get_u32(bytes, 12)) return "checksum mismatch";
  if (!decode_entries(bytes.substr(kHeaderSize), values)) return "malformed entries";
  return {};
}

}  // namespace

DecodedSave decode_save(std::string_view bytes) {
  DecodedSave result;
  result.error = check_header(bytes, result.newer);
  // A newer save has its error set already, yet its body is tried too, and that first error is
  // kept.
  if (result.error.empty() || result.newer) {
    const std::string body_error = check_body(bytes, result.values);
    if (!body_error.empty()) result.values.clear();
    if (result.error.empty()) result.error = body_error;
  }
  return result;
}

}  // namespace kb
