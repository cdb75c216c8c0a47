/*
 * Connects the UI components to the formats they are loaded from and runs what a button is bound
 * to. The reflect methods register plain fields by name; colours, alignment and targets go through
 * a JSON reader for content files and a writer and reader pair for the compact form. The two
 * halves of a pair must handle the same values in the same order. Button targets are checked
 * against the scripts when JSON is loaded, and press later calls them by method name.
 */
#include "platform/ui/ui.hpp"

#include <nlohmann/json.hpp>

#include "platform/assets/compact_io.hpp"
#include "platform/assets/json_text.hpp"
#include "platform/assets/loader.hpp"
#include "platform/assets/read.hpp"
#include "platform/script/lookup.hpp"

namespace kb {

using nlohmann::json;

// ---- Components ----

namespace {

// A missing key leaves the colour as it was.
void read_color(Color& out, const json& spec, const LoadContext& ctx, const char* key) {
  if (spec.contains(key)) out = json_color(spec[key], ctx, key);
}

// The match is exact, so "Left" is refused. Nothing is returned after the last line, which relies
// on fail not returning.
TextLabel::Align json_align(const json& j, const LoadContext& ctx) {
  const std::string text = json_string(j, ctx, "align");
  if (text == "left") return TextLabel::Align::Left;
  if (text == "center") return TextLabel::Align::Center;
  if (text == "right") return TextLabel::Align::Right;
  ctx.fail("align", "expected \"left\", \"center\" or \"right\", got \"" + excerpt(text) + "\"");
}

// A list that is present replaces the old targets, even when it is empty; without the key they
// stay. Looking up the method here makes a misspelt name fail at load instead of at the first
// press.
void load_targets(Button& button, const json& spec, LoadContext& ctx) {
  if (!spec.contains("targets")) return;
  const json& list = spec["targets"];
  if (!list.is_array()) ctx.fail("targets", "expected a list of {\"object\", \"method\"}");
  button.targets.clear();
  for (const json& t : list) {
    if (!t.is_object() || !t.contains("object") || !t.contains("method"))
      ctx.fail("targets",
               "each target needs an \"object\" and a \"method\", got " + excerpt_json(t));
    GameObject* object = ctx.resolve(t["object"], "targets");
    const std::string method = json_string(t["method"], ctx, "targets");
    // This has to come before has_method, which is given the dereferenced object.
    if (!object) ctx.fail("targets", "a target needs an object, got null");
    if (!has_method(*object, method))
      ctx.fail("targets", "no script on '" + excerpt(object->path()) + "' has a method '" +
                              excerpt(method) + "'");
    button.targets.push_back({object, method});
  }
}

void load_tint(SpriteDisplay& s, const json& spec, LoadContext& ctx) {
  read_color(s.tint, spec, ctx, "tint");
}

void load_text_style(TextLabel& t, const json& spec, LoadContext& ctx) {
  read_color(t.color, spec, ctx, "color");
  if (spec.contains("align")) t.align = json_align(spec["align"], ctx);
}

// The count goes first, then an object and a method for each target; read_targets relies on this
// order.
void write_targets(const Button& button, CompactWriter& out) {
  out.u32(static_cast<std::uint32_t>(button.targets.size()));
  for (const Button::Target& t : button.targets) {
    out.object(t.object);
    out.string(t.method);
  }
}

void read_targets(Button& button, CompactReader& in) {
  // Resizing first drops surplus old targets, and the loop then overwrites both members of those
  // that remain.
  button.targets.resize(in.count(8));
  for (Button::Target& t : button.targets) {
    t.object = in.object();
    t.method = in.string();
  }
}

}  // namespace

void ScreenCanvas::reflect(ClassBuilder<ScreenCanvas>& c) {
  c.field("order", &ScreenCanvas::order);
}

void RectPlacement::reflect(ClassBuilder<RectPlacement>& c) {
  c.field("anchor", &RectPlacement::anchor)
      .field("offset", &RectPlacement::offset)
      .field("size", &RectPlacement::size)
      .field("stretch", &RectPlacement::stretch);
}

// The tint is not registered as a field, so it needs both the compact pair here and load_tint for
// JSON.
void SpriteDisplay::reflect(ClassBuilder<SpriteDisplay>& c) {
  c.field("sprite", &SpriteDisplay::sprite)
      .field("size", &SpriteDisplay::size)
      .field("order", &SpriteDisplay::order)
      .compact([](const SpriteDisplay& s, CompactWriter& out) { out.color(s.tint); },
               [](SpriteDisplay& s, CompactReader& in) { s.tint = in.color(); });
}

void TextLabel::reflect(ClassBuilder<TextLabel>& c) {
  c.field("text", &TextLabel::text)
      .field("font_size", &TextLabel::font_size)
      .compact(
          [](const TextLabel& t, CompactWriter& out) {
            out.color(t.color);
            out.u32(static_cast<std::uint32_t>(t.align));
          },
          [](TextLabel& t, CompactReader& in) {
            t.color = in.color();
            // The 3 is the number of Align values, stored as 0 to 2 in their declared order. A new
            // alignment needs this count and json_align changed, and reordering the enum changes
            // the meaning of data already written.
            t.align = static_cast<TextLabel::Align>(in.choice(3, "text alignment"));
          });
}

bool Button::press() {
  if (!object().active_in_scene()) return false;
  // By index: a target may be anything, even a method that rebinds this button.
  for (std::size_t i = 0; i < targets.size(); ++i) {
    // The copy keeps the object and method valid if the call changes the list. The size is read
    // again on each pass, so a target appended by a call also runs.
    const Target target = targets[i];
    // A null target is skipped and the rest still run. The active check is not repeated, so a
    // target that deactivates the button does not stop the later ones.
    if (target.object) call_method(*target.object, target.method);
  }
  return true;
}

// Points a cloned button's targets at the objects the map gives; the method names stay the same.
void Button::remap(const CloneMap& map) {
  for (Target& t : targets) t.object = map.object(t.object);
}

void Button::reflect(ClassBuilder<Button>& c) {
  c.compact(write_targets, read_targets);
}

// Each reader is registered with the keys it looks for, so a key added to a reader belongs in its
// list here too.
void add_ui_json_readers(JsonReaders& readers) {
  readers.add(load_tint, {"tint"})
      .add(load_text_style, {"color", "align"})
      .add(load_targets, {"targets"});
}

}  // namespace kb
