// The desktop game's start and speed, as scripts/bench-page prints them: the cold start of
// `knockball --headless --frames 1` (wall time and peak memory of the whole process, the median
// of 11 runs) and how much faster than real time a headless replay of level 17 plays (the
// median of 5). Prints `NAME value unit` lines.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double ms = 0;
  double peak_mb = 0;
  std::string out;
};

// Runs the program with these arguments to its end; its output is kept.
Run run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("no pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot run " + args[0]);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  Run r;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    r.out.append(buffer, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  r.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  r.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(args[0] + " failed: " + r.out);
  return r;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<double> ms, peak;
  for (int i = 0; i < 11; ++i) {
    const Run r = run({KB_KNOCKBALL, "--headless", "--frames", "1"});
    ms.push_back(r.ms);
    peak.push_back(r.peak_mb);
  }
  std::printf("desktop_cold_start %.1f ms\n", median(ms));
  std::printf("desktop_cold_start_peak_rss %.1f MB\n", median(peak));
  const std::string replay = std::string(KB_SOURCE_DIR) + "/content/replays/level17.replay";
  const std::string complete = "level 17: complete in ";
  std::vector<double> speed;
  for (int i = 0; i < 5; ++i) {
    const Run r = run({KB_KNOCKBALL, "--headless", "--level", "17", "--replay", replay});
    char* end = nullptr;
    const double seconds =
        r.out.rfind(complete, 0) == 0 ? std::strtod(r.out.c_str() + complete.size(), &end) : 0;
    if (!(seconds > 0)) throw std::runtime_error("level 17's replay did not complete: " + r.out);
    speed.push_back(seconds * 1000 / r.ms);
  }
  std::printf("desktop_replay_level17 %.0f x_real_time\n", median(speed));
}
