/*
 * Plays one level with input given step by step and tells whether it was cleared, failed or
 * neither. A run opens the level, waits for it to become active, then feeds one input frame per
 * fixed step until the ball or the level's lock goes inactive. The command around it loads the
 * scene and the replay and turns the outcome into an exit code: 0 for complete, 1 for failed or
 * not complete, 2 when loading throws.
 */
#include "app/level_run.hpp"

#include <cstdio>
#include <ostream>

#include "app/fields.hpp"
#include "game/progress/save_keys.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

constexpr float kStep = 1.0f / 60.0f;
// After the replay ends the game runs on with no input, long enough for a finale.
constexpr int kRunOnSteps = 30 * 60;

// What opens when the level is cleared: the following level's lock (or, after level 20,
// the lock over the second season).
GameObject* completion_lock(GameObject& level) {
  if (Component* c = find_component(level, "LevelComplate")) return object_field(*c, "locked");
  if (Component* c = find_component(level, "Level20TuzakAnim"))
    return object_field(*c, "Season2Lock");
  return nullptr;
}

void press(Scene& scene, const std::string& name) {
  GameObject* o = scene.find_with_name(name);
  // A name that matches no object, or one without a button, is passed over.
  if (Button* b = o ? o->get<Button>() : nullptr) b->press();
}

}  // namespace

// Axes and presses go in before the frame, so that the frame runs on them.
void play_step(Session& session, const InputFrame& in) {
  session.input().set_axis("Horizontal", in.horizontal);
  session.input().set_axis("Vertical", in.vertical);
  for (const std::string& p : in.presses) press(session.scene(), p);
  session.frame(kStep);
}

LevelRunResult run_level(Session& session, int level, const InputSource& input, int max_steps) {
  Scene& scene = session.scene();
  if (level >= 2) scene.service<Store>().write_int(kSaveData, level);
  session.frame(kStep);
  GameObject* level_object = session.object("level" + std::to_string(level));
  GameObject* ball = scene.find_with_tag("Ball");
  if (!level_object || !ball || !call_on_scene(scene, "Level" + std::to_string(level))) return {};
  // Waits at most 300 steps, or 5 seconds. These do not count: step 0 of the input is the first
  // one after the wait.
  for (int i = 0; i < 5 * 60 && !level_object->active_self(); ++i) session.frame(kStep);
  GameObject* lock = completion_lock(*level_object);
  if (!lock) return {};
  for (int step = 0; step < max_steps; ++step) {
    play_step(session, input(step));
    // The ball is looked at first, so a step that loses the ball and opens the lock counts as
    // failed. Step 89 is the 90th played, which gives 1.5 s.
    if (!ball->active_self()) return {LevelRunResult::Outcome::Failed, (step + 1) * kStep};
    if (!lock->active_self()) return {LevelRunResult::Outcome::Complete, (step + 1) * kStep};
  }
  return {LevelRunResult::Outcome::NotComplete, max_steps * kStep};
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
    err << "knockball: " << e.what() << "\n";
    return 2;
  }
  // The stop time is in seconds and is cut to whole steps: 2.5 gives 150.
  const int max_steps =
      options.stop_at > 0 ? static_cast<int>(options.stop_at * 60) : replay.length() + kRunOnSteps;
  const LevelRunResult r = run_level(
      session, options.level, [&replay](int step) { return replay.at(step); }, max_steps);
  if (options.finish)
    if (const int code = options.finish(session)) return code;
  out << "level " << options.level << ": ";
  switch (r.outcome) {
    case LevelRunResult::Outcome::Complete: {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%.1f", r.seconds);
      out << "complete in " << seconds << " s\n";
      return 0;
    }
    case LevelRunResult::Outcome::Failed:
      out << "failed\n";
      return 1;
    case LevelRunResult::Outcome::NotComplete:
      out << "not complete\n";
      return 1;
  }
  return 1;
}

}  // namespace kb
