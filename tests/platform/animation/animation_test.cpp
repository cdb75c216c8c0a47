/*
 * Drives AnimationPlayer in a bare scene with small JSON clips and checks what the tracks write
 * and when the events fire. Most tests load a scene, start a clip by play or by activation, run a
 * number of fixed frames and compare positions, colours or the Probe's log of called methods.
 * Others cover clips started from events, the order in which players advance, clones that animate
 * separately from their template, and clips that must stop the load with an error.
 */
#include "platform/animation/animation.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/physics/physics.hpp"
#include "platform/ui/ui.hpp"
#include "tests/support/bare_scene.hpp"
#include "tests/support/names.hpp"
#include "tests/support/probe.hpp"

namespace kb {
namespace {

using test::Probe;

// A player on "p" with two children that a clip moves from x 0 to x 10 over one second, one
// in a straight line and one in a single step at the second key.
const char* kMover = R"({"objects": [{"name": "p", "components": [
    {"class": "Probe", "label": "p"},
    {"class": "AnimationPlayer", "clips": [
      {"name": "Move", "length": 1, "tracks": [
        {"target": "lin", "property": "position", "keys": [[0, 0, 0], [1, 10, 0]]},
        {"target": "box/step", "property": "position", "interpolation": "step",
         "keys": [[0, 0, 0], [1, 10, 0]]}],
       "events": [{"time": 1, "method": "Ping"}, {"time": 0, "method": "Ping"},
                  {"time": 0.5, "method": "Ping"}]},
      {"name": "Other", "length": 0.5}]}],
  "children": [{"name": "lin", "position": [0, 0, 3]},
               {"name": "box", "children": [{"name": "step"}]}]}]})";

// Frames of 1/16 s, short of the loop's clamp and exact in binary.
void run_for(test::BareScene& s, float seconds) {
  // The cast drops any part of a frame, so callers pass multiples of 1/16: 0.25 gives 4 frames and
  // 0.0625 gives one.
  s.run(static_cast<int>(seconds * 16), 1.0f / 16);
}

// The probe and one script class more, for a test's own script.
template <class S>
std::function<void(Registry&)> with_script(const char* name) {
  // Captures only the pointer, so the name must outlive the returned function, as a string literal
  // does.
  return [name](Registry& r) {
    test::register_probe(r);
    r.add<S>(name);
  };
}

class AnimationTest : public ::testing::Test {
 protected:
  // The log is static and would otherwise carry entries over from the test before.
  void SetUp() override { Probe::log().clear(); }

  // The scene must have an object named "p" with an AnimationPlayer, since both are dereferenced
  // unchecked.
  AnimationPlayer& load(const char* json) {
    bare.load_json(json);
    return *bare.object("p")->get<AnimationPlayer>();
  }
  // Position tracks are compared in the parent's space, hence the local x.
  float x(const char* name) { return bare.object(name)->transform().local_position().x; }
  std::size_t pings() { return test::entries("Ping").size(); }

  test::BareScene bare{test::register_probe};
};

TEST_F(AnimationTest, LinearKeysBlendAndStepKeysHold) {
  AnimationPlayer& player = load(kMover);
  player.play("Move");
  run_for(bare, 0.5f);
  // Half of the second has passed, so the line from 0 to 10 is at 5, while the step track holds
  // its first key until the second one is reached.
  EXPECT_FLOAT_EQ(x("lin"), 5);
  EXPECT_FLOAT_EQ(x("step"), 0);
  // Two numbers move x and y: the authored z stays.
  EXPECT_FLOAT_EQ(bare.object("lin")->transform().local_position().z, 3);
  run_for(bare, 0.25f);
  EXPECT_FLOAT_EQ(x("lin"), 7.5f);
  EXPECT_FLOAT_EQ(x("step"), 0);
}

TEST_F(AnimationTest, PlayingAgainRestartsFromTheFirstKey) {
  AnimationPlayer& player = load(kMover);
  player.play("Move");
  run_for(bare, 0.75f);
  player.play("Move");
  run_for(bare, 0.25f);
  // A quarter second after the restart gives 2.5; had the clip gone on from 0.75, x would be 10.
  EXPECT_FLOAT_EQ(x("lin"), 2.5f);
  EXPECT_EQ(player.playing(), "Move");
  player.play("NoSuchClip");  // plays nothing, keeps the clip going
  EXPECT_EQ(player.playing(), "Move");
}

