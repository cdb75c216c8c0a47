// knockball-trig-table OUT [OTHER]: evaluates the project's sine, cosine and arc tangent on the
// fixed table (trig_table.hpp) and writes their bits to OUT, four bytes each, little-endian.
// Given the file OTHER that another build wrote, it compares the two and prints
// "angles: M compared, K differ" (exit 0 when none differ, 1 otherwise).
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/trig/bits.hpp"
#include "platform/trig/trig.hpp"
#include "tools/trig_table.hpp"

namespace {

std::vector<uint32_t> evaluate() {
  std::vector<uint32_t> bits;
  for (const float x : kb::trig_angles()) {
    bits.push_back(kb::bits_of(kb::sine(x)));
    bits.push_back(kb::bits_of(kb::cosine(x)));
  }
  for (const auto& [y, x] : kb::trig_points()) bits.push_back(kb::bits_of(kb::arc_tangent2(y, x)));
  return bits;
}

void put(std::ostream& out, uint32_t word) {
  for (int byte = 0; byte < 4; ++byte) out.put(static_cast<char>((word >> (8 * byte)) & 0xffu));
}

bool get(std::istream& in, uint32_t& word) {
  word = 0;
  for (int byte = 0; byte < 4; ++byte) {
    const int c = in.get();
    if (c == std::char_traits<char>::eof()) return false;
    word |= static_cast<uint32_t>(c) << (8 * byte);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::cerr << "usage: knockball-trig-table OUT [OTHER]\n";
    return 2;
  }
  const std::vector<uint32_t> bits = evaluate();
  std::ofstream out(argv[1], std::ios::binary);
  for (const uint32_t word : bits) put(out, word);
  if (!out.flush()) {
    std::cerr << argv[1] << ": cannot write the table\n";
    return 2;
  }
  if (argc == 2) return 0;
  std::ifstream in(argv[2], std::ios::binary);
  std::vector<uint32_t> theirs;
  for (uint32_t word = 0; get(in, word);) theirs.push_back(word);
  if (theirs.size() != bits.size()) {
    std::cerr << argv[2] << ": " << theirs.size() << " values, not " << bits.size() << "\n";
    return 2;
  }
  // One row per angle (its sine and cosine) and one per point (its arc tangent).
  const std::size_t angle_values = 2 * kb::trig_angles().size();
  std::size_t rows = 0;
  std::size_t differ = 0;
  for (std::size_t i = 0; i < bits.size(); i += i < angle_values ? 2 : 1) {
    const std::size_t width = i < angle_values ? 2 : 1;
    ++rows;
    for (std::size_t k = i; k < i + width; ++k)
      if (bits[k] != theirs[k]) {
        ++differ;
        break;
      }
  }
  std::cout << "angles: " << rows << " compared, " << differ << " differ\n";
  return differ == 0 ? 0 : 1;
}
