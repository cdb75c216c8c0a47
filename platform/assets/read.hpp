// What a component's own JSON reader gets from the loader.
#pragma once

#include <functional>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/math.hpp"

// What a component's own JSON reader needs of the loader: values, references and errors in the
// terms of the file being loaded. Only the JSON forward declarations, so that every room with
// content of its own can read it without knowing the loader.

namespace kb {

class Scene;
class GameObject;

// A content file that cannot be loaded. The message names the file, the object and the field.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a component's own JSON reader gets: reference resolution and error reporting in the
// terms of the file being loaded.
class LoadContext {
 public:
  LoadContext(Scene& scene, std::string file) : scene_(scene), file_(std::move(file)) {}

  Scene& scene() const { return scene_; }
  const std::string& file() const { return file_; }

  // A reference: "id", "id/child/child" (names below the object with that id), or
  // "prefab:Name" for a template. null gives nullptr.
  GameObject* resolve(const nlohmann::json& ref, const std::string& field) const;
  // The same, where one step of the path may be "*": every child there, in order, that has the
  // rest of the path ("level1/turrets/*/Gun": the guns of a level's turrets, in map order). A
  // "*" anywhere else is refused.
  std::vector<GameObject*> resolve_all(const nlohmann::json& ref, const std::string& field) const;

  // The object below `from` at a '/'-separated path of child names; a missing child fails.
  GameObject& descend(GameObject& from, const std::string& path, const std::string& field) const;

  [[noreturn]] void fail(const std::string& field, const std::string& message) const;

  // The object whose components are being read, for messages and relative lookups.
  void set_current(GameObject* object) { current_ = object; }
  GameObject* current() const { return current_; }

  void add_id(const std::string& id, GameObject& object);
  GameObject* by_id(const std::string& id) const;

  std::function<GameObject*(const std::string&)> find_prefab;
  // Ids not found here are looked up in the file that included this one (a level's map).
  const LoadContext* parent = nullptr;

 private:
  Scene& scene_;
  std::string file_;
  GameObject* current_ = nullptr;
  std::unordered_map<std::string, GameObject*> ids_;
};

// Reads numbers, vectors and references out of JSON with messages in the loader's terms. A
// number (each one of a vector) outside `range` is refused with the range in the message.
float json_float(const nlohmann::json& j, const LoadContext& ctx, const std::string& field,
                 Range range = {});
int json_int(const nlohmann::json& j, const LoadContext& ctx, const std::string& field,
             Range range = {});
bool json_bool(const nlohmann::json& j, const LoadContext& ctx, const std::string& field);
std::string json_string(const nlohmann::json& j, const LoadContext& ctx, const std::string& field);
Vec3 json_vec3(const nlohmann::json& j, const LoadContext& ctx, const std::string& field,
               Range range = {});
Vec2 json_vec2(const nlohmann::json& j, const LoadContext& ctx, const std::string& field,
               Range range = {});
// A colour: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
Color json_color(const nlohmann::json& j, const LoadContext& ctx, const std::string& field);

}  // namespace kb
