#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "app/window/front_end.hpp"
#include "platform/ads/ads.hpp"
#include "platform/audio/audio.hpp"
#include "platform/replay/level_replay.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"
#include "tests/support/playback.hpp"

namespace kb {
namespace {

const std::filesystem::path kContent = std::filesystem::path(KB_SOURCE_DIR) / "content";

// The game as a player without a touch screen has it: events into the front end, one 1/60 s
// frame after another, exactly as the window passes them on.
struct Player {
  // A fresh game, or one whose player has seen the intro and opened levels up to `open`, as a
  // keyboard player has it: their first key (Up, which moves nothing on the main menu) has
  // shown the focus.
  void start(int open = 0, bool record = false) {
    launch(open, record);
    tap(SDLK_UP);
  }
  // The game as it launches, before any input.
  void launch(int open = 0, bool record = false) {
    session.load(kContent / "scene.json");
    if (open > 0) {
      session.scene().service<Store>().write_int("FirstAnim", 2);
      session.scene().service<Store>().write_int("SaveData", open);
    }
    if (record_session) session.record(std::make_unique<std::ostringstream>());
    if (record) recorder.emplace(session.level_objects(), session.loop());
    front = std::make_unique<FrontEnd>(session, recorder ? &*recorder : nullptr);
    front->controls().set_geometry(Screen{}, 1280, 720);
    frames(2);
  }
  // From the main menu to the highest open level of season 1, by keys.
  void enter_level(int n) {
    tap(SDLK_RETURN);
    seconds(1.5f);
    ASSERT_EQ(focused(), "Level" + std::to_string(n) + "Tile");
    tap(SDLK_RETURN);
    until_open(("level" + std::to_string(n)).c_str());
    until_loaded();
  }

  void send(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    front->handle(e);
  }
  void down(SDL_Keycode k) { send(SDL_KEYDOWN, k); }
  void up(SDL_Keycode k) { send(SDL_KEYUP, k); }
  // A key pressed and let go within one frame.
  void tap(SDL_Keycode k) {
    down(k);
    up(k);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) front->frame(1.0f / 60);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60)); }
  bool advert_showing() { return session.scene().service<Adverts>().showing(); }
  std::string focused() const { return front->focused() ? front->focused()->name() : "(none)"; }
  GameObject& object(const char* name) { return *session.object(name); }
  float camera_x() { return object("Main Camera").transform().position().x; }
  int stored(const char* key) { return session.scene().service<Store>().read_int(key); }
  // Runs frames until the level's object is active: its first step is the next frame.
  void until_open(const char* level) {
    for (int i = 0; i < 5 * 60 && !object(level).active_self(); ++i) frames(1);
    ASSERT_TRUE(object(level).active_self());
  }
  // Runs frames until the loading overlay, which takes every input, is gone.
  void until_loaded() {
    GameObject& overlay = *object("Loading").find_child("Panel");
    for (loading_steps = 0; loading_steps < 5 * 60 && overlay.active_self(); ++loading_steps)
      frames(1);
  }
  // Moves the focus with one arrow until it reaches the named button.
  void focus_on(SDL_Keycode arrow, const std::string& name) {
    for (int i = 0; i < 8 && focused() != name; ++i) tap(arrow);
    ASSERT_EQ(focused(), name);
  }
  // A finger's tap at a point of the screen (1280x720 unless given another).
  void touch(float x, float y) {
    for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.x = x / screen.width;
      e.tfinger.y = y / screen.height;
      front->handle(e);
    }
    frames(1);
  }
  // A phone's screen of that many points, one pixel to a point, sized as the window sizes it.
  void phone_screen(float width, float height) {
    screen = Screen{width, height};
    front->controls().set_geometry(screen, width, height);
    ControlSizing sizing;
    sizing.min_px = 2.0f / 2.54f * 96;
    sizing.min_target_px = 44;
    front->controls().set_sizing(sizing);
  }
  const Touchable& touchable(const char* name) {
    static std::vector<Touchable> all;
    all = front->controls().touchables(session.scene());
    const auto it = std::find_if(all.begin(), all.end(),
                                 [&](const Touchable& t) { return t.object->name() == name; });
    EXPECT_NE(it, all.end()) << name;
    return *it;
  }
  bool panel_open() const { return front->pause().is_open(); }
  Vec3 position(const char* name) { return object(name).transform().position(); }
  // Where everything is and what is due: what a frame of game time would change.
  std::vector<float> state() {
    std::vector<float> out{static_cast<float>(session.scene().time().game),
                           static_cast<float>(session.scene().scheduler().pending())};
    for (const auto& o : session.scene().objects())
      if (o->active_in_scene())
        for (float v : {o->transform().position().x, o->transform().position().y}) out.push_back(v);
    return out;
  }

  Screen screen;
  int loading_steps = 0;        // the level's steps under the overlay, in the last until_loaded
  bool record_session = false;  // the whole session, from the start, as the page records it
  Session session;
  std::optional<ReplayRecorder> recorder;
  std::unique_ptr<FrontEnd> front;
};

