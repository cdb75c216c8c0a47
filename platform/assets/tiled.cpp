/*
 * Turns a Tiled JSON map into the nested object descriptions that the scene loader takes. A
 * TiledReader serves one file: read() checks the map's header and stores the tile width and the
 * pixel height before it walks the layers, since place() divides by the first and flips y with the
 * second. Groups recurse down to object layers; each object is merged with its template if it has
 * one, then gets its geometry, then its custom properties. The checks here report through fail(),
 * which throws, so a bad map gives no partial result.
 */
#include "platform/assets/tiled.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "platform/assets/json_text.hpp"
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

// The ranges a map's numbers must lie in, in Tiled's pixels and degrees. Positions and sizes
// in world units are checked again by the scene loader.
constexpr double kMaxTile = 4096;
// Bounds the map's height as well, which is counted in tiles.
constexpr double kMaxPixels = 1e8;
constexpr double kMaxDegrees = 360;
// A double holds every int exactly, so id() can compare with this limit before it casts.
constexpr double kMaxId = std::numeric_limits<int>::max();
constexpr int kMaxListItems = 1000;

// "Class.field", "Class.field[i]" or "child/path:Class.field": a custom property's name.
struct PropertyName {
  // Empty when the name has no colon, which stands for the object itself.
  std::string path;
  std::string cls;
  std::string field;
  std::optional<int> index;
};

bool is_identifier(const std::string& text) {
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0]))) return false;
  for (const char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Cuts from the left: the path ends at the first colon, the class at the first dot after it.
// "gun/tip:Shooter.points[2]" gives path "gun/tip", class "Shooter", field "points" and index 2.
// The caller words the error for nullopt.
std::optional<PropertyName> split_property(const std::string& name) {
  PropertyName out;
  std::string rest = name;
  if (const std::size_t colon = rest.find(':'); colon != std::string::npos) {
    out.path = rest.substr(0, colon);
    rest.erase(0, colon + 1);
    // ":Class.field" is refused, because an empty path already means that there is none.
    if (out.path.empty()) return std::nullopt;
  }
  const std::size_t dot = rest.find('.');
  if (dot == std::string::npos) return std::nullopt;
  out.cls = rest.substr(0, dot);
  out.field = rest.substr(dot + 1);
  if (const std::size_t open = out.field.find('['); open != std::string::npos) {
    const std::string digits = out.field.substr(open + 1);
    out.field.erase(open);
    // digits still ends with the closing bracket here, so two to four characters mean one to three
    // digits: "12]" is index 12, while "]" and "1000]" are refused.
    if (digits.size() < 2 || digits.size() > 4 || digits.back() != ']') return std::nullopt;
    int index = 0;
    for (std::size_t i = 0; i + 1 < digits.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(digits[i]))) return std::nullopt;
      index = index * 10 + (digits[i] - '0');
    }
    out.index = index;
  }
  // A stray "]" can still be in the field, since the branch above runs only when there is a "[".
  if (!is_identifier(out.cls) || out.field.empty() ||
      out.field.find_first_of("[]") != std::string::npos)
    return std::nullopt;
  return out;
}

class TiledReader {
 public:
  explicit TiledReader(std::filesystem::path file) : file_(std::move(file)) {}

  json read() {
    const json map = read_json_file(file_, "map");
    if (!map.is_object() || text(map, "type", "", "") != "map")
      fail("", "", "not a Tiled map (no \"type\": \"map\")");
    if (text(map, "orientation", "", "orthogonal") != "orthogonal")
      fail("", "orientation", "only orthogonal maps are supported");
    // The lower bound of 1 keeps the later divisions by unit_ away from zero.
    unit_ = number(map, "tilewidth", "", 1, kMaxTile);
    height_px_ =
        number(map, "height", "", 0, kMaxPixels) * number(map, "tileheight", "", 1, kMaxTile);
    return layers(list(map, "layers", ""));
  }