TEST_F(AnimationTest, AFinishedClipWritesItsLastKeysOnceAndStops) {
  AnimationPlayer& player = load(kMover);
  player.play("Move");
  // 24 frames, of which 16 cover the clip's one second.
  run_for(bare, 1.5f);  // past the end: the time stops at the end
  EXPECT_FLOAT_EQ(x("lin"), 10);
  EXPECT_FLOAT_EQ(x("step"), 10);
  EXPECT_FALSE(player.is_playing());
  EXPECT_EQ(player.playing(), "");
  bare.object("lin")->transform().set_local_position({-4, 0, 0});
  // A finished player no longer writes, so the position set by hand survives; a further write of
  // the last key would bring back 10.
  run_for(bare, 0.75f);
  EXPECT_FLOAT_EQ(x("lin"), -4);
}

TEST_F(AnimationTest, EventsFireWhenTheClipTimePassesThem) {
  AnimationPlayer& player = load(kMover);
  player.play("Move");
  // Each pair is a number of quarter seconds to run and the total of pings after them. The clip
  // lists its events as 1, 0 and 0.5, so they must fire by time and not by their order in the
  // file. The last row runs a full second past the end and adds none.
  const std::vector<std::pair<int, std::size_t>> frames_then_pings = {
      {1, 1},  // the event at 0 on the first advance
      {1, 2},  // 0.5
      {1, 2},
      {1, 3},  // the event at the very end
      {4, 3}};
  for (auto [frames, want] : frames_then_pings) {
    run_for(bare, static_cast<float>(frames) * 0.25f);
    EXPECT_EQ(pings(), want) << "at " << bare.scene().time().game;
  }
  // Nothing fires before the first advance after play.
  player.play("Move");
  // The event at 0 belongs to the first advance, so play alone leaves the total at 3.
  EXPECT_EQ(pings(), 3u);
}

TEST_F(AnimationTest, AnInactivePlayerDoesNotAdvance) {
  AnimationPlayer& player = load(kMover);
  player.play("Move");
  run_for(bare, 0.25f);
  bare.object("p")->set_active(false);
  run_for(bare, 1.0f);
  bare.object("p")->set_active(true);
  run_for(bare, 0.25f);
  // Two active quarters make 0.5 and x 5; the second spent switched off is not counted. The pings
  // are those at 0 and 0.5.
  EXPECT_FLOAT_EQ(x("lin"), 5);
  EXPECT_EQ(pings(), 2u);
}

TEST_F(AnimationTest, AClipPlayedWhileSwitchedOffStartsWhenSwitchedOn) {
  AnimationPlayer& player = load(kMover);
  bare.object("p")->set_active(false);
  run_for(bare, 0.25f);
  player.play("Move");
  run_for(bare, 1.0f);
  // The clip is remembered but not advanced while the object is off, so even its event at 0 has to
  // wait.
  EXPECT_FLOAT_EQ(x("lin"), 0);
  bare.object("p")->set_active(true);
  run_for(bare, 0.25f);
  EXPECT_FLOAT_EQ(x("lin"), 2.5f);
  EXPECT_EQ(pings(), 1u);
}

// Stands in for a game script whose method a clip event calls by name; the method plays another
// clip on the player that is still handling the event.
class Chain : public Script {
 public:
  void Next() { object().get<AnimationPlayer>()->play("Second"); }
  static void reflect(ClassBuilder<Chain>& r) { r.method<&Chain::Next>("Next"); }
};

// The failure display's pattern: an event of one clip plays the next clip on the same player.
TEST_F(AnimationTest, AnEventThatPlaysAClipEndsTheOldOneAndStartsTheNew) {
  test::BareScene s{with_script<Chain>("Chain")};
  s.load_json(R"({"objects": [{"name": "p", "components": [
    {"class": "Chain"}, {"class": "Probe", "label": "p"},
    {"class": "AnimationPlayer", "play_on_active": "First", "clips": [
      {"name": "First", "length": 1, "tracks": [
        {"property": "rotation", "keys": [[0, 0], [1, 90]]}],
       "events": [{"time": 0.5, "method": "Next"}, {"time": 0.5, "method": "Ping"}]},
      {"name": "Second", "length": 1, "tracks": [
        {"property": "rotation", "keys": [[0, 100], [1, 200]]}]}]}]}]})");
  AnimationPlayer& player = *s.object("p")->get<AnimationPlayer>();
  // Ends on the frame that reaches both events at 0.5. Next comes first and replaces the clip, so
  // the Ping listed after it is dropped.
  run_for(s, 0.5f);
  EXPECT_EQ(player.playing(), "Second");
  EXPECT_TRUE(test::entries("Ping").empty());
  // First has already written its value, 90 * 0.5 = 45, before its events ran. Second starts at
  // 100 but writes nothing until the next frame.
  EXPECT_FLOAT_EQ(s.object("p")->transform().local_rotation(), 45);
  run_for(s, 0.25f);
  // A quarter of the way from 100 to 200.
  EXPECT_FLOAT_EQ(s.object("p")->transform().local_rotation(), 125);
}

