// platform/assets: the scene, prefab and Tiled map loaders.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/assets/read.hpp"
#include "platform/scene/scene.hpp"
#include "platform/script/reflect.hpp"

namespace kb {

// Turns a file of another format (a Tiled map) into object specs, children of the object that
// names it under "map".
using MapReader = std::function<nlohmann::json(const std::filesystem::path& file)>;

// Told of every map as it is read: the object that names it and the file, named as the load's
// messages name it (tools that point an author into a map, a watcher that reloads it).
using MapListener = std::function<void(const GameObject& owner, const std::filesystem::path& file)>;

// How a component whose content is more than its fields (a collider's shape, clips, a button's
// targets) reads the rest of its JSON, after every object of the file exists; `keys` are the
// keys it reads, which the loader does not call unknown. Apart from the classes' reflection, so
// that a program that builds its scenes from the compact form links no JSON.
struct JsonReader {
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
  std::vector<std::string> keys;
};

class JsonReaders {
 public:
  template <class T>
  JsonReaders& add(void (*read)(T&, const nlohmann::json&, LoadContext&),
                   std::vector<std::string> keys) {
    readers_[typeid(T)] = {[read](Component& c, const nlohmann::json& j, LoadContext& ctx) {
                             read(static_cast<T&>(c), j, ctx);
                           },
                           std::move(keys)};
    return *this;
  }
  // The reader of a class, or null for a class that its fields describe.
  const JsonReader* find(std::type_index type) const;

 private:
  std::unordered_map<std::type_index, JsonReader> readers_;
};

struct LoadOptions {
  MapReader map_reader;
  MapListener on_map;
  // The readers of the classes that read more than their fields (engine_json_readers(),
  // platform/classes, and those of the program's own classes).
  JsonReaders readers;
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