class KeysOnly : public ::testing::Test, public Player {};

// The highlight waits for a key: a touch phone's player never sees it. The first key both
// shows it and acts (Enter on a fresh start presses Play); a touch hides it again.
TEST_F(KeysOnly, TheFirstKeyShowsTheFocusAndActs) {
  launch(2);
  EXPECT_FALSE(front->focus_rect().has_value());
  ASSERT_EQ(focused(), "Play");
  tap(SDLK_RETURN);
  EXPECT_TRUE(front->focus_rect().has_value());
  EXPECT_EQ(front->controls().take_clicks(), 1);
  seconds(1.5f);
  EXPECT_NEAR(camera_x(), -32, 0.01);  // on the map
  touch(640, 40);                      // over nothing
  EXPECT_FALSE(front->focus_rect().has_value());
}

TEST_F(KeysOnly, FromAFirstRunThroughLevelOneToTheBallSelectScreen) {
  start();
  EXPECT_EQ(focused(), "Play");
  EXPECT_FALSE(front->back());  // nothing to go back from: the page may leave
  tap(SDLK_RETURN);             // the first press plays the intro
  seconds(24.5f);
  EXPECT_EQ(stored("FirstAnim"), 2);
  ASSERT_EQ(focused(), "Play");
  tap(SDLK_RETURN);
  seconds(1.5f);
  EXPECT_NEAR(camera_x(), -32, 0.01);
  ASSERT_EQ(focused(), "Level1Tile");
  tap(SDLK_RIGHT);  // past the locked tiles, which cannot be chosen
  EXPECT_EQ(focused(), "ToSeason2");
  tap(SDLK_LEFT);
  ASSERT_EQ(focused(), "Level1Tile");
  tap(SDLK_RETURN);
  until_open("level1");

  // Level 1's replay, by its arrow key: held from the level's first step to the replay's end.
  const Replay replay = Replay::load(kContent / "replays/level01.replay");
  for (int step = 0; step < replay.length() + 5 * 60 && stored("SaveData") < 2; ++step) {
    const float h = replay.at(step).horizontal, before = replay.at(step - 1).horizontal;
    if (h > 0.5f && !(before > 0.5f)) down(SDLK_RIGHT);
    if (!(h > 0.5f) && before > 0.5f) up(SDLK_RIGHT);
    frames(1);
  }
  ASSERT_EQ(stored("SaveData"), 2);
  for (int i = 0; i < 90; ++i) {
    down(SDLK_RIGHT);  // the key still held: its repeats leave the focus where it is
    frames(1);
  }
  up(SDLK_RIGHT);
  EXPECT_EQ(focused(), "Next");
  tap(SDLK_RIGHT);
  ASSERT_EQ(focused(), "Menu");
  tap(SDLK_SPACE);  // in a level Space only jumps: no panel's button
  EXPECT_EQ(focused(), "Menu");
  EXPECT_TRUE(object("level1").active_self());
  tap(SDLK_RETURN);
  // The way back shows an interstitial advert: Enter closes it once it may be closed.
  for (int i = 0; i < 10 * 60 && !(advert_showing() && front->focus_rect()); ++i) frames(1);
  ASSERT_TRUE(advert_showing());
  tap(SDLK_RETURN);
  EXPECT_FALSE(advert_showing());
  seconds(2.5f);
  EXPECT_TRUE(object("level0").active_self());
  EXPECT_FALSE(object("level1").active_self());

  // Back on the map, level 2 open and chosen first; Escape goes back to the main menu.
  ASSERT_EQ(focused(), "Play");
  tap(SDLK_RETURN);
  seconds(1.5f);
  EXPECT_NEAR(camera_x(), -32, 0.01);
  EXPECT_EQ(focused(), "Level2Tile");
  tap(SDLK_ESCAPE);
  seconds(1.5f);
  EXPECT_NEAR(camera_x(), 0, 0.01);
  ASSERT_EQ(focused(), "Play");
  focus_on(SDLK_LEFT, "BallButton");
  tap(SDLK_RETURN);
  seconds(1.5f);
  EXPECT_NEAR(object("Main Camera").transform().position().y, -18, 0.01);
  EXPECT_EQ(focused(), "womenSelect");  // the first skin there is to choose (the man is worn)
  focus_on(SDLK_RIGHT, "kidSelect");
  tap(SDLK_RETURN);
  EXPECT_EQ(stored("BallData"), 3);
  EXPECT_EQ(object("Ball").get<SpriteDisplay>()->sprite, "ball_kid");

  // The world ball's advert, watched and closed by keys.
  tap(SDLK_DOWN);
  ASSERT_EQ(focused(), "Watch");
  ASSERT_EQ(front->focused()->parent()->name(), "worldBallLock");
  tap(SDLK_RETURN);
  ASSERT_TRUE(advert_showing());
  EXPECT_FALSE(front->focus_rect().has_value());  // nothing to press during the countdown
  for (int i = 0; i < 10 * 60 && !front->focus_rect(); ++i) frames(1);
  tap(SDLK_RETURN);
  EXPECT_FALSE(advert_showing());
  seconds(0.5f);
  EXPECT_EQ(object("worldBallLock").find_child("Count")->get<TextLabel>()->text, "X2");
  EXPECT_TRUE(front->back());  // the system's back gesture, as Escape
  seconds(1.5f);
  EXPECT_NEAR(object("Main Camera").transform().position().y, 0, 0.01);
}

