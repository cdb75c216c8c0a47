// Prints what the game's physics and script layer costs over raw Box2D in the projectile room.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/room.hpp"

namespace {

using kb::bench::Result;

constexpr int kRuns = 5;

// The median of the runs by time; every run of one kind reports the same contacts.
Result median_of_runs(Result (*run)(int), int bullets, bool& same_counts) {
  std::vector<Result> results;
  for (int i = 0; i < kRuns; ++i) results.push_back(run(bullets));
  for (const Result& r : results) same_counts = same_counts && r.counts == results[0].counts;
  std::sort(results.begin(), results.end(),
            [](const Result& a, const Result& b) { return a.ms_per_frame < b.ms_per_frame; });
  return results[kRuns / 2];
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {100, 1000, 5000};
  if (argc > 1) sizes.assign(1, std::atoi(argv[1]));
  std::printf("projectile room, %d frames, median of %d runs\n\n", kb::bench::kFrames, kRuns);
  std::printf("%6s | %12s %12s | %12s %12s | %6s | %18s %18s\n", "N", "raw ms/frame",
              "game ms/frame", "raw us/b/f", "game us/b/f", "ratio", "raw wall/ball",
              "game wall/ball");
  bool all_agree = true;
  for (int n : sizes) {
    bool same = true;
    const Result raw = median_of_runs(kb::bench::run_raw, n, same);
    const Result game = median_of_runs(kb::bench::run_scene, n, same);
    same = same && raw.counts == game.counts;
    all_agree = all_agree && same;
    const double per_bullet = 1000.0 / n;
    std::printf("%6d | %12.3f %12.3f | %12.3f %12.3f | %5.2fx | %9llu/%-8llu %9llu/%-8llu%s\n", n,
                raw.ms_per_frame, game.ms_per_frame, raw.ms_per_frame * per_bullet,
                game.ms_per_frame * per_bullet, game.ms_per_frame / raw.ms_per_frame,
                static_cast<unsigned long long>(raw.counts.wall),
                static_cast<unsigned long long>(raw.counts.ball),
                static_cast<unsigned long long>(game.counts.wall),
                static_cast<unsigned long long>(game.counts.ball), same ? "" : "  DIFFER");
  }
  if (!all_agree) std::printf("\nthe two runs did not do the same work: contact counts differ\n");
  return all_agree ? 0 : 1;
}
