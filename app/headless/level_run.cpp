#include "app/headless/level_run.hpp"

#include <cstdio>
#include <ostream>

#include "app/headless/fields.hpp"
#include "app/headless/message.hpp"
#include "game/progress/save_keys.hpp"
#include "platform/animation/animation.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

constexpr float kStep = 1.0f / 60.0f;

float seconds(int steps) {
  return static_cast<float>(steps) * kStep;
}

// After the replay ends the game runs on with no input, long enough for a finale.
constexpr int kRunOnSteps = 30 * 60;
// After a clear, the longest the game is given to record it.
constexpr int kRecordSteps = 2 * 60;

// The player of the level's completion clip: its LevelComplate's, or the level-20 finale's.
// The clip starting is the clear. (The lock that the clear opens says nothing when the stored
// progress had opened it already.)
AnimationPlayer* completion_player(GameObject& level) {
  Component* c = find_component(level, "LevelComplate");
  const char* field = "anim";
  if (!c) {
    c = find_component(level, "Level20TuzakAnim");
    field = "Lc";
  }
  return c ? dynamic_cast<AnimationPlayer*>(component_field(*c, field)) : nullptr;
}

bool cleared(const AnimationPlayer& player) {
  return player.is_playing() && player.playing() == "LevelComplateAnim";
}

// Opens level n by raising the stored progress to it; progress past it stays as it is.
void open_level(Store& store, int level) {
  if (level >= 2 && store.read_int(kSaveData) < level) store.write_int(kSaveData, level);
}

// The game records a clear on its next frame (SaveSystem sees the opened lock) and the store
// commits it at the end of that frame: the run goes on until the stored progress shows it.
void record_clear(Session& session, int level) {
  const Store& store = session.scene().service<Store>();
  session.frame(kStep);
  for (int i = 1;
       i < kRecordSteps && level < session.levels().count && store.read_int(kSaveData) <= level;
       ++i)
    session.frame(kStep);
}

void press(Session& session, const std::string& name) {
  GameObject* o = session.scene().find_with_name(name);
  if (Button* b = o ? o->get<Button>() : nullptr) session.player_input().fire(*b);
}

std::string outcome_text(const LevelRunResult& r) {
  switch (r.outcome) {
    case LevelRunResult::Outcome::Complete: {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
      return std::string("complete in ") + seconds + " s";
    }
    case LevelRunResult::Outcome::Failed:
      return "failed";
    case LevelRunResult::Outcome::NotComplete:
      break;
  }
  return "not complete";
}

}  // namespace

void play_step(Session& session, const InputFrame& in) {
  session.player_input().set_axes(in.horizontal, in.vertical);
  for (const std::string& p : in.presses) press(session, p);
  session.frame(kStep);
}

bool enter_level(Session& session, int level) {
  Scene& scene = session.scene();
  open_level(scene.service<Store>(), level);
  session.frame(kStep);
  return session.object("level" + std::to_string(level)) &&
         session.player_input().call("Level" + std::to_string(level));
}

bool enter_level_now(Session& session, int level) {
  if (!enter_level(session, level)) return false;
  GameObject* level_object = session.object("level" + std::to_string(level));
  for (int i = 0; i < 5 * 60 && !level_object->active_self(); ++i) session.frame(kStep);
  return true;
}

int level_being_played(const Session& session) {
  for (int n = 1; n <= session.levels().count; ++n)
    if (const GameObject* o = session.object("level" + std::to_string(n)); o && o->active_self())
      return n;
  return 0;
}

LevelRunResult run_level(Session& session, int level, const InputSource& input, int max_steps) {
  Scene& scene = session.scene();
  GameObject* ball = scene.find_with_tag("Ball");
  if (!ball || !enter_level_now(session, level)) return {};
  GameObject* level_object = session.object("level" + std::to_string(level));
  const AnimationPlayer* completion = completion_player(*level_object);
  if (!completion) return {};
  for (int step = 0; step < max_steps; ++step) {
    play_step(session, input(step));
    if (!ball->active_self()) return {LevelRunResult::Outcome::Failed, seconds(step + 1)};
    if (cleared(*completion)) {
      record_clear(session, level);
      return {LevelRunResult::Outcome::Complete, seconds(step + 1)};
    }
  }
  return {LevelRunResult::Outcome::NotComplete, seconds(max_steps)};
}

LevelRunResult run_level(Session& session, int level, const Replay& replay) {
  return run_level(
      session, level, [&replay](int step) { return replay.at(step); },
      replay.length() + kRunOnSteps);
}

int run_level_command(const LevelRunOptions& options, std::ostream& out, std::ostream& err) {
  SessionOptions session_options;
  session_options.save_dir = options.save_dir;
  Session session(session_options);
  Replay replay;
  try {
    session.load(options.scene);
    replay = Replay::load(options.replay);
  } catch (const std::exception& e) {
    message(err) << e.what() << "\n";
    return 2;
  }
  if (!session.object("level" + std::to_string(options.level))) {
    message(err) << options.scene.string() << ": no level " << options.level << " in this scene\n";
    return 2;
  }
  if (!options.recording.begin(session, err)) return 1;
  const int max_steps =
      options.stop_at > 0 ? static_cast<int>(options.stop_at * 60) : replay.length() + kRunOnSteps;
  const LevelRunResult r = run_level(
      session, options.level, [&replay](int step) { return replay.at(step); }, max_steps);
  if (options.finish)
    if (const int code = options.finish(session)) return code;
  out << "level " << options.level << ": " << outcome_text(r) << "\n";
  if (!options.recording.end(session, out, err)) return 1;
  return r.outcome == LevelRunResult::Outcome::Complete ? 0 : 1;
}

}  // namespace kb