// Its method starts one player that joined before the caller and one that joined after it, then
// clones a third. The scene must hold objects "a" and "c" and the template "Blinker".
class StartOthers : public Script {
 public:
  void Go() {
    for (const char* name : {"a", "c"})
      scene().find_with_name(name)->get<AnimationPlayer>()->play("Blink");
    scene().instantiate(*scene().find_template("Blinker"), {0, 0, 0}, 0);
  }
  static void reflect(ClassBuilder<StartOthers>& r) { r.method<&StartOthers::Go>("Go"); }
};

// Players advance in the order they joined, each once a frame: a clip that an event plays on a
// later player goes on in the same frame, one on an earlier player and a player cloned then wait
// for the next.
TEST_F(AnimationTest, APassReachesPlayersInTheOrderTheyJoined) {
  test::BareScene s{with_script<StartOthers>("StartOthers")};
  const std::string blink =
      R"({"class": "AnimationPlayer", "clips": [{"name": "Blink", "length": 0.5,
          "events": [{"time": 0, "method": "Ping"}]}]})";
  s.load_json(R"({"prefabs": {"Blinker": {"components": [{"class": "Probe", "label": "new"},
      {"class": "AnimationPlayer", "play_on_active": "Blink", "clips": [{"name": "Blink",
        "length": 0.5, "events": [{"time": 0, "method": "Ping"}]}]}]}},
    "objects": [
      {"name": "a", "components": [{"class": "Probe", "label": "a"}, )" +
              blink + R"(]},
      {"name": "b", "components": [{"class": "StartOthers"},
        {"class": "AnimationPlayer", "play_on_active": "Start", "clips": [{"name": "Start",
          "length": 0.5, "events": [{"time": 0, "method": "Go"}]}]}]},
      {"name": "c", "components": [{"class": "Probe", "label": "c"}, )" +
              blink + R"(]}]})");
  // Running totals for a, c and the clone. In the first frame b's event starts all three, but the
  // pass has already gone by a and does not take in the clone, so only c pings. In the second
  // frame a and the clone catch up, and c stays at 1 because its event at 0 has passed.
  const std::vector<std::vector<std::size_t>> a_c_new_pings_per_frame = {{0, 1, 0}, {1, 1, 1}};
  for (const auto& want : a_c_new_pings_per_frame) {
    run_for(s, 1.0f / 16);
    EXPECT_EQ(test::entries("Ping:a").size(), want[0]);
    EXPECT_EQ(test::entries("Ping:c").size(), want[1]);
    EXPECT_EQ(test::entries("Ping:new").size(), want[2]);
  }
}

TEST_F(AnimationTest, PlayOnActivePlaysAtAttachAndOnEachActivation) {
  bare.load_json(R"({"objects": [
    {"name": "p", "components": [{"class": "Probe", "label": "p"},
      {"class": "AnimationPlayer", "play_on_active": "Blink", "clips": [
        {"name": "Blink", "length": 0.5, "events": [{"time": 0, "method": "Ping"}]}]}]},
    {"name": "holder", "active": false, "children": [{"name": "q", "components": [
      {"class": "Probe", "label": "q"},
      {"class": "AnimationPlayer", "play_on_active": "Blink", "clips": [
        {"name": "Blink", "length": 0.5, "events": [{"time": 0, "method": "Ping"}]}]}]}]}]})");
  // The holder is off, so q is inactive in the scene and does not play, although its own flag is
  // on.
  run_for(bare, 1.0f);
  EXPECT_EQ(test::entries("Ping:p").size(), 1u);
  EXPECT_TRUE(test::entries("Ping:q").empty());
  // The clip lasts half a second and is over within each one-second run, so two activations give
  // exactly two pings.
  for (int i = 0; i < 2; ++i) {
    bare.object("holder")->set_active(true);  // a parent switched on counts
    run_for(bare, 1.0f);
    bare.object("holder")->set_active(false);
  }
  EXPECT_EQ(test::entries("Ping:q").size(), 2u);
}