// On the desktop, Escape on the main menu asks whether to quit, Keep playing first: Enter or
// Escape there keeps playing (pressing nothing under it), a click or tap on Quit quits. A
// page's back gesture there leaves the page instead.
TEST_F(KeysOnly, EscapeOnTheMainMenuAsksWhetherToQuit) {
  start(2);
  EXPECT_FALSE(front->back());
  front->ask_before_quitting();
  const QuitLayout layout = quit_layout(Screen{});
  tap(SDLK_ESCAPE);
  ASSERT_TRUE(front->quit_asked());
  EXPECT_EQ(front->focus_rect()->x, layout.keep_playing.x);
  tap(SDLK_RETURN);
  EXPECT_FALSE(front->quit_asked());
  seconds(1.5f);
  EXPECT_NEAR(camera_x(), 0, 0.01);  // Play under it was not pressed
  tap(SDLK_ESCAPE);
  tap(SDLK_ESCAPE);
  EXPECT_FALSE(front->quit_asked());
  tap(SDLK_ESCAPE);
  tap(SDLK_RIGHT);
  EXPECT_EQ(front->focus_rect()->x, layout.quit.x);
  EXPECT_FALSE(front->quit_chosen());
  touch(layout.quit.x + layout.quit.width / 2, layout.quit.y + layout.quit.height / 2);
  EXPECT_TRUE(front->quit_chosen());
}

