/*
 * Stores named templates and turns a placement into a plain object spec with its parameters filled
 * in. expand() lays the given parameters over the template's defaults and hands them to an
 * Expansion, which walks the template's object and returns a new JSON value. A parameter's value
 * may hold references of its own, so the walk follows them, bounded by a depth and by a count of
 * values that runs on from one placement to the next.
 */
#include "platform/assets/templates.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/assets/json_text.hpp"

namespace kb {

using nlohmann::json;

namespace {

// Parameter values are expanded where they land, so a value that names itself would never
// end; nor may a few lists spliced into one another grow without bound, in one placement or
// in all those of a load together.
constexpr int kMaxDepth = 16;
constexpr std::size_t kMaxValues = 1'000'000;

// One "${name}", "${name.2}" or "${name:text}" found in a string.
struct Reference {
  // Position of the "$": in "a${n.2}b" begin is 1 and end is 7.
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the closing brace
  std::string name;
  // Counts from 0; empty when the whole parameter is meant.
  std::optional<std::size_t> element;
  bool as_text = false;
};

// Expands one placement. It keeps references to its arguments, so it must not outlive them;
// expand() uses it within a single expression.
class Expansion {
 public:
  Expansion(const json& params, const std::string& template_name, const LoadContext& ctx,
            std::size_t& values)
      : params_(params), template_(template_name), ctx_(ctx), values_(values) {}

  // depth grows only on entering a parameter's value, not with the nesting of the JSON itself.
  // Every value visited counts towards the limit, lists and objects included. Keys of objects are
  // copied as they stand.
  json value(const json& v, int depth) {
    if (depth > kMaxDepth) fail("", "parameters name one another deeper than 16 times");
    if (++values_ > kMaxValues) fail("", "the placements expand to more than a million values");
    if (v.is_string()) return string(v.get<std::string>(), depth);
    if (v.is_array()) return list(v, depth);
    if (!v.is_object()) return v;
    json out = json::object();
    for (const auto& [key, item] : v.items()) out[key] = value(item, depth);
    return out;
  }

 private:
  [[noreturn]] void fail(const std::string& name, const std::string& message) const {
    ctx_.fail("with", "template '" + excerpt(template_) + "'" +
                          (name.empty() ? "" : ": parameter '" + excerpt(name) + "'") + ": " +
                          message);
  }

  // Gives the first reference at or after `from`, or nothing if there is none.
  std::optional<Reference> find(const std::string& text, std::size_t from) const {
    const std::size_t open = text.find("${", from);
    if (open == std::string::npos) return std::nullopt;
    const std::size_t close = text.find('}', open);
    if (close == std::string::npos) fail("", "an unclosed \"${\" in " + excerpt(text));
    Reference r{open, close + 1, text.substr(open + 2, close - open - 2), std::nullopt, false};
    // ":text" comes off before the dot is looked for, so "${n.2:text}" means element 2 of n, as
    // text. The size test keeps a bare ":text", which would leave no name.
    if (r.name.size() > 5 && r.name.ends_with(":text")) {
      r.as_text = true;
      r.name.resize(r.name.size() - 5);
    }
    // Splits at the first dot, so a parameter with a dot in its name cannot be reached, and
    // "n.2.3" fails because "2.3" is not all digits.
    if (const std::size_t dot = r.name.find('.'); dot != std::string::npos) {
      const std::string index = r.name.substr(dot + 1);
      r.name.resize(dot);
      if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos)
        fail(r.name, "\"." + excerpt(index) + "\" is not an element number");
      r.element = std::stoul(index);
    }
    return r;
  }

  // Returns the raw value, with its own references not yet expanded. A list of three has the
  // elements 0 to 2.
  const json& lookup(const Reference& r) const {
    if (!params_.contains(r.name)) fail(r.name, "no such parameter");
    const json& v = params_[r.name];
    if (!r.element) return v;
    if (!v.is_array() || *r.element >= v.size())
      fail(r.name, "has no element " + std::to_string(*r.element));
    return v[*r.element];
  }

  // A string goes in as it stands, without expanding references inside it. A number loses its
  // decimal point: 5.0 gives "5". The bound of 1e15 keeps to whole numbers that a double holds
  // exactly.
  std::string text_of(const Reference& r) const {
    const json& v = lookup(r);
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number() && std::floor(v.get<double>()) == v.get<double>() &&
        std::abs(v.get<double>()) < 1e15)
      return std::to_string(static_cast<long long>(v.get<double>()));
    fail(r.name, "only a string or a whole number can stand in text, not " + excerpt_json(v));
  }

