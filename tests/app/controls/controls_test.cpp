#include "app/controls/controls.hpp"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "app/headless/session.hpp"
#include "platform/input/input.hpp"

namespace kb {
namespace {

// The gallery fixture's canvas in a 1280x720 output: the stick's centre at (150, 570) with a
// radius of 100, the jump button (130 across) at (1150, 520), the menu button at (70, 70).
class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.load(KB_SOURCE_DIR "/tests/fixtures/gallery.json");
    session.frame();
    controls.set_geometry({}, 1280, 720);
  }

  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x / 1280;
    e.tfinger.y = y / 720;
    controls.handle(e, session.scene());
    controls.apply();
  }

  float axis(const char* name) { return session.input().axis(name); }
  bool pressed(const char* name) { return session.object(name)->get<Button>()->pressed; }

  Session session;
  Controls controls{session.player_input()};
};

TEST_F(ControlsTest, TheStickAndTheJumpButtonWorkTogether) {
  finger(SDL_FINGERDOWN, 1, 150, 570);
  EXPECT_EQ(axis("Horizontal"), 0);
  finger(SDL_FINGERMOTION, 1, 300, 570);  // past the rim, to the right
  EXPECT_FLOAT_EQ(axis("Horizontal"), 1);
  finger(SDL_FINGERDOWN, 2, 1150, 520);
  EXPECT_TRUE(pressed("Jump"));
  EXPECT_FLOAT_EQ(axis("Horizontal"), 1);
  finger(SDL_FINGERMOTION, 1, 150, 470);  // straight up
  EXPECT_NEAR(axis("Horizontal"), 0, 1e-6);
  EXPECT_FLOAT_EQ(axis("Vertical"), 1);
  finger(SDL_FINGERMOTION, 1, 160, 575);  // back near the centre: the dead zone
  EXPECT_EQ(axis("Horizontal"), 0);
  EXPECT_EQ(axis("Vertical"), 0);
  finger(SDL_FINGERMOTION, 1, 150, 670);
  finger(SDL_FINGERUP, 1, 150, 670);
  EXPECT_EQ(axis("Vertical"), 0);
  EXPECT_TRUE(pressed("Jump"));
  finger(SDL_FINGERUP, 2, 1150, 520);
  EXPECT_FALSE(pressed("Jump"));
}

TEST_F(ControlsTest, ControlsReactBeyondTheirDrawnEdge) {
  finger(SDL_FINGERDOWN, 1, 1150 + 65 + 30, 520);
  EXPECT_TRUE(pressed("Jump"));
  finger(SDL_FINGERUP, 1, 1150 + 65 + 30, 520);
  finger(SDL_FINGERDOWN, 1, 1150 + 65 + 60, 520);  // past the margin
  EXPECT_FALSE(pressed("Jump"));
}

// Down's enlarged area reaches over the left of the drawn jump button (1150, 520, radius 65):
// what is drawn under the finger wins; where only the areas overlap, the nearer control does.
TEST_F(ControlsTest, WhereAreasOverlapTheDrawnThenTheNearestControlWins) {
  for (auto [x, y, want] :
       {std::tuple{1100.0f, 530.0f, "Jump"}, std::tuple{1080.0f, 560.0f, "Jump"},
        std::tuple{1040.0f, 600.0f, "Down"}}) {
    finger(SDL_FINGERDOWN, 1, x, y);
    EXPECT_TRUE(pressed(want)) << x << ", " << y;
    EXPECT_FALSE(pressed(std::string(want) == "Jump" ? "Down" : "Jump")) << x << ", " << y;
    finger(SDL_FINGERUP, 1, x, y);
  }
}

