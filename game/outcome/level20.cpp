/*
 * Runs a scripted scene that starts when the ball enters a trigger. Each step but the last
 * switches objects or plays clips, then schedules the next by the name registered in `reflect`, so
 * those names and the strings given to `invoke` must match. The two cages react to triggers of
 * their own with the same kind of delay. Leaving and retrying are separate entries, and each waits
 * 2 seconds before it puts its own set of objects back.
 */
#include "game/outcome/level20.hpp"

#include <string>

#include "game/outcome/scene_refs.hpp"
#include "platform/physics/physics.hpp"

namespace kb {

namespace {

bool is_ball(const Collider& other) {
  return other.object().compare_tag("Ball");
}

constexpr float kResetDelay = 2;
constexpr Vec3 kPowerExplosionScale{1.4f, 1.4f, 1.4f};
constexpr Vec3 kCageStart{1186.476f, -1.696304f, 0};
constexpr Vec3 kSmallWallStart{1170.276f, -3.991304f, 0};

}  // namespace

void FinaleSequence::reflect(ClassBuilder<FinaleSequence>& r) {
  using Self = FinaleSequence;
  r.field("Lc", &Self::outcome_clips)
      .field("anim3", &Self::cage_clips)
      .field("gucanim", &Self::power_explosion_clips)
      .field("wpanim", &Self::power_wave_clips)
      .field("guns", &Self::guns)
      .field("guctoplama", &Self::power_gathering)
      .field("gucpatlama", &Self::power_explosion)
      .field("Walls", &Self::walls)
      .field("wp", &Self::power_wave);
  // Registered names count from 1 and the array from 0: `gun1` fills `gun[0]` and `gun6` fills
  // `gun[5]`.
  for (std::size_t i = 0; i < kGunCount; ++i) r.field("gun" + std::to_string(i + 1), &Self::gun, i);
  r.field("Season2Lock", &Self::season2_lock)
      .method<&Self::leave>("level20tomain")
      .method<&Self::show_guns>("Anim")
      .method<&Self::gather_power>("patlama")
      .method<&Self::explode_power>("patlama2")
      .method<&Self::send_power_wave>("patlama3")
      .method<&Self::complete>("patlama4")
      .method<&Self::reset>("control");
}

// The finale, each step scheduling the next: the trap at 0 s, the guns at 1.5 s, the power
// gathering at 3.5 s, the explosion at 8.5 s, the walls gone at 11.5 s, level complete at 16.5 s.
void FinaleSequence::on_trigger_enter(Collider& other) {
  if (!is_ball(other)) return;
  play(cage_clips, "Level20TuzakAnim");
  invoke("Anim", 1.5f);
}

void FinaleSequence::show_guns() {
  set_active(guns, true);
  invoke("patlama", 2);
}

void FinaleSequence::gather_power() {
  set_active(power_gathering, true);
  invoke("patlama2", 5);
}

void FinaleSequence::explode_power() {
  set_active(power_explosion, true);
  play(power_explosion_clips, "GüçDalgası");
  invoke("patlama3", 3);
}

void FinaleSequence::send_power_wave() {
  play(power_wave_clips, "WpFly");
  set_active(walls, false);
  invoke("patlama4", 5);
}

void FinaleSequence::complete() {
  play(outcome_clips, "LevelComplateAnim");
  // `reset` does not touch the lock, so leaving the level does not bring it back.
  set_active(season2_lock, false);
}

void FinaleSequence::leave() {
  invoke("control", kResetDelay);
}

void FinaleSequence::reset() {
  set_active(power_explosion, false);
  set_active(power_gathering, false);
  set_active(walls, true);
  set_active(guns, false);
  // Switching the object off does not change its scale, so the scale is set separately.
  if (power_explosion) power_explosion->transform().set_local_scale(kPowerExplosionScale);
  set_active(power_wave, false);
  // A turret's knock-out switches its firing object off, so all six are switched on again here.
  for (GameObject* g : gun) set_active(g, true);
}

void FirstCage::on_trigger_enter(Collider& other) {
  if (is_ball(other)) invoke("Anim", 1.5f);
}

void FirstCage::close() {
  play(clips, "KafesAnim");
}

void SecondCage::on_trigger_enter(Collider& other) {
  if (!is_ball(other)) return;
  invoke("Anim", 1.5f);
  set_active(controls, false);
}

void SecondCage::close() {
  play(clips, "KafesAnim2");
}

void FinaleRetry::retry() {
  // `control` is registered per class: here it runs this script's own `reset`, not the finale's.
  invoke("control", kResetDelay);
}

void FinaleRetry::reset() {
  set_active(guns, false);
  set_position(cage, kCageStart);
  set_position(small_wall, kSmallWallStart);
}

}  // namespace kb
