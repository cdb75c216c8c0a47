/*
 * Runs a scene for a given number of frames without a window and prints a summary.
 */
#include "app/headless.hpp"

#include <ostream>

#include "app/session.hpp"

namespace kb {

int run_headless(const HeadlessOptions& options, std::ostream& out, std::ostream& err) {
  SessionOptions session_options;
  session_options.save_dir = options.save_dir;
  Session session(session_options);
  try {
    session.load(options.scene);
  } catch (const LoadError& e) {
    // Exceptions of other types pass on to the caller.
    err << "knockball: " << e.what() << "\n";
    return 2;
  }
  // The step is given, not measured: 600 frames of 1/60 s ask for 10 s.
  session.run(options.frames, options.frame_time);
  std::size_t active = 0;
  for (const auto& o : session.scene().objects())
    if (o->active_in_scene()) ++active;
  out << "frames " << options.frames << ", game time " << session.scene().time().game
      << " s, objects " << session.scene().objects().size() << " (" << active << " active)\n";
  // The session still exists while finish runs.
  return options.finish ? options.finish(session) : 0;
}

}  // namespace kb
