#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Keeps one object at a whole-unit offset from another, every frame.
class Follow : public Script {
 public:
  Transform* Followed = nullptr;
  Transform* Follower = nullptr;
  int a = 0;
  int b = 0;
  int c = 0;

  void update() override;

  static void reflect(ClassBuilder<Follow>& r) {
    r.field("Followed", &Follow::Followed)
        .field("Follower", &Follow::Follower)
        .field("a", &Follow::a)
        .field("b", &Follow::b)
        .field("c", &Follow::c);
  }
};

// Turns its own object about z, easing in, so that its x axis points at the target.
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
