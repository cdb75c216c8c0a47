#include "tools/trig_table.hpp"

#include <cmath>

#include "platform/trig/bits.hpp"

namespace kb {
namespace {

constexpr int kRandom = 1 << 19;   // of each kind
constexpr int kMultiples = 87382;  // of pi/2, three floats each: 2^20 angles in all
// In double, which every build rounds alike (a long double differs between them).
constexpr double kPiOver2 = 1.5707963267948966;

// Park-Miller, seed 12345, as the project's other fixed tables.
struct Generator {
  uint64_t state = 12345;
  uint32_t next() {
    state = state * 48271 % 2147483647;
    return static_cast<uint32_t>(state);
  }
  // Any finite float, every exponent alike.
  float any_float() {
    for (;;) {
      const float x = float_of((next() << 1) ^ next());
      if (std::isfinite(x)) return x;
    }
  }
  // Uniform in (-limit, limit).
  float within(float limit) { return (static_cast<float>(next()) / 2147483647.0f * 2 - 1) * limit; }
};

}  // namespace

std::vector<float> trig_angles() {
  Generator g;
  std::vector<float> out;
  out.reserve(std::size_t{1} << 20);
  for (int i = 0; i < kRandom / 2; ++i)
    out.push_back(g.within(static_cast<float>(8 * kPiOver2 * 2)));
  for (int k = 1; k <= kMultiples; ++k) {
    const auto near = static_cast<float>(k * kPiOver2);
    out.push_back(std::nextafter(near, 0.0f));
    out.push_back(near);
    out.push_back(std::nextafter(near, 1e30f));
  }
  while (out.size() < (std::size_t{1} << 20)) out.push_back(g.any_float());
  return out;
}

std::vector<std::pair<float, float>> trig_points() {
  Generator g;
  std::vector<std::pair<float, float>> out;
  out.reserve(2 * kRandom);
  for (int i = 0; i < kRandom; ++i) {
    const float y = g.within(100);
    out.emplace_back(y, g.within(100));
  }
  for (int i = 0; i < kRandom; ++i) {
    const float y = g.any_float();
    out.emplace_back(y, g.any_float());
  }
  return out;
}

}  // namespace kb
