// The save file's bytes: writing and reading them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kb {

// The saved-progress file, all integers little-endian:
//   "KBSV"            format marker
//   u32 version       kSaveVersion
//   u32 body size     bytes after this 16-byte header
//   u32 checksum      CRC-32 (IEEE) of the body
//   body: u32 count, then count entries of (u32 key length, key bytes, i32 value),
//         keys in ascending byte order, each once.
// Keys are raw bytes: any byte, NUL included, round-trips.
using SaveValues = std::map<std::string, std::int32_t>;

inline constexpr std::uint32_t kSaveVersion = 1;

// The checksum of the save: CRC-32 as IEEE 802.3 and zlib compute it.
std::uint32_t crc32(std::string_view bytes);

std::string encode_save(const SaveValues& values);

struct DecodedSave {
  SaveValues values;
  std::string error;  // empty when the bytes are a whole, valid save of this version
  // A later version of the game wrote it (error says so). Such a file is not damaged: values
  // hold its entries when they read in this version's layout, else nothing.
  bool newer = false;
};
DecodedSave decode_save(std::string_view bytes);

}  // namespace kb
