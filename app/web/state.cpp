/*
 * Builds one JSON text that describes a session at the moment of the call. page_state() writes a
 * fixed run of top-level keys and, for the larger parts, hands the same writer to a helper that
 * must add exactly one value after its key. The writer appends to a single string and works out
 * the commas from two flags; it does not check that brackets or keys are paired.
 */
#include "app/web/state.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <vector>

#include "game/progress/save_keys.hpp"
#include "platform/input/input.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

// The state's JSON, written as it goes: a small writer of its own, so that the page links no
// JSON library. Commas go in before every value but the first of an object or a list.
class JsonWriter {
 public:
  JsonWriter& begin_object() { return open('{'); }
  JsonWriter& end_object() { return close('}'); }
  JsonWriter& begin_array() { return open('['); }
  JsonWriter& end_array() { return close(']'); }

  // string() puts in the comma due before the name; after_key_ then stops the value from adding
  // one after the colon. In an object, key x, number 1, key y, number 2 gives {"x":1,"y":2}.
  JsonWriter& key(std::string_view name) {
    string(name);
    text_ += ':';
    after_key_ = true;
    return *this;
  }
  JsonWriter& null() { return raw("null"); }
  JsonWriter& boolean(bool value) { return raw(value ? "true" : "false"); }
  JsonWriter& number(long value) { return raw(std::to_string(value)); }
  // Every float as it reads back (nine digits), and null for one that JSON cannot hold.
  JsonWriter& number(float value) {
    if (!std::isfinite(value)) return null();
    char digits[32];
    // 0.1f comes out as 0.100000001.
    std::snprintf(digits, sizeof digits, "%.9g", static_cast<double>(value));
    return raw(digits);
  }
  JsonWriter& string(std::string_view value) {
    separate();
    text_ += '"';
    for (const char c : value) {
      if (c == '"' || c == '\\') {
        text_ += '\\';
        text_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        text_ += escaped;
      } else {
        text_ += c;
      }
    }
    text_ += '"';
    return *this;
  }

  const std::string& text() const { return text_; }

 private:
  JsonWriter& raw(std::string_view value) {
    separate();
    text_ += value;
    return *this;
  }
  JsonWriter& open(char bracket) {
    separate();
    text_ += bracket;
    first_ = true;
    return *this;
  }
  JsonWriter& close(char bracket) {
    text_ += bracket;
    // After an empty list first_ would still be true from open(), and the next key would follow
    // the bracket without a comma.
    first_ = false;
    return *this;
  }
  void separate() {
    if (!first_ && !after_key_) text_ += ',';
    first_ = false;
    after_key_ = false;
  }

  std::string text_;
  bool first_ = true;
  bool after_key_ = false;
};

void ball(JsonWriter& out, const Scene& scene) {
  const GameObject* ball = scene.find_with_tag("Ball");
  if (!ball) {
    out.null();
    return;
  }
  const Vec3 p = ball->transform().position();
  out.begin_object().key("name").string(ball->name()).key("x").number(p.x).key("y").number(p.y);
  out.end_object();
}

void active_roots(JsonWriter& out, const Scene& scene) {
  out.begin_array();
  for (const auto& object : scene.objects())
    if (!object->parent() && object->active_in_scene()) out.string(object->name());
  out.end_array();
}

void control_list(JsonWriter& out, const PageView& view) {
  for (const PageControl& c : view.controls) {
    const ScreenRect& r = c.rect;
    const bool on_screen =
        r.x < view.width && r.y < view.height && r.x + r.width > 0 && r.y + r.height > 0;
    // The overlap must be more than a shared edge: in a window 800 wide, a control at x 800 is
    // left out, and so is one 50 wide at x -50. One that hangs partly off is kept, so its x can be
    // negative: -20 gives -0.025.
    if (!c.object || !on_screen) continue;
    out.begin_object()
        .key("h")
        .number(r.height / view.height)
        .key("kind")
        .string(c.object->get<Button>() ? "button" : "stick")
        .key("name")
        .string(c.object->name())
        .key("w")
        .number(r.width / view.width)
        .key("x")
        .number(r.x / view.width)
        .key("y")
        .number(r.y / view.height)
        .end_object();
  }
}

void controls(JsonWriter& out, const PageView& view) {
  out.begin_array();
  // The rectangles are divided by the window's size, so a window without one gets an empty list.
  if (view.width > 0 && view.height > 0) control_list(out, view);
  out.end_array();
}

void saved(JsonWriter& out, const Scene& scene) {
  out.begin_object();
  std::vector<std::string_view> keys(kSaveKeys.begin(), kSaveKeys.end());
  std::sort(keys.begin(), keys.end());
  // With no Store service the object stays empty, which differs from a store whose keys were never
  // written.
  if (const Store* store = scene.find_service<Store>())
    // Every key the game keeps between runs; -1 stands for a key never written.
    for (const std::string_view key : keys)
      out.key(key).number(long{store->read_int(std::string(key), -1)});
  out.end_object();
}

// What the save notice says while it shows (the front end's "SaveNotice"), or null.
void notice(JsonWriter& out, const Scene& scene) {
  const GameObject* text = scene.find_with_name("SaveNoticeText");
  const TextLabel* label = text ? text->get<TextLabel>() : nullptr;
  if (label)
    out.string(label->text);
  else
    out.null();
}

}  // namespace

std::string page_state(Session& session, const PageView& view) {
  const Scene& scene = session.scene();
  JsonWriter out;
  // The keys in order, as JSON libraries that keep them sorted write them.
  active_roots(out.begin_object().key("active"), scene);
  out.key("axes")
      .begin_object()
      .key("Horizontal")
      .number(session.input().axis("Horizontal"))
      .key("Vertical")
      .number(session.input().axis("Vertical"))
      .end_object();
  ball(out.key("ball"), scene);
  controls(out.key("controls"), view);
  out.key("frame").number(view.frame);
  notice(out.key("notice"), scene);
  out.key("paused").boolean(session.loop().paused());
  saved(out.key("saved"), scene);
  out.key("sound")
      .begin_object()
      .key("muted")
      .boolean(view.sound_muted)
      .key("open")
      .boolean(view.sound_open)
      .end_object();
  out.end_object();
  return out.text();
}

}  // namespace kb
