#include "app/render/turret_counter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/headless/level_run.hpp"
#include "app/headless/paths.hpp"
#include "app/headless/session.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"
#include "platform/replay/state_hash.hpp"

namespace kb {
namespace {

// WCAG's relative luminance of a 0xAABBGGRR pixel.
float luminance(Uint32 abgr) {
  const auto lin = [](Uint32 c) {
    const float v = static_cast<float>(c & 0xFF) / 255;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(abgr) + 0.7152f * lin(abgr >> 8) + 0.0722f * lin(abgr >> 16);
}

// Level 1's HUD counts its two turrets as they fall; drawing it, with its dark ink on the
// panel at 4.5:1 at least, changes nothing of the game's state.
TEST(TurretCounter, CountsTheTurretsStandingAndChangesNoState) {
  Session session;
  session.load(KB_SOURCE_DIR "/content/scene.json");
  session.run(2);
  EXPECT_FALSE(turret_tally(session.scene()).has_value());  // the main menu
  ASSERT_TRUE(enter_level(session, 1));
  session.run(180);  // past the loading overlay, to the level's controls
  auto tally = turret_tally(session.scene());
  ASSERT_TRUE(tally.has_value());
  EXPECT_EQ(tally->left, 2);
  EXPECT_EQ(tally->total, 2);
  session.object("level1")->find_child("turrets")->find_child("T1")->set_active(false);
  EXPECT_EQ(turret_tally(session.scene())->left, 1);

  const auto before = hash_state(session.scene()).total;
  SoftwareTarget target(1280, 720);
  Font font(target.renderer(), find_font());
  SceneRenderer(target.renderer(), &font).draw(session.scene(), 0);
  SDL_RenderFlush(target.renderer());
  EXPECT_EQ(hash_state(session.scene()).total, before);

  const ScreenRect box = turret_counter_rect(Screen{});
  const int y = static_cast<int>(box.y + box.height / 2);
  const float panel = luminance(target.pixel(static_cast<int>(box.x + box.width * 0.06f), y));
  float ink = 1;
  for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x)
    ink = std::min(ink, luminance(target.pixel(x, y)));
  EXPECT_GE((panel + 0.05f) / (ink + 0.05f), 4.5f);
}

}  // namespace
}  // namespace kb
