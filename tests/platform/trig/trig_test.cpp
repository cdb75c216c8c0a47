/*
 * Checks the float sine, cosine and arc tangent against long double references and requires each
 * error to stay within half a last place plus a small allowance. Ordinary inputs come from the
 * shared angle and point tables, while zeros, infinities, NaN and extreme magnitudes are written
 * out with their expected answers. A last test turns Box2D boxes and compares a corner, to show
 * that the library's own rotation yields the same sines and cosines.
 */
#include "platform/trig/trig.hpp"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/trig/bits.hpp"
#include "tools/trig_table.hpp"

namespace kb {
namespace {

// The bound trig.hpp states, with room for the long double reference's own error.
constexpr long double kMaxUlps = 0.5L + 0x1p-20L;

// How far the float result lies from the exact value, in units of the float's last place there.
long double ulps(float result, long double exact) {
  const long double magnitude = std::fabs(exact);
  // A float keeps 23 bits after its leading one, so at 0.75, where ilogb gives -1, the last place
  // is 2^-24. The floor of -149 is the fixed spacing of subnormals; zero takes it directly, since
  // ilogb has no usable exponent there.
  const int exponent = magnitude == 0 ? -149 : std::max(std::ilogb(magnitude) - 23, -149);
  return std::fabs(static_cast<long double>(result) - exact) / std::ldexp(1.0L, exponent);
}

TEST(Trig, SineAndCosineWithinTheirBoundOfLongDouble) {
  long double worst_sine = 0;
  long double worst_cosine = 0;
  for (const float x : trig_angles()) {
    worst_sine = std::max(worst_sine, ulps(sine(x), std::sin(static_cast<long double>(x))));
    worst_cosine = std::max(worst_cosine, ulps(cosine(x), std::cos(static_cast<long double>(x))));
    float s = 0;
    float c = 0;
    sine_cosine(x, s, c);
    // The combined call must match the separate ones bit for bit, so that callers can swap one for
    // the other without changing a result. Comparing bits also tells 0 from -0.
    ASSERT_EQ(bits_of(s), bits_of(sine(x))) << x;
    ASSERT_EQ(bits_of(c), bits_of(cosine(x))) << x;
  }
  EXPECT_LE(worst_sine, kMaxUlps);
  EXPECT_LE(worst_cosine, kMaxUlps);
}

TEST(Trig, ArcTangentWithinItsBoundOfLongDouble) {
  long double worst = 0;
  for (const auto& [y, x] : trig_points()) {
    const long double exact = std::atan2(static_cast<long double>(y), static_cast<long double>(x));
    worst = std::max(worst, ulps(arc_tangent2(y, x), exact));
  }
  EXPECT_LE(worst, kMaxUlps);
}

TEST(Trig, SpecialValuesAsTheCLibrary) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float big = std::numeric_limits<float>::max();
  const float tiny = std::numeric_limits<float>::denorm_min();
  // The next term of the sine, x^3/6, is far below half a last place for these inputs, so the
  // input itself is the correctly rounded answer, including the sign of -0.
  for (const float x : {0.0f, -0.0f, tiny, -tiny, 1e-30f, -1e-20f}) {  // sin x = x, cos x = 1
    EXPECT_EQ(bits_of(sine(x)), bits_of(x)) << x;
    EXPECT_EQ(cosine(x), 1.0f) << x;
  }
  for (const float x : {inf, -inf, nan}) {
    EXPECT_TRUE(std::isnan(sine(x))) << x;
    EXPECT_TRUE(std::isnan(cosine(x))) << x;
  }
  // atan2's cases on zeros and infinities, written out: std::atan2 here is these functions.
  const float pi = 3.14159265f;
  // The sign of y picks the sign of the angle and the sign of x picks between 0 and pi, even when
  // both are zero: (-0, -0) gives -pi.
  const struct {
    float y, x, angle;
  } cases[] = {{0.0f, 0.0f, 0.0f},        {-0.0f, 0.0f, -0.0f},  {0.0f, -0.0f, pi},
               {-0.0f, -0.0f, -pi},       {0.0f, -1.0f, pi},     {-0.0f, -big, -pi},
               {0.0f, tiny, 0.0f},        {1.0f, 0.0f, pi / 2},  {-tiny, -0.0f, -pi / 2},
               {inf, inf, pi / 4},        {-inf, inf, -pi / 4},  {inf, -inf, 3 * pi / 4},
               {-inf, -inf, -3 * pi / 4}, {big, inf, 0.0f},      {-1.0f, -inf, -pi},
               {inf, -big, pi / 2},       {-inf, 0.0f, -pi / 2}, {tiny, big, 0.0f},
               {big, -tiny, pi / 2},      {1.0f, 1.0f, pi / 4},  {-big, -big, -3 * pi / 4}};
  for (const auto& c : cases)
    EXPECT_EQ(bits_of(arc_tangent2(c.y, c.x)), bits_of(c.angle))
        << "atan2(" << c.y << ", " << c.x << ")";
  EXPECT_TRUE(std::isnan(arc_tangent2(nan, 1.0f)));
  EXPECT_TRUE(std::isnan(arc_tangent2(1.0f, nan)));
}

// Debian's libbox2d calls sincosf from inside the library: a box turned there must use these.
TEST(Trig, BoxTwoDLibraryReachesThem) {
  const std::vector<float> angles = trig_angles();
  for (std::size_t i = 0; i < angles.size(); i += 97) {
    const float angle = angles[i];
    b2PolygonShape box;
    box.SetAsBox(2.0f, 1.0f, b2Vec2(0, 0), angle);
    float s = 0;
    float c = 0;
    sine_cosine(angle, s, c);
    const b2Vec2 corner = box.m_vertices[2];  // (2, 1) turned
    // Exact equality works only because this repeats Box2D's own order of operations, with the
    // added 0 standing for the box's centre.
    ASSERT_EQ(corner.x, (c * 2.0f - s * 1.0f) + 0.0f) << angle;
    ASSERT_EQ(corner.y, (s * 2.0f + c * 1.0f) + 0.0f) << angle;
  }
}

}  // namespace
}  // namespace kb
