// A prefab file named by a scene that is itself sound: every fault found is the prefab file's
// and its message names that file. What loads is instantiated, every prefab once, and run.
#include "fuzz/scene_load.hpp"
#include "platform/assets/json_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto file = kb::fuzz::scratch_file("prefabs.json", kb::fuzz::text_of(data, size));
  const nlohmann::json scene = {{"prefab_files", {file.string()}},
                                {"objects", {{{"id", "ball"}, {"name", "Ball"}, {"tag", "Ball"}}}}};
  kb::Session session;
  if (!kb::fuzz::loads_or_blames(session, scene, file)) return 0;
  kb::Scene& s = session.scene();
  const nlohmann::json doc = kb::read_json_file(file, "prefab");
  for (const auto& [name, spec] : doc["prefabs"].items())
    if (const kb::GameObject* prefab = s.find_template(name)) s.instantiate(*prefab, {0, 0, 0}, 0);
  session.run(30);
  return 0;
}
