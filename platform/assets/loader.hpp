// platform/assets: the scene, prefab and Tiled map loaders.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/assets/read.hpp"
#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

// Turns a file of another format (a Tiled map) into object specs, children of the object that
// names it under "map".
using MapReader = std::function<nlohmann::json(const std::filesystem::path& file)>;

struct LoadOptions {
  MapReader map_reader;
};

// Loads a scene file (and the prefab files it names) into the scene: two passes, every
// object first, then fields and references. The objects become live at the end.
void load_scene(Scene& scene, const std::filesystem::path& file, const LoadOptions& options = {});
void load_scene_json(Scene& scene, const nlohmann::json& doc, const std::string& file_name,
                     const std::filesystem::path& base_dir, const LoadOptions& options = {});

// Sets one reflected field from JSON.
void set_field(Component& component, const FieldInfo& field, const nlohmann::json& value,
               const LoadContext& ctx);

}  // namespace kb