TEST_F(AnimationTest, ActiveColorAlphaAndScaleTracksWriteTheirTargets) {
  bare.load_json(R"({"objects": [{"id": "root", "name": "p", "components": [
    {"class": "AnimationPlayer", "play_on_active": "Show", "clips": [
      {"name": "Show", "length": 1, "tracks": [
        {"target": "icon", "property": "active", "interpolation": "linear",
         "keys": [[0, false], [0.5, true]]},
        {"target": "icon", "property": "color", "keys": [[0, 0, 0, 0, 0], [1, 1, 0.5, 1, 1]]},
        {"target": "text", "property": "alpha", "keys": [[0, 0], [1, 1]]},
        {"target": "root/icon", "property": "scale", "keys": [[0, 1, 1], [1, 3, 5]]}]}]}],
    "children": [
      {"name": "icon", "components": [{"class": "SpriteDisplay", "tint": "#FF000080"}]},
      {"name": "text", "components": [{"class": "TextLabel", "color": [0.2, 0.4, 0.6]}]}]}]})");
  GameObject& icon = *bare.object("icon");
  // References into the components, so the later checks read what the clip has written by then.
  const Color& tint = icon.get<SpriteDisplay>()->tint;
  const Color& text = bare.object("text")->get<TextLabel>()->color;
  run_for(bare, 0.25f);
  EXPECT_FALSE(icon.active_self());  // active always steps
  // A quarter of the way: green goes from 0 to 0.5 and is at 0.125, alpha goes from 0 to 1 and is
  // at 0.25. The authored red tint is overwritten.
  EXPECT_FLOAT_EQ(tint.g, 0.125f);
  EXPECT_FLOAT_EQ(tint.a, 0.25f);
  EXPECT_FLOAT_EQ(text.a, 0.25f);
  EXPECT_FLOAT_EQ(text.b, 0.6f);  // alpha leaves the colour
  // 1 + (5 - 1) * 0.25 = 2. The key has two numbers, so z keeps its 1.
  EXPECT_FLOAT_EQ(icon.transform().local_scale().y, 2);
  EXPECT_FLOAT_EQ(icon.transform().local_scale().z, 1);
  run_for(bare, 0.25f);
  // The time is now 0.5, exactly on the second key, which already applies.
  EXPECT_TRUE(icon.active_self());
}

// A clip can put a body somewhere at rest: position and velocity written in one step.
TEST_F(AnimationTest, AVelocityTrackWritesTheBody) {
  bare.load_json(R"({"objects": [{"name": "p", "components": [
    {"class": "AnimationPlayer", "play_on_active": "Place", "clips": [
      {"name": "Place", "length": 0, "tracks": [
        {"target": "ball", "property": "position", "interpolation": "step", "keys": [[0, 5, 2]]},
        {"target": "ball", "property": "velocity", "interpolation": "step", "keys": [[0, 0, 0]]}]}]}],
    "children": [{"name": "ball", "components": [
      {"class": "Body2D", "gravity_scale": 0}, {"class": "Collider", "shape": "circle"}]}]}]})");
  GameObject& ball = *bare.object("ball");
  // Gives the ball a speed the clip must cancel. Left alone, 3 units a second over a frame of 1/16
  // s would carry it about 0.19, far beyond the tolerance below.
  ball.get<Body2D>()->set_velocity({3, -4});
  bare.object("p")->set_active(false);
  // Switching the player off and on starts "Place" afresh, after the velocity was set. The clip
  // has length 0, so a single frame has to write both tracks.
  bare.object("p")->set_active(true);
  run_for(bare, 0.0625f);
  const Vec3 p = ball.transform().position();
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_EQ(ball.get<Body2D>()->velocity(), (Vec2{0, 0}));
}

TEST_F(AnimationTest, ClonesAnimateTheirOwnObjects) {
  bare.load_json(R"({"prefabs": {"Blast": {"components": [
      {"class": "AnimationPlayer", "clips": [{"name": "Grow", "length": 1, "tracks": [
        {"target": "ring", "property": "position", "keys": [[0, 0, 0], [1, 8, 0]]},
        {"target": "flash", "property": "active", "keys": [[0, 1], [1, 0]]}]}]}],
    "children": [{"id": "flash", "name": "flash"}, {"name": "ring"}]}}})");
  Scene& scene = bare.scene();
  const GameObject& blast = *scene.find_template("Blast");
  // Both clones come from one template and only a plays, so a target bound to the template or
  // shared between clones would show up in b or in blast.
  GameObject& a = scene.instantiate(blast, {0, 0, 0}, 0);
  GameObject& b = scene.instantiate(blast, {0, 0, 0}, 0);
  a.get<AnimationPlayer>()->play("Grow");
  run_for(bare, 1.0f);
  EXPECT_FLOAT_EQ(a.find_child("ring")->transform().local_position().x, 8);
  // Number keys work for active too: 1 is on and 0 is off.
  EXPECT_FALSE(a.find_child("flash")->active_self());
  EXPECT_FLOAT_EQ(b.find_child("ring")->transform().local_position().x, 0);
  EXPECT_TRUE(b.find_child("flash")->active_self());
  EXPECT_FLOAT_EQ(blast.find_child("ring")->transform().local_position().x, 0);
  EXPECT_TRUE(blast.find_child("flash")->active_self());
  // A destroyed clone's player leaves the frame with it.
  b.get<AnimationPlayer>()->play("Grow");
  scene.destroy(b);
  // There is no value to compare: the frame just has to run through with b's player gone while its
  // clip was still playing.
  run_for(bare, 0.25f);
}