  json string(const std::string& text, int depth) {
    std::optional<Reference> r = find(text, 0);
    if (!r) return text;
    // A reference that fills the whole string keeps the parameter's type: with n = 3, "${n}" gives
    // the number 3, while "${n:text}" gives "3" and "a${n}" gives "a3".
    if (r->begin == 0 && r->end == text.size() && !r->as_text) return value(lookup(*r), depth + 1);
    std::string out;
    std::size_t at = 0;
    for (; r; r = find(text, at)) {
      out += text.substr(at, r->begin - at) + text_of(*r);
      at = r->end;
    }
    return out + text.substr(at);
  }

  // An item "...${name}" puts in the elements of a list instead of the list: [1, "...${more}"]
  // with more = [2, 3] becomes [1, 2, 3], and an empty list adds nothing. The reference must fill
  // all of the string after the dots; otherwise the item is expanded like any other.
  json list(const json& v, int depth) {
    json out = json::array();
    for (const json& item : v) {
      const std::string* s = item.is_string() ? item.get_ptr<const std::string*>() : nullptr;
      std::optional<Reference> r = s && s->starts_with("...") ? find(*s, 3) : std::nullopt;
      if (!r || r->begin != 3 || r->end != s->size()) {
        out.push_back(value(item, depth));
        continue;
      }
      const json& spliced = lookup(*r);
      if (!spliced.is_array()) fail(r->name, "\"...\" needs a list, not " + excerpt_json(spliced));
      for (const json& element : spliced) out.push_back(value(element, depth + 1));
    }
    return out;
  }

  const json& params_;
  const std::string& template_;
  const LoadContext& ctx_;
  std::size_t& values_;
};

}  // namespace

// Checks only the shape of each template. A reference to a parameter that does not exist shows
// when a placement is expanded.
void Templates::add(const json& templates, const LoadContext& ctx) {
  if (!templates.is_object()) ctx.fail("templates", "expected an object of named templates");
  for (const auto& [name, t] : templates.items()) {
    const std::string where = "template '" + excerpt(name) + "'";
    if (!t.is_object() || !t.contains("object") || !t["object"].is_object())
      ctx.fail("templates", where + " needs an \"object\"");
    for (const auto& [key, value] : t.items())
      if (key != "needs" && key != "defaults" && key != "object")
        ctx.fail("templates", where + ": unknown key '" + excerpt(key) + "'");
    const json needs = t.value("needs", json::array());
    const json defaults = t.value("defaults", json::object());
    if (!needs.is_array()) ctx.fail("templates", where + ": \"needs\" must list names");
    for (const json& n : needs)
      if (!n.is_string()) ctx.fail("templates", where + ": \"needs\" must list names");
    if (!defaults.is_object()) ctx.fail("templates", where + ": \"defaults\" must be an object");
    if (!templates_.emplace(name, Template{needs, defaults, t["object"]}).second)
      ctx.fail("templates", where + " defined twice");
  }
}

// Looks at the one key only, so that expand() can report stray keys beside it in terms of
// placements.
bool Templates::is_placement(const json& spec) {
  return spec.is_object() && spec.contains("template");
}

json Templates::expand(const json& placement, const LoadContext& ctx) {
  for (const auto& [key, value] : placement.items())
    if (key != "template" && key != "with")
      ctx.fail(key, "a placement of a template has only \"template\" and \"with\"");
  const std::string name = json_string(placement["template"], ctx, "template");
  const auto it = templates_.find(name);
  if (it == templates_.end()) ctx.fail("template", "no template named '" + excerpt(name) + "'");
  const Template& t = it->second;
  const json given = placement.value("with", json::object());
  if (!given.is_object()) ctx.fail("with", "expected an object of parameters");
  // Given values replace defaults whole, without merging: a default list [1, 2] and a given [3]
  // leave [3].
  json params = t.defaults;
  for (const auto& [key, value] : given.items()) {
    const bool needed = std::find(t.needs.begin(), t.needs.end(), key) != t.needs.end();
    if (!needed && !t.defaults.contains(key))
      ctx.fail("with", "template '" + excerpt(name) + "' has no parameter '" + excerpt(key) + "'");
    params[key] = value;
  }
  // Looks in the given parameters, not the merged ones, so a default does not satisfy a need.
  for (const json& n : t.needs)
    if (!given.contains(n.get<std::string>()))
      ctx.fail("with", "template '" + excerpt(name) + "' needs the parameter '" +
                           excerpt(n.get<std::string>()) + "'");
  return Expansion(params, name, ctx, values_).value(t.object, 0);
}

}  // namespace kb