 private:
  // The object is quoted as it stands, so callers pass a label that has been through excerpt();
  // the field is shortened here.
  [[noreturn]] void fail(const std::string& object, const std::string& field,
                         const std::string& message) const {
    std::string text = file_.string();
    if (!object.empty()) text += ": object '" + object + "'";
    if (!field.empty()) text += ": field '" + excerpt(field) + "'";
    throw LoadError(text + ": " + message);
  }

  // A number within [lo, hi]; a missing key gives `fallback`, or fails when there is none.
  double number(const json& j, const char* key, const std::string& object, double lo, double hi,
                std::optional<double> fallback = std::nullopt) const {
    const auto it = j.find(key);
    if (it == j.end()) {
      if (!fallback) fail(object, key, "missing");
      return *fallback;
    }
    if (!it->is_number()) fail(object, key, "expected a number, got " + excerpt_json(*it));
    const double d = it->get<double>();
    // Written as a negation so that NaN, for which both comparisons are false, is refused too.
    if (!(d >= lo && d <= hi))
      fail(object, key,
           "expected a number from " + number_text(lo) + " to " + number_text(hi) + ", got " +
               excerpt_json(*it));
    return d;
  }

  // A whole number within [0, kMaxId] (Tiled's ids).
  int id(const json& j, const char* key, const std::string& object) const {
    const double d = number(j, key, object, 0, kMaxId, 0.0);
    // The range check has passed, so the cast below cannot overflow. A missing key gave 0, which
    // is whole, so j[key] is reached only when the key exists, as a const json requires.
    if (std::floor(d) != d)
      fail(object, key, "expected a whole number, got " + excerpt_json(j[key]));
    return static_cast<int>(d);
  }

