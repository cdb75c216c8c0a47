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

void Level20TuzakAnim::reflect(ClassBuilder<Level20TuzakAnim>& r) {
  r.field("Lc", &Level20TuzakAnim::Lc)
      .field("anim3", &Level20TuzakAnim::anim3)
      .field("gucanim", &Level20TuzakAnim::gucanim)
      .field("wpanim", &Level20TuzakAnim::wpanim)
      .field("guns", &Level20TuzakAnim::guns)
      .field("guctoplama", &Level20TuzakAnim::guctoplama)
      .field("gucpatlama", &Level20TuzakAnim::gucpatlama)
      .field("Walls", &Level20TuzakAnim::Walls)
      .field("wp", &Level20TuzakAnim::wp);
  for (std::size_t i = 0; i < kGunCount; ++i)
    r.field("gun" + std::to_string(i + 1), &Level20TuzakAnim::gun, i);
  r.field("Season2Lock", &Level20TuzakAnim::Season2Lock)
      .method<&Level20TuzakAnim::level20tomain>("level20tomain")
      .method<&Level20TuzakAnim::Anim>("Anim")
      .method<&Level20TuzakAnim::patlama>("patlama")
      .method<&Level20TuzakAnim::patlama2>("patlama2")
      .method<&Level20TuzakAnim::patlama3>("patlama3")
      .method<&Level20TuzakAnim::patlama4>("patlama4")
      .method<&Level20TuzakAnim::control>("control");
}

// The finale, each step scheduling the next: the trap at 0 s, the guns at 1.5 s, the power
// gathering at 3.5 s, the explosion at 8.5 s, the walls gone at 11.5 s, level complete at 16.5 s.
void Level20TuzakAnim::on_trigger_enter(Collider& other) {
  if (!is_ball(other)) return;
  play(anim3, "Level20TuzakAnim");
  invoke("Anim", 1.5f);
}

void Level20TuzakAnim::Anim() {
  set_active(guns, true);
  invoke("patlama", 2);
}

void Level20TuzakAnim::patlama() {
  set_active(guctoplama, true);
  invoke("patlama2", 5);
}

void Level20TuzakAnim::patlama2() {
  set_active(gucpatlama, true);
  play(gucanim, "GüçDalgası");
  invoke("patlama3", 3);
}

void Level20TuzakAnim::patlama3() {
  play(wpanim, "WpFly");
  set_active(Walls, false);
  invoke("patlama4", 5);
}

void Level20TuzakAnim::patlama4() {
  play(Lc, "LevelComplateAnim");
  set_active(Season2Lock, false);
}

void Level20TuzakAnim::level20tomain() {
  invoke("control", kResetDelay);
}

void Level20TuzakAnim::control() {
  set_active(gucpatlama, false);
  set_active(guctoplama, false);
  set_active(Walls, true);
  set_active(guns, false);
  if (gucpatlama) gucpatlama->transform().set_local_scale(kPowerExplosionScale);
  set_active(wp, false);
  for (GameObject* g : gun) set_active(g, true);
}

void Level20anim1::on_trigger_enter(Collider& other) {
  if (is_ball(other)) invoke("Anim", 1.5f);
}

void Level20anim1::Anim() {
  play(anim1, "KafesAnim");
}

void Level20anim2::on_trigger_enter(Collider& other) {
  if (!is_ball(other)) return;
  invoke("Anim", 1.5f);
  set_active(canvas, false);
}

void Level20anim2::Anim() {
  play(anim2, "KafesAnim2");
}

void Level20Retry::retry() {
  invoke("control", kResetDelay);
}

void Level20Retry::control() {
  set_active(silahlar, false);
  set_position(kafes, kCageStart);
  set_position(miniduvar, kSmallWallStart);
}

}  // namespace kb
