// Writes the Tiled project of a content folder from the game itself: every prefab of the
// content as an object type, with the fields a map may set on it (the game's script fields,
// the sprite) under the names the map loader reads, their types and the values the prefab
// gives them; and an object template per turret kind and trap. An author then picks a class
// from Tiled's list and sees every field with the value the game uses when it is left alone.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/headless/command_line.hpp"
#include "app/headless/paths.hpp"
#include "app/headless/session.hpp"
#include "game/registry.hpp"
#include "platform/assets/json_text.hpp"

namespace kb {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The prefabs an author places from a template, with the shape Tiled gives the new object.
struct TemplateShape {
  const char* prefab;
  bool point;
  float width, height, rotation;
};
constexpr TemplateShape kTemplates[] = {
    {"Turret", true, 0, 0, -160},       {"Turret4", true, 0, 0, -160},
    {"AimTurret", true, 0, 0, -160},    {"RocketTurret", true, 0, 0, -160},
    {"FreezeTurret", true, 0, 0, -160}, {"Trap", false, 48, 16, 0},
};

std::string xml_escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

struct Property {
  std::string name, type, value;
};

// One reflected field as a Tiled property, or nothing for a field a map does not set (a
// reference inside the prefab, a vector, a list).
bool as_property(Component& c, const FieldInfo& f, const std::string& prefix, Property& out) {
  void* at = f.address(c);
  out.name = prefix + f.name;
  switch (f.kind) {
    case FieldKind::Float:
      out.type = "float", out.value = number_text(*static_cast<float*>(at));
      return true;
    case FieldKind::Int:
      out.type = "int", out.value = std::to_string(*static_cast<int*>(at));
      return true;
    case FieldKind::Bool:
      out.type = "bool", out.value = *static_cast<bool*>(at) ? "true" : "false";
      return true;
    case FieldKind::String:
      out.type = "string", out.value = *static_cast<std::string*>(at);
      return true;
    case FieldKind::Object:
      // Left unset in the prefab: the map names it (a scene object's id, such as "ball").
      out.type = "string", out.value = "";
      return *static_cast<GameObject**>(at) == nullptr;
    default:
      return false;
  }
}

// The fields of a prefab's objects that a map may set, "path:Class.field" below its root.
void collect(GameObject& o, const std::string& path, const Registry& game, const Registry& all,
             std::vector<Property>& out) {
  const std::string prefix = path.empty() ? "" : path + ":";
  for (const auto& c : o.components()) {
    const ClassInfo& info = all.of(*c);
    const bool script = game.find(info.name) != nullptr;
    for (const FieldInfo& f : info.fields) {
      if (!script && !(info.name == "SpriteDisplay" && f.name == "sprite")) continue;
      Property p;
      if (as_property(*c, f, prefix + info.name + ".", p)) out.push_back(p);
    }
  }
  for (GameObject* child : o.children())
    collect(*child, path.empty() ? child->name() : path + "/" + child->name(), game, all, out);
}

void write_object_types(const fs::path& file, Session& session, const json& prefabs) {
  Registry game;
  register_game_classes(game, session.levels());
  std::ofstream out(file);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<objecttypes>\n";
  for (const auto& [name, spec] : prefabs.items()) {
    GameObject* root = session.scene().find_template(name);
    if (!root) continue;
    std::vector<Property> props;
    collect(*root, "", game, registry_of(session.scene()), props);
    out << " <objecttype name=\"" << xml_escape(name) << "\" color=\"#a0a0a4\">\n";
    for (const Property& p : props)
      out << "  <property name=\"" << xml_escape(p.name) << "\" type=\"" << p.type
          << "\" default=\"" << xml_escape(p.value) << "\"/>\n";
    out << " </objecttype>\n";
  }
  out << "</objecttypes>\n";
  if (!out.flush()) throw std::runtime_error(file.string() + ": cannot write");
}

void write_json(const fs::path& file, const json& doc) {
  std::ofstream out(file);
  out << doc.dump(1) << "\n";
  if (!out.flush()) throw std::runtime_error(file.string() + ": cannot write");
}

int write_project(const fs::path& content) {
  Session session;
  session.load(content / "scene.json");
  const json prefabs = read_json_file(content / "prefabs.json", "prefab")["prefabs"];
  write_object_types(content / "objecttypes.xml", session, prefabs);
  // Vectors in maps are properties of a class with members x, y and z.
  json vector = {{"id", 1}, {"name", "vector"}, {"type", "class"}, {"members", json::array()}};
  for (const char* axis : {"x", "y", "z"})
    vector["members"].push_back({{"name", axis}, {"type", "float"}, {"value", 0}});
  write_json(content / "knockball.tiled-project", {{"automappingRulesFile", ""},
                                                   {"commands", json::array()},
                                                   {"extensionsPath", "extensions"},
                                                   {"folders", {"levels", "templates"}},
                                                   {"objectTypesFile", "objecttypes.xml"},
                                                   {"propertyTypes", {vector}}});
  fs::create_directories(content / "templates");
  for (const TemplateShape& t : kTemplates) {
    json object = {
        {"id", 1},         {"name", ""},       {"type", t.prefab},  {"rotation", t.rotation},
        {"visible", true}, {"width", t.width}, {"height", t.height}};
    if (t.point) object["point"] = true;
    write_json(content / "templates" / (std::string(t.prefab) + ".tj"),
               {{"type", "template"}, {"object", object}});
  }
  return 0;
}

}  // namespace
}  // namespace kb

int main(int argc, char** argv) {
  std::filesystem::path content;
  CLI::App cli{"Writes the content folder's Tiled project, object types and templates",
               "knockball-tiled-project"};
  cli.add_option("CONTENT", content, "the content folder (the game's own)");
  if (const auto code = kb::parse_or_exit(cli, {argv + 1, argv + argc}, std::cout, std::cerr))
    return *code;
  if (content.empty()) content = kb::find_game_scene().parent_path();
  try {
    return kb::write_project(content);
  } catch (const std::exception& e) {
    std::cerr << "knockball-tiled-project: " << e.what() << "\n";
    return 2;
  }
}
