// How long a live reload takes, from a map saved to the level restarted on it: a game plays
// level 3 of a copy of the content at 60 frames a second, as the window does, and its map is
// saved again and again with the first turret moved. Prints the median and the longest time
// over the saves, and what of it the load and the level's entry took.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "app/headless/level_run.hpp"
#include "app/headless/live_reload.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The map saved as Tiled saves it: a new file renamed over the old one.
void save_moved(const fs::path& map, int save) {
  nlohmann::json doc = nlohmann::json::parse(std::ifstream(map));
  for (auto& layer : doc["layers"])
    if (layer["name"] == "turrets") layer["objects"][0]["x"] = 800 + 32 * (save % 4);
  const fs::path temp = map.string() + ".saving";
  std::ofstream(temp) << doc.dump(1);
  fs::rename(temp, map);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "kb-reload-bench";
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(fs::path(KB_SOURCE_DIR) / "content", dir / "content", fs::copy_options::recursive);
  const fs::path scene = dir / "content" / "scene.json";
  auto game = std::make_unique<kb::Session>();
  game->load(scene);
  kb::enter_level_now(*game, 3);
  kb::LiveReload reload(scene, {});
  constexpr int kSaves = 15;
  constexpr auto kFrame = std::chrono::microseconds(16'667);
  std::vector<double> total, load, entry;
  for (int save = 0; save < kSaves; ++save) {
    // Saves fall at any moment of the watcher's interval.
    std::this_thread::sleep_for(std::chrono::milliseconds(37 * save % 100));
    save_moved(dir / "content" / "levels" / "level03.tmj", save);
    const Clock::time_point saved = Clock::now();
    for (Clock::time_point next = saved;; next += kFrame) {
      if (auto reloaded = reload.poll(*game)) {
        const Clock::time_point done = Clock::now();
        total.push_back(ms(done - saved));
        // Load and entry again, apart, for their share.
        const Clock::time_point a = Clock::now();
        kb::Session again;
        again.load(scene);
        const Clock::time_point b = Clock::now();
        kb::enter_level_now(again, 3);
        load.push_back(ms(b - a));
        entry.push_back(ms(Clock::now() - b));
        game = std::move(reloaded);
        break;
      }
      game->frame(1.0f / 60);
      std::this_thread::sleep_until(next + kFrame);
    }
  }
  std::printf(
      "live reload, %d saves of level 3's map: save to level restarted median %.0f ms, longest "
      "%.0f ms (files looked at every 100 ms; a load takes %.0f ms, the level's entry %.0f ms)\n",
      kSaves, median(total), *std::max_element(total.begin(), total.end()), median(load),
      median(entry));
  fs::remove_all(dir);
}
