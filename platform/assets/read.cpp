/*
 * Turns JSON values into typed values and object pointers, or stops the load with a message that
 * says where the fault is. LoadContext keeps one file's ids and follows references through them,
 * through its parent contexts and through prefabs. The json_ functions check shape and range
 * before they convert. Each failure ends in LoadContext::fail(), which throws, so code after a
 * failed check never runs and callers need not test results.
 */
#include "platform/assets/read.hpp"

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/json_text.hpp"
#include "platform/scene/scene.hpp"

namespace kb {

using nlohmann::json;

// ---- LoadContext ----

void LoadContext::fail(const std::string& field, const std::string& message) const {
  // Unknown parts are left out: with a current object and a field the text reads "file: object
  // 'path': field 'name': message", with neither just "file: message".
  std::ostringstream out;
  out << file_;
  if (current_) out << ": object '" << excerpt(current_->path()) << "'";
  if (!field.empty()) out << ": field '" << excerpt(field) << "'";
  out << ": " << message;
  throw LoadError(out.str());
}

// Ids are unique within one context only. A map may reuse an id of the file that names it, and
// by_id() then finds the map's own object first.
void LoadContext::add_id(const std::string& id, GameObject& object) {
  if (!ids_.emplace(id, &object).second) fail("id", "the id '" + excerpt(id) + "' is used twice");
}

GameObject* LoadContext::by_id(const std::string& id) const {
  auto it = ids_.find(id);
  if (it != ids_.end()) return it->second;
  return parent ? parent->by_id(id) : nullptr;
}

// Null is the one input that gives a null pointer; any other reference is found or fails.
GameObject* LoadContext::resolve(const json& ref, const std::string& field) const {
  if (ref.is_null()) return nullptr;
  if (!ref.is_string())
    fail(field, "expected an object reference (a string), got " + excerpt_json(ref));
  const std::string text = ref.get<std::string>();
  static const std::string kPrefix = "prefab:";
  // The prefix is tested first, so an id that begins with "prefab:" cannot be reached. The whole
  // rest is the prefab's name, slashes included.
  if (text.rfind(kPrefix, 0) == 0) {
    GameObject* t = find_prefab ? find_prefab(text.substr(kPrefix.size())) : nullptr;
    if (!t) fail(field, "no prefab named '" + excerpt(text.substr(kPrefix.size())) + "'");
    return t;
  }
  // "door/hinge/pin" splits into the id "door" and the path "hinge/pin". Without a slash the whole
  // text is the id.
  const std::size_t slash = text.find('/');
  GameObject* object = by_id(text.substr(0, slash));
  if (!object) fail(field, "no object with id '" + excerpt(text.substr(0, slash)) + "'");
  if (slash == std::string::npos) return object;
  return &descend(*object, text.substr(slash + 1), field);
}

// Without a "*" the result has exactly one entry, which is null for a null reference.
std::vector<GameObject*> LoadContext::resolve_all(const json& ref, const std::string& field) const {
  const std::string* text = ref.is_string() ? ref.get_ptr<const std::string*>() : nullptr;
  const std::size_t star = text ? text->find('*') : std::string::npos;
  if (star == std::string::npos) return {resolve(ref, field)};
  const std::size_t rest = star + 1;
  if (star == 0 || (*text)[star - 1] != '/' || (rest < text->size() && (*text)[rest] != '/') ||
      text->find('*', rest) != std::string::npos)
    fail(field, "\"*\" stands only for a whole step of a path, once: " + excerpt(*text));
  const std::string below = rest < text->size() ? text->substr(rest + 1) : "";
  GameObject* above = resolve(text->substr(0, star - 1), field);
  std::vector<GameObject*> out;
  if (!above) return out;
  // Children that lack the rest of the path are skipped without an error, so the list may come out
  // empty.
  for (GameObject* child : above->children())
    if (GameObject* o = below.empty() ? child : child->find_path(below)) out.push_back(o);
  return out;
}

GameObject& LoadContext::descend(GameObject& from, const std::string& path,
                                 const std::string& field) const {
  // find_path() fills this in, and it becomes the text of the error.
  std::string missing;
  GameObject* object = from.find_path(path, &missing);
  if (!object) fail(field, excerpt(missing));
  return *object;
}

// ---- JSON values ----

namespace {

// Tests the range on the double, before the callers narrow it to float or int.
double number_in(const json& j, const LoadContext& ctx, const std::string& field, Range range,
                 const char* kind) {
  if (!j.is_number()) ctx.fail(field, std::string("expected ") + kind + ", got " + excerpt_json(j));
  const double d = j.get<double>();
  if (!range.contains(d))
    ctx.fail(field, std::string("expected ") + kind + " from " + number_text(range.min) + " to " +
                        number_text(range.max) + ", got " + excerpt_json(j));
  return d;
}

}  // namespace

float json_float(const json& j, const LoadContext& ctx, const std::string& field, Range range) {
  return static_cast<float>(number_in(j, ctx, field, range, "a number"));
}

// Judges the value, not its spelling: 3.0 reads as 3, while 3.5 is refused.
int json_int(const json& j, const LoadContext& ctx, const std::string& field, Range range) {
  const double d = number_in(j, ctx, field, range, "a whole number");
  if (std::floor(d) != d) ctx.fail(field, "expected a whole number, got " + excerpt_json(j));
  return static_cast<int>(d);
}

bool json_bool(const json& j, const LoadContext& ctx, const std::string& field) {
  if (!j.is_boolean()) ctx.fail(field, "expected true or false, got " + excerpt_json(j));
  return j.get<bool>();
}

std::string json_string(const json& j, const LoadContext& ctx, const std::string& field) {
  if (!j.is_string()) ctx.fail(field, "expected a string, got " + excerpt_json(j));
  return j.get<std::string>();
}

// With two numbers z stays 0. The range holds for each number by itself.
Vec3 json_vec3(const json& j, const LoadContext& ctx, const std::string& field, Range range) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3)
    ctx.fail(field, "expected a list of 2 or 3 numbers, got " + excerpt_json(j));
  Vec3 v{json_float(j[0], ctx, field, range), json_float(j[1], ctx, field, range), 0};
  if (j.size() == 3) v.z = json_float(j[2], ctx, field, range);
  return v;
}

