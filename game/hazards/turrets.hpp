// The turrets: a countdown that fires their ammunition.
#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// A turret's countdown: it fires in the first frame that finds the timer run out, then
// rearms. The firing frame's own time is not counted, so shots come a little over one
// interval apart, and never at start.
class TurretTimer : public Script {
 protected:
  float time_to_shot = 0;

 public:
  float shot_interval = 0;

  void start() override;
  void update() override;

 protected:
  virtual void fire() = 0;
  // A clone of the turret's template at the turret's own placement of this moment.
  void clone_ammo(const GameObject* ammo);
};

// A turret that fires as soon as its timer runs out (content: `ShootingScript`).
class Turret : public TurretTimer {
 public:
  GameObject* ammo = nullptr;

  static void reflect(ClassBuilder<Turret>& r) {
    r.field("startTimeBtwShoots", &Turret::shot_interval).field("ammo", &Turret::ammo);
  }

 protected:
  void fire() override { clone_ammo(ammo); }
};

// A turret that fires whole seconds after its timer runs out, so that equal turrets fire out
// of step (content: `ShootingScript4`).
class StaggeredTurret : public TurretTimer {
 public:
  int delay_seconds = 0;
  GameObject* ammo = nullptr;

  static void reflect(ClassBuilder<StaggeredTurret>& r) {
    r.field("startTimeBtwShoots", &StaggeredTurret::shot_interval)
        .field("a", &StaggeredTurret::delay_seconds)
        .field("ammo", &StaggeredTurret::ammo)
        .method<&StaggeredTurret::fire_delayed_shot>("shot");
  }

 protected:
  void fire() override;

 private:
  void fire_delayed_shot() { clone_ammo(ammo); }
};

}  // namespace kb
