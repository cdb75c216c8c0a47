// Objects that follow another at an offset, or turn to face it.
#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Keeps one object at a whole-unit offset from another, every frame (content: `Follow`).
class OffsetFollower : public Script {
 public:
  Transform* followed = nullptr;
  Transform* follower = nullptr;
  int offset_x = 0;
  int offset_y = 0;
  int offset_z = 0;

  void update() override;

  static void reflect(ClassBuilder<OffsetFollower>& r) {
    r.field("Followed", &OffsetFollower::followed)
        .field("Follower", &OffsetFollower::follower)
        .field("a", &OffsetFollower::offset_x)
        .field("b", &OffsetFollower::offset_y)
        .field("c", &OffsetFollower::offset_z);
  }
};

// Turns its own object about z, easing in, so that its x axis points at the target (content:
// `LookAt`).
class LookAt : public Script {
 public:
  Transform* target = nullptr;
  float speed = 5;

  void update() override;

  static void reflect(ClassBuilder<LookAt>& r) {
    r.field("target", &LookAt::target).field("speed", &LookAt::speed);
  }
};

}  // namespace kb