// On a small phone held sideways (740x360 points) no two touch areas overlap, each is 44 points
// across at least (the advert's close button too), and a tap anywhere on the jump circle,
// its rim beside the down button too, jumps as high as one at its centre.
TEST(Touch, AreasApartAndAFullJumpFromAnywhereOnTheJumpCircle) {
  Player p;
  p.start(1);
  p.enter_level(1);
  p.phone_screen(740, 360);
  const auto all = p.front->controls().touchables(p.session.scene());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ScreenRect& a = all[i].area;
    EXPECT_GE(std::min(a.width, a.height), 44) << all[i].object->name();
    for (std::size_t j = i + 1; j < all.size(); ++j) {
      const ScreenRect& b = all[j].area;
      EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
                   b.y < a.y + a.height)
          << all[i].object->name() << " and " << all[j].object->name();
    }
  }
  const ScreenRect close = p.front->controls().advert_close_area();
  EXPECT_GE(std::min(close.width, close.height), 44);

  const ScreenRect jump = p.touchable("Jump").drawn;
  const float cx = jump.x + jump.width / 2, cy = jump.y + jump.height / 2;
  const float r = jump.width / 2 * 0.97f;
  const GameObject& ball = *p.session.scene().find_with_tag("Ball");
  const auto rise_after_tap = [&](float x, float y) {
    p.seconds(2);  // landed
    const float from = ball.transform().position().y;
    float top = from;
    p.touch(x, y);
    for (int i = 0; i < 90; ++i, p.frames(1)) top = std::max(top, ball.transform().position().y);
    return top - from;
  };
  const float full = rise_after_tap(cx, cy);
  EXPECT_GT(full, 1);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 3.14159265f / 4;
    EXPECT_NEAR(rise_after_tap(cx + r * std::cos(a), cy + r * std::sin(a)), full, 0.05f) << i;
  }
}

// While the loading overlay shows, it takes every touch, click and key: the map's tiles under
// it stay still, so a level is entered once, and the overlay goes 2.2 s after the tap.
TEST(LoadingScreen, TheOverlayTakesEveryInputWhileItShows) {
  Player p;
  p.start(2);
  p.tap(SDLK_RETURN);
  p.seconds(1.5f);
  ASSERT_EQ(p.focused(), "Level2Tile");
  const auto tiles = p.front->controls().touchables(p.session.scene());
  const auto tile = std::find_if(tiles.begin(), tiles.end(), [](const Touchable& t) {
    return t.object->name() == "Level2Tile";
  });
  ASSERT_NE(tile, tiles.end());
  const float x = tile->drawn.x + tile->drawn.width / 2, y = tile->drawn.y + tile->drawn.height / 2;
  GameObject& overlay = *p.object("Loading").find_child("Panel");
  p.touch(x, y);
  ASSERT_TRUE(overlay.active_self());
  EXPECT_EQ(p.focused(), "(none)");
  p.seconds(0.5f);
  p.touch(x, y);
  p.tap(SDLK_RETURN);
  p.tap(SDLK_ESCAPE);
  EXPECT_TRUE(p.front->back());  // taken: the page stays while a level loads
  p.seconds(1.75f);
  EXPECT_FALSE(overlay.active_self());
  EXPECT_TRUE(p.object("level2").active_self());
  EXPECT_FALSE(p.object("level0").active_self());
  EXPECT_FALSE(p.panel_open());
}

