#include "platform/ui/ui.hpp"

#include <cstdlib>

#include "platform/assets/loader.hpp"

namespace kb {

using nlohmann::json;

// ---- Methods by name ----

namespace {

const ClassInfo* class_of(const Component& c) {
  return c.object().scene().registry().find(std::type_index(typeid(c)));
}

}  // namespace

bool has_method(const GameObject& object, const std::string& method) {
  for (const auto& c : object.components())
    if (const ClassInfo* info = class_of(*c); info && info->methods.count(method)) return true;
  return false;
}

void call_method(GameObject& object, const std::string& method) {
  // By index: a called method may add components to its own object.
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    Component& c = *object.components()[i];
    const ClassInfo* info = class_of(c);
    if (!info) continue;
    auto it = info->methods.find(method);
    if (it != info->methods.end()) it->second(c);
  }
}

// ---- Colours ----

namespace {

float hex_byte(const std::string& text, std::size_t at) {
  return static_cast<float>(std::strtoul(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
}

Color hex_color(const std::string& text, const LoadContext& ctx, const std::string& field) {
  const bool shape_ok = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
  if (!shape_ok) ctx.fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + text);
  Color c{hex_byte(text, 1), hex_byte(text, 3), hex_byte(text, 5), 1};
  if (text.size() == 9) c.a = hex_byte(text, 7);
  return c;
}

}  // namespace

Color json_color(const json& j, const LoadContext& ctx, const std::string& field) {
  if (j.is_string()) return hex_color(j.get<std::string>(), ctx, field);
  if (!j.is_array() || j.size() < 3 || j.size() > 4)
    ctx.fail(field, "expected a colour [r, g, b, a] or \"#RRGGBBAA\", got " + j.dump());
  Color c{json_float(j[0], ctx, field), json_float(j[1], ctx, field), json_float(j[2], ctx, field),
          1};
  if (j.size() == 4) c.a = json_float(j[3], ctx, field);
  return c;
}

// ---- Components ----

namespace {

void read_color(Color& out, const json& spec, const LoadContext& ctx, const char* key) {
  if (spec.contains(key)) out = json_color(spec[key], ctx, key);
}

TextLabel::Align json_align(const json& j, const LoadContext& ctx) {
  const std::string text = json_string(j, ctx, "align");
  if (text == "left") return TextLabel::Align::Left;
  if (text == "center") return TextLabel::Align::Center;
  if (text == "right") return TextLabel::Align::Right;
  ctx.fail("align", "expected \"left\", \"center\" or \"right\", got \"" + text + "\"");
}

void load_targets(Button& button, const json& spec, LoadContext& ctx) {
  if (!spec.contains("targets")) return;
  const json& list = spec["targets"];
  if (!list.is_array()) ctx.fail("targets", "expected a list of {\"object\", \"method\"}");
  button.targets.clear();
  for (const json& t : list) {
    if (!t.is_object() || !t.contains("object") || !t.contains("method"))
      ctx.fail("targets", "each target needs an \"object\" and a \"method\", got " + t.dump());
    GameObject* object = ctx.resolve(t["object"], "targets");
    const std::string method = json_string(t["method"], ctx, "targets");
    if (!object) ctx.fail("targets", "a target needs an object, got null");
    if (!has_method(*object, method))
      ctx.fail("targets", "no script on '" + object->path() + "' has a method '" + method + "'");
    button.targets.push_back({object, method});
  }
}

}  // namespace

void Camera::reflect(ClassBuilder<Camera>& c) {
  c.field("half_height", &Camera::half_height)
      .loader([](Camera& cam, const json& spec,
                 LoadContext& ctx) { read_color(cam.background, spec, ctx, "background"); },
              {"background"});
}

void ScreenCanvas::reflect(ClassBuilder<ScreenCanvas>& c) {
  c.field("order", &ScreenCanvas::order);
}

void RectPlacement::reflect(ClassBuilder<RectPlacement>& c) {
  c.field("anchor", &RectPlacement::anchor)
      .field("offset", &RectPlacement::offset)
      .field("size", &RectPlacement::size)
      .field("stretch", &RectPlacement::stretch);
}

void SpriteDisplay::reflect(ClassBuilder<SpriteDisplay>& c) {
  c.field("sprite", &SpriteDisplay::sprite)
      .field("size", &SpriteDisplay::size)
      .field("order", &SpriteDisplay::order)
      .loader([](SpriteDisplay& s, const json& spec,
                 LoadContext& ctx) { read_color(s.tint, spec, ctx, "tint"); },
              {"tint"});
}

void TextLabel::reflect(ClassBuilder<TextLabel>& c) {
  c.field("text", &TextLabel::text)
      .field("font_size", &TextLabel::font_size)
      .loader(
          [](TextLabel& t, const json& spec, LoadContext& ctx) {
            read_color(t.color, spec, ctx, "color");
            if (spec.contains("align")) t.align = json_align(spec["align"], ctx);
          },
          {"color", "align"});
}

bool Button::press() {
  if (!object().active_in_scene()) return false;
  // By index: a target may be anything, even a method that rebinds this button.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    const Target target = targets[i];
    if (target.object) call_method(*target.object, target.method);
  }
  return true;
}

void Button::remap(const CloneMap& map) {
  for (Target& t : targets) t.object = map.object(t.object);
}

void Button::reflect(ClassBuilder<Button>& c) {
  c.loader(load_targets, {"targets"});
}

}  // namespace kb
