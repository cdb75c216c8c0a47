// Hazards that act on contact (traps, flames, fire zones), the power wave's stop, box resets.
#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A trap: the ball touching it knocks out the ball object it names (content: `DestroyTuzak`).
class Trap : public Script {
 public:
  GameObject* ball = nullptr;

  void on_collision_begin(GameObject& other) override;

  static void reflect(ClassBuilder<Trap>& r) { r.field("ball", &Trap::ball); }
};

// A flame: knocks out the ball that touches it (content: `FireGun`).
class Flame : public Script {
 public:
  void on_collision_begin(GameObject& other) override;
};

// A zone that shows its fire while the ball is inside; the first exit hides it (content:
// `FireGun2`).
class FireZone : public Script {
 public:
  GameObject* fire = nullptr;

  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

  static void reflect(ClassBuilder<FireZone>& r) { r.field("firebullet", &FireZone::fire); }
};

// Stops the power wave: switches it off, so that it can be sent again later (content:
// `GucDalgasi`).
class PowerWaveStop : public Script {
 public:
  void on_trigger_enter(Collider& other) override;
};

// Puts a movable box back where it started, position only (content: `BoxTransport`).
class BoxReset : public Script {
 public:
  GameObject* box = nullptr;
  Vec3 start_position;

  void reset();

  static void reflect(ClassBuilder<BoxReset>& r) {
    r.field("box1", &BoxReset::box)
        .field("boxVect", &BoxReset::start_position)
        .method<&BoxReset::reset>("boxretry");
  }
};

}  // namespace kb