TEST(Pause, StopsGameTimeAndContinueGoesOnExactly) {
  Player paused, straight;
  for (Player* p : {&paused, &straight}) {
    p->start(3);
    p->enter_level(3);
    p->seconds(2.5f);  // the turrets are firing
  }
  ASSERT_EQ(paused.state(), straight.state());
  paused.tap(SDLK_ESCAPE);
  ASSERT_TRUE(paused.panel_open());
  EXPECT_EQ(paused.focused(), "PauseContinue");
  const auto held = paused.state();
  paused.seconds(5);  // no step, no delayed call, no shot
  EXPECT_EQ(paused.state(), held);
  paused.tap(SDLK_RETURN);
  EXPECT_FALSE(paused.panel_open());
  straight.frames(1);
  paused.seconds(3);
  straight.seconds(3);
  EXPECT_EQ(paused.state(), straight.state());
}

// Each way into the panel, and each of its buttons, from level 2 two seconds in.
TEST(Pause, OpensEveryWayAndEachButtonDoesItsJob) {
  enum class Open { MenuButton, Escape, P, Background };
  struct Case {
    Open open;
    const char* button;
    float camera_x;  // where the view is 4 s after the press, when the level is left
  };
  for (const Case& c :
       {Case{Open::MenuButton, "PauseMenu", 0}, Case{Open::Escape, "PauseMap", -32},
        Case{Open::P, "PauseRetry", 0}, Case{Open::Background, "PauseContinue", 0}}) {
    SCOPED_TRACE(c.button);
    Player p;
    p.start(2);
    p.enter_level(2);
    p.down(SDLK_RIGHT);
    p.seconds(1);
    p.up(SDLK_RIGHT);
    const float start_x = 98, level_camera = p.position("Main Camera").x;
    ASSERT_GT(p.position("Ball").x, start_x + 1);
    switch (c.open) {
      case Open::MenuButton:
        p.touch(70, 70);
        break;
      case Open::Escape:
        p.tap(SDLK_ESCAPE);
        break;
      case Open::P:
        p.tap(SDLK_p);
        break;
      case Open::Background:
        p.front->set_background(true);
        p.frames(1);
        p.front->set_background(false);  // back in front: the panel waits for the player
        p.frames(1);
        break;
    }
    ASSERT_TRUE(p.panel_open());
    EXPECT_FALSE(p.object("PauseSession").active_in_scene()) << "only while a session records";
    p.focus_on(SDLK_RIGHT, c.button);
    p.tap(SDLK_RETURN);
    EXPECT_FALSE(p.panel_open());
    p.seconds(2.1f);
    if (std::string(c.button) == "PauseRetry") {
      EXPECT_NEAR(p.position("Ball").x, start_x, 0.5);
    }
    p.seconds(2);
    const bool left = std::string(c.button) == "PauseMenu" || std::string(c.button) == "PauseMap";
    EXPECT_EQ(p.object("level2").active_self(), !left);
    // Staying, the view has only followed the ball's last roll.
    EXPECT_NEAR(p.position("Main Camera").x, left ? c.camera_x : level_camera, left ? 0.01 : 5);
    if (std::string(c.button) == "PauseContinue") {
      EXPECT_GT(p.position("Ball").x, start_x + 1);
    }
  }
}

