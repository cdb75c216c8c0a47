// A Tiled map named by a level object of a sound scene with the game's prefabs: every fault
// found is the map's and its message names the map file. What loads runs.
#include "fuzz/scene_load.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = kb::fuzz::scratch_file("level.tmj", kb::fuzz::text_of(data, size));
  const nlohmann::json ball = {{"id", "ball"},
                               {"name", "Ball"},
                               {"tag", "Ball"},
                               {"components",
                                {{{"class", "Body2D"}, {"type", "dynamic"}},
                                 {{"class", "Collider"}, {"shape", "circle"}, {"radius", 0.5}}}}};
  const nlohmann::json scene = {
      {"prefab_files", {(kb::fuzz::content_dir() / "prefabs.json").string()}},
      {"objects", {ball, {{"name", "level1"}, {"map", file.string()}}}}};
  kb::Session session;
  if (!kb::fuzz::loads_or_blames(session, scene, file)) return 0;
  session.run(30);
  return 0;
}
