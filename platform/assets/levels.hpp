// The level plan: how many levels the content has and where its second season begins.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/assets/read.hpp"

namespace kb {

// The most levels a scene's list may hold.
inline constexpr int kMaxLevels = 999;

// How many levels the content has and where its second season begins. The scene's "levels"
// list is the one place that says so; everything that counts levels asks this.
struct LevelPlan {
  int count = 0;
  int second_season = 0;  // the number of the first level of the second season; 0: none

  bool in_second_season(int level) const { return second_season > 0 && level >= second_season; }
  bool operator==(const LevelPlan&) const = default;
};

// The scene file's "levels":
//   {"template": "Level", "second_season": 21, "last": {...}, "list": [{"n": 1, ...}, ...]}
// Entry n of the list places the template with the entry's parameters, and with "next"
// (n + 1) and "season" (1 or 2) beside them; the last entry also takes the parameters of
// "last" (what the last level does differently) unless it gives its own. The levels follow
// the scene's other objects, in their order. A scene without "levels" has none.
LevelPlan level_plan(const nlohmann::json& scene, const LoadContext& ctx);
std::vector<nlohmann::json> level_placements(const nlohmann::json& scene, const LoadContext& ctx);

}  // namespace kb
