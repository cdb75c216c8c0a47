#include "platform/trig/trig.hpp"

#include <cstdint>
#include <iterator>

#include "platform/trig/bits.hpp"

namespace kb {
namespace {

constexpr double kPiOver4 = 0x1.921fb54442d18p-1;
constexpr double kPiOver2 = 0x1.921fb54442d18p+0;
constexpr double kPi = 0x1.921fb54442d18p+1;

// The first 256 bits of the fraction 2/pi, 32 to a word, most significant first.
constexpr uint32_t kTwoOverPi[] = {0xA2F9836E, 0x4E441529, 0xFC2757D1, 0xF534DDC0,
                                   0xDB629599, 0x3C439041, 0xFE5163AB, 0xDEBBC561};
constexpr int kTwoOverPiBits = 32 * static_cast<int>(std::size(kTwoOverPi));

uint64_t two_over_pi_word(int index) {
  return index >= 0 && index < static_cast<int>(std::size(kTwoOverPi)) ? kTwoOverPi[index] : 0;
}

// The 32 bits of 2/pi's fraction from bit `first` on (bit 1 is worth 1/2); bits before the
// point and past the table read as zeros.
uint32_t two_over_pi_bits(int first) {
  if (first < 1) return first <= -31 ? 0 : two_over_pi_bits(1) >> (1 - first);
  if (first > kTwoOverPiBits) return 0;
  const int word = (first - 1) / 32;
  const int shift = (first - 1) % 32;
  const uint64_t pair = (two_over_pi_word(word) << 32) | two_over_pi_word(word + 1);
  return static_cast<uint32_t>((pair << shift) >> 32);
}

// x = quadrant * pi/2 + reduced, |reduced| <= pi/4, for a finite x >= 0.
struct Reduced {
  uint32_t quadrant;  // modulo 4
  double reduced;
};

// Exact reduction of a float: x = m * 2^e with m an integer below 2^24, so x * 2/pi modulo 4
// needs only the 96 bits of 2/pi from bit e - 1 on (the bits before multiply m by multiples
// of 4). The product is integer arithmetic, the same everywhere, and off by less than 2^-70
// of a quarter turn, far below the nearest a float comes to a multiple of pi/2.
Reduced reduce(float x) {
  if (static_cast<double>(x) <= kPiOver4) return {0, static_cast<double>(x)};
  const uint32_t bits = bits_of(x);
  const uint64_t mantissa = (bits & 0x7fffffu) | 0x800000u;
  const int exponent = static_cast<int>(bits >> 23) - 127 - 23;
  const int first = exponent - 1;
  const uint64_t p2 = mantissa * two_over_pi_bits(first + 64);
  const uint64_t p1 = mantissa * two_over_pi_bits(first + 32) + (p2 >> 32);
  const uint64_t p0 = mantissa * two_over_pi_bits(first) + (p1 >> 32);
  // The low 96 bits of the product are x * 2/pi modulo 4 in units of 2^-94; adding half a
  // quarter turn rounds the quadrant to the nearest.
  const uint64_t top = (p0 + 0x20000000u) & 0xffffffffu;
  const uint64_t middle = p1 & 0xffffffffu;
  const uint64_t low = p2 & 0xffffffffu;
  const auto quadrant = static_cast<uint32_t>(top >> 30);
  const int64_t high =
      static_cast<int64_t>(((top & 0x3fffffffu) << 32) | middle) - (int64_t{1} << 61);
  const double turns = static_cast<double>(high) * 0x1p32 + static_cast<double>(low);
  return {quadrant, turns * (kPiOver2 * 0x1p-94)};
}

// Taylor polynomials, |y| <= pi/4: the first term left out is below 2^-55 of the sum.
double sine_polynomial(double y) {
  const double z = y * y;
  double p = -7.647163731819816e-13;
  p = p * z + 1.6059043836821613e-10;
  p = p * z + -2.505210838544172e-08;
  p = p * z + 2.7557319223985893e-06;
  p = p * z + -0.0001984126984126984;
  p = p * z + 0.008333333333333333;
  p = p * z + -0.16666666666666666;
  return y + y * (z * p);
}

double cosine_polynomial(double y) {
  const double z = y * y;
  double p = 4.779477332387385e-14;
  p = p * z + -1.1470745597729725e-11;
  p = p * z + 2.08767569878681e-09;
  p = p * z + -2.755731922398589e-07;
  p = p * z + 2.48015873015873e-05;
  p = p * z + -0.001388888888888889;
  p = p * z + 0.041666666666666664;
  p = p * z + -0.5;
  return 1.0 + z * p;
}

// sin(quadrant * pi/2 + y); the cosine is the sine a quadrant on.
double on_quadrant(double y, uint32_t quadrant) {
  const double value = (quadrant & 1u) != 0 ? cosine_polynomial(y) : sine_polynomial(y);
  return (quadrant & 2u) != 0 ? -value : value;
}

bool finite(float x) {
  return (bits_of(x) & 0x7f800000u) != 0x7f800000u;
}
float magnitude(float x) {
  return float_of(bits_of(x) & 0x7fffffffu);
}
bool negative(float x) {
  return (bits_of(x) >> 31) != 0;
}

// atan(k/8) for k = 0..8, each the double nearest.
constexpr double kArcTangentEighths[] = {0,
                                         0x1.fd5ba9aac2f6ep-4,
                                         0x1.f5b75f92c80ddp-3,
                                         0x1.6f61941e4def1p-2,
                                         0x1.dac670561bb4fp-2,
                                         0x1.1e00babdefeb4p-1,
                                         0x1.4978fa3269ee1p-1,
                                         0x1.700a7c5784634p-1,
                                         0x1.921fb54442d18p-1};

// atan(t) for 0 <= t <= 1: atan(c) + atan((t - c) / (1 + t c)) with c the nearest eighth,
// which leaves |u| <= 1/16 for the series.
double arc_tangent_unit(double t) {
  const auto eighth = static_cast<int>(t * 8 + 0.5);
  const double c = eighth * 0.125;
  const double u = (t - c) / (1 + t * c);
  const double z = u * u;
  double p = 0.07692307692307693;
  p = p * z + -0.09090909090909091;
  p = p * z + 0.1111111111111111;
  p = p * z + -0.14285714285714285;
  p = p * z + 0.2;
  p = p * z + -0.3333333333333333;
  return kArcTangentEighths[eighth] + (u + u * (z * p));
}

// The same angles come again and again: a body's between the steps and the solver's passes,
// a parent's for each child placed under it. The last answers are kept by the argument's bits
// (a pure function: a kept answer is the one computed). Every slot starts as +0's.
struct Remembered {
  uint32_t bits = 0;
  float sin_x = 0;
  float cos_x = 1;
};
constexpr int kRememberedBits = 6;
thread_local Remembered remembered[1 << kRememberedBits];

Remembered& slot_of(uint32_t bits) {
  return remembered[(bits * 0x9E3779B1u) >> (32 - kRememberedBits)];
}

}  // namespace

void sine_cosine(float x, float& sin_x, float& cos_x) {
  if (!finite(x)) {
    sin_x = cos_x = x - x;
    return;
  }
  Remembered& kept = slot_of(bits_of(x));
  if (kept.bits != bits_of(x)) {
    const Reduced r = reduce(magnitude(x));
    const double s = on_quadrant(r.reduced, r.quadrant);
    kept = {bits_of(x), static_cast<float>(negative(x) ? -s : s),
            static_cast<float>(on_quadrant(r.reduced, r.quadrant + 1))};
  }
  sin_x = kept.sin_x;
  cos_x = kept.cos_x;
}

float sine(float x) {
  if (!finite(x)) return x - x;
  const Reduced r = reduce(magnitude(x));
  const double s = on_quadrant(r.reduced, r.quadrant);
  return static_cast<float>(negative(x) ? -s : s);
}

float cosine(float x) {
  if (!finite(x)) return x - x;
  const Reduced r = reduce(magnitude(x));
  return static_cast<float>(on_quadrant(r.reduced, r.quadrant + 1));
}

float arc_tangent2(float y, float x) {
  if (x != x || y != y) return x + y;
  const double across = magnitude(x);
  const double up = magnitude(y);
  double angle = 0;  // of (|x|, |y|), in [0, pi/2]
  if (up <= across)
    angle = up == 0 ? 0 : arc_tangent_unit(up == across ? 1 : up / across);
  else
    angle = kPiOver2 - arc_tangent_unit(across / up);
  if (negative(x)) angle = kPi - angle;
  return static_cast<float>(negative(y) ? -angle : angle);
}

}  // namespace kb
