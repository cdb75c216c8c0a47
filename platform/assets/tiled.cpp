#include "platform/assets/tiled.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <regex>

#include "platform/assets/read.hpp"
#include "platform/scene/math.hpp"

namespace kb {

using nlohmann::json;

namespace {

// A map object's id as the loader knows it: "m" and Tiled's number. Built by appending, which
// keeps GCC 12's -O3 from a false -Wrestrict on "m" + std::to_string(...).
std::string map_id(int id) {
  std::string text = "m";
  text += std::to_string(id);
  return text;
}

class TiledReader {
 public:
  explicit TiledReader(std::filesystem::path file) : file_(std::move(file)) {}

  json read() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) throw LoadError(file_.string() + ": cannot open the map");
    const json map = parse_json(in, file_.string());
    if (!map.is_object() || map.value("type", "") != "map")
      fail("", "", "not a Tiled map (no \"type\": \"map\")");
    if (map.value("orientation", "orthogonal") != "orthogonal")
      fail("", "orientation", "only orthogonal maps are supported");
    unit_ = number(map, "tilewidth", "");
    if (unit_ <= 0) fail("", "tilewidth", "must be above 0");
    height_px_ = number(map, "height", "") * number(map, "tileheight", "");
    return layers(map.value("layers", json::array()));
  }

 private:
  [[noreturn]] void fail(const std::string& object, const std::string& field,
                         const std::string& message) const {
    std::string text = file_.string();
    if (!object.empty()) text += ": object '" + object + "'";
    if (!field.empty()) text += ": field '" + field + "'";
    throw LoadError(text + ": " + message);
  }

  float number(const json& j, const char* key, const std::string& object) const {
    if (!j.contains(key)) fail(object, key, "missing");
    if (!j[key].is_number()) fail(object, key, "expected a number");
    return j[key].get<float>();
  }

  json layers(const json& list) {
    json out = json::array();
    for (const json& layer : list) out.push_back(this->layer(layer));
    return out;
  }

  json layer(const json& layer) {
    const std::string name = layer.value("name", "");
    json spec = {{"name", name}};
    if (!layer.value("visible", true)) spec["active"] = false;
    json children = json::array();
    const std::string type = layer.value("type", "");
    if (type == "group") {
      children = layers(layer.value("layers", json::array()));
    } else if (type == "objectgroup") {
      for (const json& o : layer.value("objects", json::array())) children.push_back(object(o));
    } else {
      fail(name, "type", "layer type '" + type + "' is not supported (use object layers)");
    }
    spec["children"] = children;
    apply_properties(layer, name, spec);
    return spec;
  }

  json object(const json& o) {
    const std::string label =
        o.value("name", "") + " (id " + std::to_string(o.value("id", 0)) + ")";
    if (o.contains("gid")) fail(label, "gid", "tile objects are not supported");
    json spec;
    spec["id"] = map_id(o.value("id", 0));
    spec["name"] = o.value("name", "");
    const std::string cls = o.contains("class") ? o.value("class", "") : o.value("type", "");
    if (!cls.empty()) spec["prefab"] = cls;
    if (!o.value("visible", true)) spec["active"] = false;
    place(o, label, spec);
    apply_properties(o, label, spec);
    return spec;
  }

  // Tiled rotates a shape about its top-left corner, clockwise, with y down.
  void place(const json& o, const std::string& label, json& spec) const {
    const float x = number(o, "x", label);
    const float y = number(o, "y", label);
    const float w = o.value("width", 0.0f);
    const float h = o.value("height", 0.0f);
    const float rot = o.value("rotation", 0.0f);
    const bool sized = !o.value("point", false) && !o.contains("polygon") && (w > 0 || h > 0);
    float cx = x;
    float cy = y;
    if (sized) {
      const Vec2 half = rotate({w / 2, h / 2}, rot);
      cx += half.x;
      cy += half.y;
    }
    spec["position"] = {cx / unit_, (height_px_ - cy) / unit_};
    if (rot != 0) spec["rotation"] = -rot;
    if (sized) spec["scale"] = {w / unit_, h / unit_, 1};
    if (o.contains("polygon")) {
      json points = json::array();
      for (const json& p : o["polygon"])
        points.push_back({number(p, "x", label) / unit_, -number(p, "y", label) / unit_});
      spec["components"].push_back(
          {{"class", "Collider"}, {"shape", "polygon"}, {"points", points}});
    }
    if (o.contains("polyline")) fail(label, "polyline", "use a polygon or a rectangle for ground");
  }

  json value(const json& p, const std::string& label) const {
    const std::string type = p.value("type", "string");
    const json& v = p["value"];
    if (type == "object") {
      const int id = v.is_number() ? v.get<int>() : 0;
      return id == 0 ? json(nullptr) : json(map_id(id));
    }
    if (type == "class") {
      if (!v.is_object() || !v.contains("x") || !v.contains("y"))
        fail(label, p.value("name", ""), "a vector needs members x and y");
      json vec = {v["x"], v["y"]};
      if (v.contains("z")) vec.push_back(v["z"]);
      return vec;
    }
    return v;
  }

  void apply_properties(const json& o, const std::string& label, json& spec) const {
    static const std::regex kField(
        R"((?:([^:]+):)?([A-Za-z_][A-Za-z0-9_]*)\.([^\[\]]+)(?:\[(\d+)\])?)");
    // Components by (child path, class); the empty path is the object itself.
    std::map<std::pair<std::string, std::string>, json> components;
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::map<int, json>>> lists;
    for (const json& p : o.value("properties", json::array())) {
      const std::string name = p.value("name", "");
      if (name == "tag" || name == "active") {
        spec[name] = p["value"];
        continue;
      }
      std::smatch m;
      if (!std::regex_match(name, m, kField))
        fail(label, name,
             "a property is named Class.field, Class.field[i], child/path:Class.field, tag or "
             "active");
      const auto key = std::make_pair(m[1].str(), m[2].str());
      components[key]["class"] = m[2].str();
      if (m[4].matched)
        lists[key][m[3].str()][std::stoi(m[4])] = value(p, label);
      else
        components[key][m[3].str()] = value(p, label);
    }
    for (auto& [key, fields] : lists) {
      for (auto& [field, items] : fields) {
        json list = json::array();
        int expected = 0;
        for (auto& [index, item] : items) {
          if (index != expected++)
            fail(label, key.second + "." + field, "list indices must run 0, 1, 2, ... with no gap");
          list.push_back(item);
        }
        components[key][field] = list;
      }
    }
    std::map<std::string, json> children;
    for (auto& [key, component] : components) {
      if (key.first.empty()) {
        spec["components"].push_back(component);
      } else {
        json& child = children[key.first];
        child["path"] = key.first;
        child["components"].push_back(component);
      }
    }
    for (auto& [path, child] : children) spec["children"].push_back(child);
  }

  std::filesystem::path file_;
  float unit_ = 1;
  float height_px_ = 0;
};

}  // namespace

json read_tiled_map(const std::filesystem::path& file) {
  try {
    return TiledReader(file).read();
  } catch (const json::exception& e) {
    // A value of the wrong kind somewhere the checks above do not look.
    throw LoadError(file.string() + ": not a map as Tiled writes it: " + e.what());
  }
}

}  // namespace kb
