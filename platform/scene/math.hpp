// Vectors, colours, angles and the ranges of content values.
#pragma once

#include <cmath>

#include "platform/trig/trig.hpp"

namespace kb {

// The numbers a field of a content file may hold, both ends included. A field that declares
// none takes any number within ±kMaxMagnitude: far beyond any level, and far inside what the
// physics and the renderer can work with.
inline constexpr double kMaxMagnitude = 1e6;
struct Range {
  double min = -kMaxMagnitude;
  double max = kMaxMagnitude;

  bool contains(double value) const { return value >= min && value <= max; }
};

struct Vec2 {
  float x = 0;
  float y = 0;

  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2, Vec2) = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend bool operator==(Vec3, Vec3) = default;
};

struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;
  friend bool operator==(Color, Color) = default;
};

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29578f;

// The unit vector of a rotation about z given in degrees.
inline Vec2 direction_of(float degrees) {
  Vec2 d;
  sine_cosine(degrees * kDegToRad, d.y, d.x);
  return d;
}

inline Vec2 rotate(Vec2 v, float degrees) {
  const Vec2 d = direction_of(degrees);
  return {v.x * d.x - v.y * d.y, v.x * d.y + v.y * d.x};
}

// Wraps an angle in degrees into (-180, 180]: a half turn stays a positive half turn.
inline float wrap_degrees(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}

}  // namespace kb
