#pragma once

// The projectile room: one fixed scenario that both runs (raw Box2D and the game's scene)
// play out, frame for frame, so that their costs can be held side by side.

#include <cstdint>
#include <random>

#include "platform/scene/math.hpp"

namespace kb::bench {

constexpr int kFrames = 600;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kBulletSpeed = 8.0f;  // metres per second along the bullet's own x axis
constexpr float kBulletHalfLength = 0.15f;
constexpr float kBulletHalfWidth = 0.05f;
constexpr float kBallRadius = 0.5f;
constexpr float kFriction = 0.2f;
// Bullets meet walls and the ball, never each other.
constexpr std::uint16_t kSolidBits = 1;
constexpr std::uint16_t kBulletBits = 2;

// A wall of the room: centre and half extents. Floor and ceiling overlap the corners.
struct Wall {
  float x, y, half_width, half_height;
};
constexpr Wall kWalls[] = {
    {0, -0.5f, 101, 0.5f},  // floor
    {0, 40.5f, 101, 0.5f},  // ceiling
    {-100.5f, 20, 0.5f, 20},
    {100.5f, 20, 0.5f, 20},
};

// Where a bullet starts, and where it is put back after touching a wall.
struct Placement {
  float x, y, degrees;
};

// Placements from the minimal standard generator, the same sequence in every run.
class Dealer {
 public:
  Placement next() {
    const float x = -99 + uniform() * 198;
    const float y = 1 + uniform() * 38;
    // A full turn, as the scene's transforms hold it: in degrees.
    const float degrees = uniform() * 360;
    return {x, y, degrees};
  }

 private:
  float uniform() {
    return static_cast<float>(static_cast<double>(engine_()) / std::minstd_rand::modulus);
  }
  // The same placements every run, so that runs of the benchmark compare.
  std::minstd_rand engine_{12345};  // NOLINT(bugprone-random-generator-seed)
};

struct Counts {
  std::uint64_t wall = 0;
  std::uint64_t ball = 0;
  friend bool operator==(const Counts&, const Counts&) = default;
};

struct Result {
  double ms_per_frame;
  Counts counts;
};

Result run_raw(int bullets);
Result run_scene(int bullets);

}  // namespace kb::bench