Vec2 json_vec2(const json& j, const LoadContext& ctx, const std::string& field, Range range) {
  if (!j.is_array() || j.size() != 2)
    ctx.fail(field, "expected a list of 2 numbers, got " + excerpt_json(j));
  return {json_float(j[0], ctx, field, range), json_float(j[1], ctx, field, range)};
}

// ---- Colours ----

namespace {

// Expects two hex digits at `at`, which hex_color() has checked: "80" gives 128 / 255, about
// 0.502.
float hex_byte(const std::string& text, std::size_t at) {
  return static_cast<float>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
}

// The pairs start at 1, 3, 5 and 7, behind the "#". "#FF8000" gives 1, about 0.502 and 0, with
// alpha 1 because there is no fourth pair.
Color hex_color(const std::string& text, const LoadContext& ctx, const std::string& field) {
  const bool shape_ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!shape_ok)
    ctx.fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + excerpt(text));
  Color c{hex_byte(text, 1), hex_byte(text, 3), hex_byte(text, 5), 1};
  if (text.size() == 9) c.a = hex_byte(text, 7);
  return c;
}

}  // namespace

// A string is read as hex; a list of three numbers gets alpha 1.
Color json_color(const json& j, const LoadContext& ctx, const std::string& field) {
  if (j.is_string()) return hex_color(j.get<std::string>(), ctx, field);
  if (!j.is_array() || j.size() < 3 || j.size() > 4)
    ctx.fail(field, "expected a colour [r, g, b, a] or \"#RRGGBBAA\", got " + excerpt_json(j));
  Color c{json_float(j[0], ctx, field), json_float(j[1], ctx, field), json_float(j[2], ctx, field),
          1};
  if (j.size() == 4) c.a = json_float(j[3], ctx, field);
  return c;
}

}  // namespace kb
