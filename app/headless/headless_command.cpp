/*
 * Fills the gaps in a parsed command and hands it to the runner for its kind, whose exit code it
 * returns. complete_command has to come first, because run_headless_command takes the scene and
 * save folder as it finds them.
 */
#include "app/headless/headless_command.hpp"

#include <cstdlib>
#include <ostream>

#include "app/headless/content_check.hpp"
#include "app/headless/level_run.hpp"
#include "app/headless/message.hpp"
#include "app/headless/paths.hpp"

namespace kb {

void complete_command(Command& c) {
  const char* env_save_dir = std::getenv("KNOCKBALL_SAVE_DIR");
  HeadlessOptions& options = c.headless;
  // The command line wins over the environment, and a variable set to nothing counts as unset.
  if (options.save_dir.empty() && env_save_dir && *env_save_dir) options.save_dir = env_save_dir;
  if (options.scene.empty()) options.scene = find_game_scene();
}

int run_headless_command(const Command& c, const std::function<int(Session&)>& finish,
                         std::ostream& out, std::ostream& err) {
  const HeadlessOptions& options = c.headless;
  if (c.kind == Command::Kind::CheckContent) return check_content_command(options.scene, out, err);
  if (options.scene.empty()) {
    message(err) << "no scene found; give one with --scene FILE\n";
    return 2;
  }
  const RunRecording recording{c.record_session, c.state_hash};
  if (c.kind == Command::Kind::PlaySession)
    return play_session_command(options.scene, c.play_session, recording, finish, out, err);
  // The options are filled by position, so this list must follow the order of LevelRunOptions'
  // fields; swapping `replay` and `save_dir`, both paths, would still compile.
  if (c.kind == Command::Kind::Level)
    return run_level_command(
        {options.scene, c.level, c.replay, options.save_dir, c.stop_at, finish, recording}, out,
        err);
  HeadlessOptions run = options;
  run.recording = recording;
  run.finish = finish;
  return run_headless(run, out, err);
}

}  // namespace kb
