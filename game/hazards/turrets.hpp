#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A turret's countdown: it fires in the first frame that finds the timer run out, then
// rearms. The firing frame's own time is not counted, so shots come a little over one
// interval apart, and never at start.
class TurretTimer : public Script {
 protected:
  float TimeBtwShoots = 0;

 public:
  float startTimeBtwShoots = 0;

  void start() override;
  void update() override;

 protected:
  virtual void fire() = 0;
  // A clone of the turret's template at the turret's own placement of this moment.
  void clone_ammo(const GameObject* ammo);
};

// Fires as soon as its timer runs out.
class ShootingScript : public TurretTimer {
 public:
  GameObject* ammo = nullptr;

  static void reflect(ClassBuilder<ShootingScript>& r) {
    r.field("startTimeBtwShoots", &ShootingScript::startTimeBtwShoots)
        .field("ammo", &ShootingScript::ammo);
  }

 protected:
  void fire() override { clone_ammo(ammo); }
};

// Fires whole seconds `a` after its timer runs out, so equal turrets fire out of step.
class ShootingScript4 : public TurretTimer {
 public:
  int a = 0;
  GameObject* ammo = nullptr;

  static void reflect(ClassBuilder<ShootingScript4>& r) {
    r.field("startTimeBtwShoots", &ShootingScript4::startTimeBtwShoots)
        .field("a", &ShootingScript4::a)
        .field("ammo", &ShootingScript4::ammo)
        .method<&ShootingScript4::shot>("shot");
  }

 protected:
  void fire() override;

 private:
  void shot() { clone_ammo(ammo); }
};

}  // namespace kb