TEST_F(ControlsTest, AMenuButtonFiresOnReleaseOverIt) {
  finger(SDL_FINGERDOWN, 1, 70, 70);
  EXPECT_TRUE(pressed("Menu"));
  EXPECT_EQ(controls.take_clicks(), 0);
  finger(SDL_FINGERUP, 1, 72, 68);
  EXPECT_EQ(controls.take_clicks(), 1);
  // Slid off before letting go: no press.
  finger(SDL_FINGERDOWN, 1, 70, 70);
  finger(SDL_FINGERMOTION, 1, 400, 300);
  EXPECT_FALSE(pressed("Menu"));
  finger(SDL_FINGERUP, 1, 400, 300);
  EXPECT_EQ(controls.take_clicks(), 0);
}

// Controls hidden while held (level 20 hides them; a level that ends hides its canvas) let go:
// the stick reads nothing, and the buttons, held by a finger or a key, are released through
// the player's input, so that a recording has the release and none is drawn held later.
TEST_F(ControlsTest, ControlsHiddenWhileHeldLetGo) {
  std::vector<std::string> released;
  session.player_input().watch([&](const InputAction& a) {
    if (a.kind == InputAction::Kind::Release) released.push_back(a.target);
  });
  finger(SDL_FINGERDOWN, 1, 150, 570);
  finger(SDL_FINGERMOTION, 1, 250, 570);
  EXPECT_FLOAT_EQ(axis("Horizontal"), 1);
  finger(SDL_FINGERDOWN, 2, 1150, 520);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_s;
  controls.handle(key, session.scene());
  ASSERT_TRUE(pressed("Jump") && pressed("Down"));
  for (const char* name : {"Stick", "Jump", "Down"}) session.object(name)->set_active(false);
  session.frame();
  controls.prune(session.scene());
  finger(SDL_FINGERMOTION, 1, 250, 570);
  EXPECT_EQ(axis("Horizontal"), 0);
  EXPECT_FALSE(pressed("Jump"));
  EXPECT_FALSE(pressed("Down"));
  EXPECT_EQ(released.size(), 2u);
  for (const char* name : {"Stick", "Jump", "Down"}) session.object(name)->set_active(true);
  finger(SDL_FINGERUP, 2, 1150, 520);
  key.type = SDL_KEYUP;
  controls.handle(key, session.scene());
  EXPECT_EQ(released.size(), 2u) << "no second release once let go";
}

// A held control stays held while other objects come and go, and one destroyed is forgotten:
// the finger lifted later reaches nothing (under ASan, a freed object would be touched).
TEST_F(ControlsTest, AHeldControlDestroyedIsForgotten) {
  finger(SDL_FINGERDOWN, 2, 1150, 520);
  for (int i = 0; i < 3; ++i) {
    session.frame();
    controls.prune(session.scene());
  }
  session.scene().destroy(*session.object("Menu"));
  session.frame();
  controls.prune(session.scene());
  EXPECT_TRUE(pressed("Jump"));
  session.scene().destroy(*session.object("Jump"));
  session.frame();
  controls.prune(session.scene());
  session.frame();
  controls.prune(session.scene());
  finger(SDL_FINGERUP, 2, 1150, 520);
  EXPECT_EQ(session.object("Jump"), nullptr);
}

TEST_F(ControlsTest, KeysPressTheScenesJumpButton) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_SPACE;
  controls.handle(e, session.scene());
  EXPECT_TRUE(pressed("Jump"));
  e.type = SDL_KEYUP;
  controls.handle(e, session.scene());
  EXPECT_FALSE(pressed("Jump"));
}

TEST_F(ControlsTest, TheControlsFadeWhileKeysAreUsedAndComeBackAtATouch) {
  EXPECT_EQ(controls.controls_shown(), 1);
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RIGHT;
  controls.handle(e, session.scene());
  controls.fade(0.1f);
  EXPECT_GT(controls.controls_shown(), 0);
  EXPECT_LT(controls.controls_shown(), 1);
  controls.fade(1);
  EXPECT_EQ(controls.controls_shown(), 0);
  finger(SDL_FINGERDOWN, 1, 1150, 520);  // a touch shows them and still presses
  EXPECT_TRUE(pressed("Jump"));
  controls.fade(1);
  EXPECT_EQ(controls.controls_shown(), 1);
}

}  // namespace
}  // namespace kb