// One faulty player and the text its error must contain. The first field also becomes the test's
// name, so it has to differ from row to row.
struct BadClip {
  const char* what;
  const char* player;  // the AnimationPlayer component's JSON
  const char* message;
};

class ClipErrorTest : public ::testing::TestWithParam<BadClip> {};

TEST_P(ClipErrorTest, StopsTheLoadNamingFileObjectAndClip) {
  test::BareScene bare{test::register_probe};
  // Puts the row's component next to a Probe on "p", with a child "c". A row can therefore name
  // the method Ping or the target "c" and have only its intended fault.
  const std::string json = std::string(R"({"objects": [{"name": "p", "components": [)") +
                           R"({"class": "Probe"}, )" + GetParam().player +
                           R"(], "children": [{"name": "c"}]}]})";
  try {
    bare.load_json(json, "clips.json");
    FAIL() << "loaded without an error";
  } catch (const LoadError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    // rfind with position 0 matches only at the start, so this checks that the message begins with
    // the file and object; the row's own text may stand anywhere.
    EXPECT_EQ(std::string(e.what()).rfind("clips.json: object 'p'", 0), 0u) << e.what();
  }
}

// Each row breaks one rule of a clip or of play_on_active. In the target row "c" exists and "d"
// does not, and the message gives the whole path; in the event row the time 2 lies beyond the
// length of 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ClipErrorTest,
    ::testing::Values(
        BadClip{"unknown event method",
                R"({"class": "AnimationPlayer", "clips": [{"name": "Fail", "length": 1,
                    "events": [{"time": 1, "method": "failedanimup"}]}]})",
                "field 'clips': clip 'Fail': no script on 'p' has a method 'failedanimup'"},
        BadClip{"event after the end",
                R"({"class": "AnimationPlayer", "clips": [{"name": "A", "length": 1,
                    "events": [{"time": 2, "method": "Ping"}]}]})",
                "clip 'A': the event 'Ping' at 2"},
        BadClip{"unknown target",
                R"({"class": "AnimationPlayer", "clips": [{"name": "A", "tracks": [
                    {"target": "c/d", "property": "active", "keys": [[0, 1]]}]}]})",
                "clip 'A': no target 'c/d'"},
        BadClip{"colour without a display",
                R"({"class": "AnimationPlayer", "clips": [{"name": "A", "tracks": [
                    {"target": "c", "property": "alpha", "keys": [[0, 1]]}]}]})",
                "clip 'A': 'p/c' has no SpriteDisplay or TextLabel"},
        BadClip{"wrong key size",
                R"({"class": "AnimationPlayer", "clips": [{"name": "A", "tracks": [
                    {"property": "position", "keys": [[0, 1]]}]}]})",
                "clip 'A': a key is [time, 2 or 3 numbers]"},
        BadClip{"keys out of order",
                R"({"class": "AnimationPlayer", "clips": [{"name": "A", "tracks": [
                    {"property": "rotation", "keys": [[1, 1], [0, 2]]}]}]})",
                "clip 'A': keys must come in time order"},
        BadClip{"unknown property",
                R"({"class": "AnimationPlayer", "clips": [{"name": "A", "tracks": [
                    {"property": "size", "keys": [[0, 1]]}]}]})",
                "clip 'A': unknown property 'size'"},
        BadClip{"clip twice",
                R"({"class": "AnimationPlayer", "clips": [{"name": "A"}, {"name": "A"}]})",
                "clip 'A' defined twice"},
        BadClip{"play on active names no clip",
                R"({"class": "AnimationPlayer", "play_on_active": "B", "clips": [{"name": "A"}]})",
                "field 'play_on_active': no clip named 'B'"}),
    [](const auto& param_info) { return test::test_name(param_info.param.what); });

}  // namespace
}  // namespace kb
