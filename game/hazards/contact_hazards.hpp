#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A trap: the ball touching it knocks out the ball object it names.
class DestroyTuzak : public Script {
 public:
  GameObject* ball = nullptr;

  void on_collision_begin(GameObject& other) override;

  static void reflect(ClassBuilder<DestroyTuzak>& r) { r.field("ball", &DestroyTuzak::ball); }
};

// Fire: knocks out the ball that touches it.
class FireGun : public Script {
 public:
  void on_collision_begin(GameObject& other) override;
};

// A zone that shows its fire while the ball is inside. The first exit hides it.
class FireGun2 : public Script {
 public:
  GameObject* firebullet = nullptr;

  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

  static void reflect(ClassBuilder<FireGun2>& r) { r.field("firebullet", &FireGun2::firebullet); }
};

// Stops the power wave: switches it off, so that it can be sent again later.
class GucDalgasi : public Script {
 public:
  void on_trigger_enter(Collider& other) override;
};

// Puts a movable box back where it started, position only.
class BoxTransport : public Script {
 public:
  GameObject* box1 = nullptr;
  Vec3 boxVect;

  void boxretry();

  static void reflect(ClassBuilder<BoxTransport>& r) {
    r.field("box1", &BoxTransport::box1)
        .field("boxVect", &BoxTransport::boxVect)
        .method<&BoxTransport::boxretry>("boxretry");
  }
};

}  // namespace kb