  // Only a missing key gives the fallback; a value of another type, null included, fails.
  std::string text(const json& j, const char* key, const std::string& object,
                   const std::string& fallback) const {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_string()) fail(object, key, "expected a string, got " + excerpt_json(*it));
    return it->get<std::string>();
  }

  bool flag(const json& j, const char* key, const std::string& object, bool fallback) const {
    const auto it = j.find(key);
    if (it == j.end()) return fallback;
    if (!it->is_boolean()) fail(object, key, "expected true or false, got " + excerpt_json(*it));
    return it->get<bool>();
  }

  // A list, empty when the key is missing.
  const json& list(const json& j, const char* key, const std::string& object) const {
    // Static because a reference is returned; otherwise the result points into j, which must
    // outlive its use.
    static const json kEmpty = json::array();
    const auto it = j.find(key);
    if (it == j.end()) return kEmpty;
    if (!it->is_array()) fail(object, key, "expected a list, got " + excerpt_json(*it));
    return *it;
  }

  void require_object(const json& j, const char* what) const {
    if (!j.is_object()) fail("", what, "expected an object, got " + excerpt_json(j));
  }

  json layers(const json& list) {
    json out = json::array();
    for (const json& layer : list) out.push_back(this->layer(layer));
    return out;
  }

  json layer(const json& layer) {
    require_object(layer, "layers");
    const std::string name = text(layer, "name", "", "");
    const std::string label = excerpt(name);
    json spec = {{"name", name}};
    if (!flag(layer, "visible", label, true)) spec["active"] = false;
    json children = json::array();
    const std::string type = text(layer, "type", label, "");
    if (type == "group") {
      children = layers(list(layer, "layers", label));
    } else if (type == "objectgroup") {
      for (const json& o : list(layer, "objects", label)) children.push_back(object(o));
    } else {
      fail(label, "type",
           "layer type '" + excerpt(type) + "' is not supported (use object layers)");
    }
    // Must come before apply_properties, which appends its "child/path" entries to this array;
    // assigned afterwards, it would wipe them out. A property "active" likewise overrides the flag
    // set from "visible".
    spec["children"] = children;
    apply_properties(layer, label, spec);
    return spec;
  }

  // An object placed from a template: the template's object with what the map changes on
  // top of it (its place, its name, the properties it sets, by name).
  json from_template(const json& o) const {
    const std::string label = excerpt(text(o, "name", "", ""));
    const std::string name = text(o, "template", label, "");
    // The template's path is taken relative to the map's folder.
    const std::filesystem::path file = file_.parent_path() / name;
    if (file.extension() != ".tj")
      fail(label, "template", "'" + excerpt(name) + "': only JSON templates (.tj) are read");
    const json doc = read_json_file(file, "template");
    if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object() ||
        doc.value("type", "") != "template")
      fail(label, "template", "'" + excerpt(name) + "' is not a Tiled object template");
    json merged = doc["object"];
    // Properties are merged by name, so the loop over the object's keys skips them; copying that
    // key would drop those that only the template sets.
    json properties = list(merged, "properties", label);
    for (const auto& [key, value] : o.items())
      if (key != "template" && key != "properties") merged[key] = value;
    for (const json& p : list(o, "properties", label)) {
      // A property of the same name is replaced where it stands, a new one goes to the end:
      // "Mover.speed" 3 and "Mover.jump" 5 with a placed "Mover.speed" 7 give 7 and 5. Entries
      // that are not objects match nothing and are left for apply_properties to refuse.
      auto same = std::find_if(properties.begin(), properties.end(), [&](const json& q) {
        return q.is_object() && p.is_object() && q.value("name", "") == p.value("name", "");
      });
      if (same != properties.end())
        *same = p;
      else
        properties.push_back(p);
    }
    merged["properties"] = properties;
    return merged;
  }

  json object(const json& placed) {
    require_object(placed, "objects");
    // Merged first, so that every check below also sees what the template brings.
    const json o = placed.contains("template") ? from_template(placed) : placed;
    const std::string name = text(o, "name", "", "");
    const int number_id = id(o, "id", excerpt(name));
    const std::string label = excerpt(name) + " (id " + std::to_string(number_id) + ")";
    if (o.contains("gid")) fail(label, "gid", "tile objects are not supported");
    json spec;
    spec["id"] = map_id(number_id);
    spec["name"] = name;
    // "class" wins whenever it is present, even if empty; "type" is read only without it.
    const std::string cls =
        o.contains("class") ? text(o, "class", label, "") : text(o, "type", label, "");
    if (!cls.empty()) spec["prefab"] = cls;
    if (!flag(o, "visible", label, true)) spec["active"] = false;
    place(o, label, spec);
    apply_properties(o, label, spec);
    return spec;
  }

  // Tiled rotates a shape about its top-left corner, clockwise, with y down.
  void place(const json& o, const std::string& label, json& spec) const {
    const double x = number(o, "x", label, -kMaxPixels, kMaxPixels);
    const double y = number(o, "y", label, -kMaxPixels, kMaxPixels);
    const double w = number(o, "width", label, 0, kMaxPixels, 0.0);
    const double h = number(o, "height", label, 0, kMaxPixels, 0.0);
    const auto rot =
        static_cast<float>(number(o, "rotation", label, -kMaxDegrees, kMaxDegrees, 0.0));
    // Points, polygons and objects without a size keep x and y as their position and get no scale.
    const bool sized =
        !flag(o, "point", label, false) && !o.contains("polygon") && (w > 0 || h > 0);
    double cx = x;
    double cy = y;
    if (sized) {
      // The centre lies half the size from the corner, turned with the shape. Unrotated, a 64 by
      // 32 rectangle at (100, 50) has its centre at (132, 66).
      const Vec2 half = rotate({static_cast<float>(w / 2), static_cast<float>(h / 2)}, rot);
      cx += half.x;
      cy += half.y;
    }
    // With 32-pixel tiles and a map 640 pixels high, the centre (132, 66) becomes (4.125,
    // 17.9375).
    spec["position"] = {cx / unit_, (height_px_ - cy) / unit_};
    // Flipping y reverses the sense of a turn, hence the sign.
    if (rot != 0) spec["rotation"] = -rot;
    if (sized) spec["scale"] = {w / unit_, h / unit_, 1};
    if (o.contains("polygon")) {
      json points = json::array();
      for (const json& p : list(o, "polygon", label)) {
        require_object(p, "polygon");
        // Points are relative to the object, so y only changes sign and the map's height stays
        // out: (32, 64) becomes (1, -2) with 32-pixel tiles.
        points.push_back({number(p, "x", label, -kMaxPixels, kMaxPixels) / unit_,
                          -number(p, "y", label, -kMaxPixels, kMaxPixels) / unit_});
      }
      spec["components"].push_back(
          {{"class", "Collider"}, {"shape", "polygon"}, {"points", points}});
    }
    if (o.contains("polyline")) fail(label, "polyline", "use a polygon or a rectangle for ground");
  }

  json value(const json& p, const std::string& label, const std::string& name) const {
    const std::string type = text(p, "type", label, "string");
    const auto it = p.find("value");
    if (it == p.end()) fail(label, name, "a property needs a \"value\"");
    const json& v = *it;
    if (type == "object") {
      if (!v.is_number()) fail(label, name, "an object property's value is an object's id");
      // Id 0 means no object and becomes null; 7 becomes "m7", the same text object() writes as an
      // id, so the reference matches.
      const int target = id(p, "value", label);
      return target == 0 ? json(nullptr) : json(map_id(target));
    }
    if (type == "class") {
      if (!v.is_object() || !v.contains("x") || !v.contains("y"))
        fail(label, name, "a vector needs members x and y");
      json vec = {v["x"], v["y"]};
      if (v.contains("z")) vec.push_back(v["z"]);
      return vec;
    }
    return v;
  }

  // Collects all properties before writing components, so that fields of one class end up in one
  // entry. The maps are sorted, so components come out by path and class, not in the file's order.
  void apply_properties(const json& o, const std::string& label, json& spec) const {
    // Components by (child path, class); the empty path is the object itself.
    std::map<std::pair<std::string, std::string>, json> components;
    std::map<std::pair<std::string, std::string>, std::map<std::string, std::map<int, json>>> lists;
    for (const json& p : list(o, "properties", label)) {
      require_object(p, "properties");
      const std::string name = text(p, "name", label, "");
      if (name == "tag" || name == "active") {
        spec[name] = value(p, label, name);
        continue;
      }
      const std::optional<PropertyName> parts = split_property(name);
      if (!parts)
        fail(label, name,
             "a property is named Class.field, Class.field[i], child/path:Class.field, tag or "
             "active");
      const auto key = std::make_pair(parts->path, parts->cls);
      components[key]["class"] = parts->cls;
      if (parts->index) {
        if (*parts->index >= kMaxListItems)
          fail(label, name, "a list holds at most " + std::to_string(kMaxListItems) + " items");
        // Kept by number, so items may come in any order in the file; an index given twice keeps
        // the last value.
        lists[key][parts->field][*parts->index] = value(p, label, name);
      } else {
        components[key][parts->field] = value(p, label, name);
      }
    }
    for (auto& [key, fields] : lists) {
      for (auto& [field, items] : fields) {
        json list = json::array();
        int expected = 0;
        for (auto& [index, item] : items) {
          // Indices come in ascending order, so a counter finds a gap: 0, 1, 3 fails at 3, where 2
          // was expected.
          if (index != expected++)
            fail(label, key.second + "." + field, "list indices must run 0, 1, 2, ... with no gap");
          list.push_back(item);
        }
        // Written after the plain fields, so a list replaces a "Class.field" of the same name.
        components[key][field] = list;
      }
    }
    std::map<std::string, json> children;
    for (auto& [key, component] : components) {
      if (key.first.empty()) {
        spec["components"].push_back(component);
      } else {
        // One entry for each path gathers all the components meant for that child.
        json& child = children[key.first];
        child["path"] = key.first;
        child["components"].push_back(component);
      }
    }
    for (auto& [path, child] : children) spec["children"].push_back(child);
  }

  std::filesystem::path file_;
  // Pixels to one world unit; like height_px_, it is set by read() before any object is placed.
  double unit_ = 1;
  double height_px_ = 0;
};

}  // namespace

json read_tiled_map(const std::filesystem::path& file) {
  return TiledReader(file).read();
}

}  // namespace kb