// Save session, by key and by touch, hands on the recording so far and leaves the panel open;
// neither the panel nor the saves change the session: each copy, and the whole session with
// its pause, play back with every hash equal, each copy ending on a check of its last frame.
TEST(Pause, SaveSessionHandsOnTheRecordingAndChangesNothing) {
  Player p;
  p.record_session = true;
  p.start(2);
  std::vector<std::string> saved;
  p.front->pause().offer_session_save([&] { saved.push_back(p.session.recording_so_far()); });
  p.enter_level(2);
  p.down(SDLK_RIGHT);
  p.seconds(1.5f);
  p.up(SDLK_RIGHT);
  p.tap(SDLK_ESCAPE);
  ASSERT_TRUE(p.panel_open());
  p.seconds(1.2f);
  p.focus_on(SDLK_DOWN, "PauseSession");
  p.tap(SDLK_RETURN);
  EXPECT_EQ(saved.size(), 1u);
  const ScreenRect entry = *p.front->focus_rect();
  p.touch(entry.x + entry.width / 2, entry.y + entry.height / 2);
  EXPECT_EQ(saved.size(), 2u);
  EXPECT_TRUE(p.panel_open());
  p.tap(SDLK_ESCAPE);
  EXPECT_FALSE(p.panel_open());
  p.seconds(2);
  saved.push_back(p.session.recording_so_far());
  for (const std::string& text : saved) {
    std::istringstream in(text);
    const Recording r = read_recording(in, "session");
    ASSERT_FALSE(r.checks.empty());
    EXPECT_EQ(r.checks.back().frame, r.frames.size());
    const Playback back = test::play_back(text);
    EXPECT_FALSE(back.diverged_at) << "frame " << *back.diverged_at << " " << back.error;
    EXPECT_EQ(back.checks, r.checks.size());
  }
}

TEST(Pause, LevelMapFromTheSecondSeasonIsItsMap) {
  Player p;
  p.start(21);
  p.tap(SDLK_RETURN);
  p.seconds(1.5f);
  p.focus_on(SDLK_RIGHT, "ToSeason2");
  p.tap(SDLK_RETURN);
  p.seconds(1.5f);
  ASSERT_EQ(p.focused(), "Level21Tile");
  p.tap(SDLK_RETURN);
  p.until_open("level21");
  p.until_loaded();
  p.tap(SDLK_ESCAPE);
  p.focus_on(SDLK_RIGHT, "PauseMap");
  p.tap(SDLK_RETURN);
  p.seconds(3.5f);
  EXPECT_NEAR(p.position("Main Camera").x, -64, 0.01);
  EXPECT_EQ(p.focused(), "Level21Tile");
}

TEST(Pause, ItsSoundSwitchIsTheMenus) {
  Player p;
  p.start(2);
  p.enter_level(2);
  p.tap(SDLK_p);
  p.focus_on(SDLK_RIGHT, "PauseSoundOn");
  p.tap(SDLK_RETURN);
  EXPECT_EQ(p.session.scene().service<AudioListener>().volume(), 0);
  EXPECT_EQ(p.focused(), "PauseSoundOff");
  EXPECT_TRUE(p.object("SoundOff").active_self());
  p.tap(SDLK_SPACE);  // a play key: it presses no button of the panel
  EXPECT_EQ(p.session.scene().service<AudioListener>().volume(), 0);
  p.tap(SDLK_RETURN);
  EXPECT_EQ(p.session.scene().service<AudioListener>().volume(), 1);
}

// Every press lands in the recording at the step it was made, by key, finger or mouse.
TEST(Record, EveryPressAtItsOwnStep) {
  Player p;
  p.start(1, true);
  p.enter_level(1);
  for (int step = 0; step < 60; ++step) {
    if (step == 10) p.down(SDLK_SPACE);
    if (step == 11) p.up(SDLK_SPACE);
    if (step == 20) p.down(SDLK_s);
    if (step == 21) p.up(SDLK_s);
    if (step == 30) p.touch(1130, 550);  // the jump button
    if (step == 40) {
      p.tap(SDLK_ESCAPE);  // paused: no step passes
      p.seconds(1);
      p.tap(SDLK_ESCAPE);
    }
    if (step == 50) p.touch(1130, 550);
    if (step != 30 && step != 50 && step != 40) p.frames(1);
  }
  const Replay& r = p.recorder->replay();
  for (int step = 0; step < 60; ++step) {
    const bool jump = step == 10 || step == 30 || step == 50;
    EXPECT_EQ(r.at(p.loading_steps + step).presses, jump         ? std::vector<std::string>{"Jump"}
                                                    : step == 20 ? std::vector<std::string>{"Down"}
                                                                 : std::vector<std::string>{})
        << step;
  }
}

}  // namespace
}  // namespace kb
