/*
 * Reads the "levels" part of a scene's JSON, first as a plan of how many levels there are and
 * where the second season starts, then as one template placement for each level. Both go through
 * levels_of, which checks the part's shape before anything is taken from it.
 */
#include "platform/assets/levels.hpp"

#include "platform/assets/json_text.hpp"

namespace kb {

using nlohmann::json;

namespace {

constexpr Range kLevelNumbers{1, kMaxLevels};

// The caller must know that "levels" is there, since looking up a missing key in a const value is
// undefined. The result refers into the scene, which has to outlive it.
const json& levels_of(const json& scene, const LoadContext& ctx) {
  const json& levels = scene["levels"];
  if (!levels.is_object()) ctx.fail("levels", "expected an object with the level list");
  for (const auto& [key, value] : levels.items())
    if (key != "template" && key != "second_season" && key != "last" && key != "list")
      ctx.fail("levels", "unknown key '" + excerpt(key) + "'");
  if (!levels.contains("list") || !levels["list"].is_array() || levels["list"].empty())
    ctx.fail("levels", "expected a \"list\" of levels");
  if (levels["list"].size() > static_cast<std::size_t>(kMaxLevels))
    ctx.fail("levels", "more than " + std::to_string(kMaxLevels) + " levels");
  int n = 0;
  for (const json& entry : levels["list"]) {
    ++n;
    if (!entry.is_object() || !entry.contains("n"))
      ctx.fail("levels", "entry " + std::to_string(n) + " needs its number, \"n\"");
    // A number must match its position: a list numbered 1, 2, 4 is refused at entry 3.
    if (json_int(entry["n"], ctx, "levels", kLevelNumbers) != n)
      ctx.fail("levels", "entry " + std::to_string(n) + " has the number " +
                             excerpt_json(entry["n"]) + ": the list goes 1, 2, 3, ...");
  }
  if (levels.contains("last") && !levels["last"].is_object())
    ctx.fail("levels", "\"last\" must be an object of parameters");
  return levels;
}

}  // namespace

LevelPlan level_plan(const json& scene, const LoadContext& ctx) {
  // A scene without levels is no error and gives the default plan.
  if (!scene.is_object() || !scene.contains("levels")) return {};
  const json& levels = levels_of(scene, ctx);
  LevelPlan plan;
  plan.count = static_cast<int>(levels["list"].size());
  // The first level cannot open the second season: a list of 10 allows 2 to 10.
  if (levels.contains("second_season"))
    plan.second_season = json_int(levels["second_season"], ctx, "second_season",
                                  {2, static_cast<double>(plan.count)});
  return plan;
}

// Returns the placements in level order, or an empty list for a scene without levels.
std::vector<json> level_placements(const json& scene, const LoadContext& ctx) {
  if (!scene.is_object() || !scene.contains("levels")) return {};
  const json& levels = levels_of(scene, ctx);
  const LevelPlan plan = level_plan(scene, ctx);
  const std::string name = json_string(levels.value("template", json()), ctx, "template");
  std::vector<json> out;
  for (int n = 1; n <= plan.count; ++n) {
    // Later values win: these defaults, then "last" for the final level, then the entry's own
    // keys, its "n" among them. In a list of 3, level 3 has a next of 4 unless "last" or its entry
    // gives another.
    json with = {{"next", n + 1}, {"season", plan.in_second_season(n) ? 2 : 1}};
    if (n == plan.count && levels.contains("last")) with.update(levels["last"]);
    with.update(levels["list"][static_cast<std::size_t>(n - 1)]);
    out.push_back({{"template", name}, {"with", with}});
  }
  return out;
}

}  // namespace kb
