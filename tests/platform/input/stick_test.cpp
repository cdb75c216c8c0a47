#include "platform/input/stick.hpp"

#include <gtest/gtest.h>

namespace kb {
namespace {

TEST(StickAxes, DeadZoneThenRampToTheRim) {
  struct Case {
    Vec2 offset;
    float dead_zone;
    Vec2 axes;
  };
  const Case cases[] = {
      {{0, 0}, 0.2f, {0, 0}},           // at rest
      {{0.15f, 0.1f}, 0.2f, {0, 0}},    // inside the dead zone
      {{0.2f, 0}, 0.2f, {0, 0}},        // on its edge
      {{0.6f, 0}, 0.2f, {0.5f, 0}},     // halfway between edge and rim
      {{1, 0}, 0.2f, {1, 0}},           // at the rim
      {{0, -3}, 0.2f, {0, -1}},         // pushed past the rim: the rim, down
      {{0.6f, 0.8f}, 0, {0.6f, 0.8f}},  // no dead zone: the offset itself
      {{-0.6f, 0.8f}, 0.5f, {-0.6f, 0.8f}},
      {{-0.3f, 0.4f}, 0.0f, {-0.3f, 0.4f}},
  };
  for (const Case& c : cases) {
    const Vec2 a = stick_axes(c.offset, c.dead_zone);
    EXPECT_NEAR(a.x, c.axes.x, 1e-5f) << c.offset.x << "," << c.offset.y;
    EXPECT_NEAR(a.y, c.axes.y, 1e-5f) << c.offset.x << "," << c.offset.y;
  }
}

TEST(StickAxes, KeepsTheDirectionOfThePush) {
  const Vec2 a = stick_axes({0.3f, -0.4f}, 0.1f);  // length 0.5: (0.5-0.1)/0.9 of the way
  EXPECT_NEAR(a.length(), 0.4f / 0.9f, 1e-5f);
  EXPECT_NEAR(a.x / a.y, 0.3f / -0.4f, 1e-5f);
}

}  // namespace
}  // namespace kb
