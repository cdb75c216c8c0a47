// Prints what the game's physics and script layer costs over raw Box2D in the projectile room.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/room.hpp"

namespace {

using kb::bench::Counts;
using kb::bench::Result;

constexpr int kRuns = 5;

struct Row {
  double raw_ms;
  double game_ms;
  double ratio;
  Counts raw_counts;
  Counts game_counts;
  // True when every run of both kinds gave the counts of the first raw run; the two Counts above
  // come from the first pair and then stand for all runs.
  bool same_work;
};

// Sorts its own copy and takes the middle: index 2 of 5 runs. Needs at least one value; an even
// count would give the upper of the middle two.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Runs alternate between the two kinds, so that a busy machine slows both alike. Every run
// must report the same contacts.
Row measure(int bullets) {
  std::vector<Result> raw, game;
  for (int i = 0; i < kRuns; ++i) {
    raw.push_back(kb::bench::run_raw(bullets));
    game.push_back(kb::bench::run_scene(bullets));
  }
  bool same = true;
  std::vector<double> raw_ms, game_ms, ratios;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    same = same && raw[i].counts == raw[0].counts && game[i].counts == raw[0].counts;
    raw_ms.push_back(raw[i].ms_per_frame);
    game_ms.push_back(game[i].ms_per_frame);
    // Each ratio pairs two neighbouring runs, so the median ratio need not be the ratio of the
    // medians: raw 1, 2, 4 against game 3, 2, 8 gives ratios 3, 1, 2 with median 2, while the
    // medians 2 and 3 divide to 1.5.
    ratios.push_back(game[i].ms_per_frame / raw[i].ms_per_frame);
  }
  return {median(raw_ms), median(game_ms), median(ratios), raw[0].counts, game[0].counts, same};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes = {100, 1000, 5000};
  if (argc > 1) sizes.assign(1, std::atoi(argv[1]));
  std::printf("projectile room, %d frames; medians of %d runs (ratio: of paired runs)\n\n",
              kb::bench::kFrames, kRuns);
  std::printf("%6s | %9s %9s | %9s %9s | %6s | %15s %15s\n", "N", "raw ms/f", "game ms/f",
              "raw us/bf", "game us/bf", "ratio", "raw wall/ball", "game wall/ball");
  bool all_agree = true;
  for (int n : sizes) {
    const Row row = measure(n);
    all_agree = all_agree && row.same_work;
    // Turns milliseconds a frame into microseconds per bullet and frame: at 5000 bullets the
    // factor is 0.2, so 4 ms become 0.8 us.
    const double per_bullet = 1000.0 / n;
    std::printf("%6d | %9.3f %9.3f | %9.3f %10.3f | %5.2fx | %7llu/%-7llu %7llu/%-7llu%s\n", n,
                row.raw_ms, row.game_ms, row.raw_ms * per_bullet, row.game_ms * per_bullet,
                row.ratio, static_cast<unsigned long long>(row.raw_counts.wall),
                static_cast<unsigned long long>(row.raw_counts.ball),
                static_cast<unsigned long long>(row.game_counts.wall),
                static_cast<unsigned long long>(row.game_counts.ball),
                row.same_work ? "" : "  DIFFER");
  }
  if (!all_agree) std::printf("\nthe two runs did not do the same work: contact counts differ\n");
  return all_agree ? 0 : 1;
}
