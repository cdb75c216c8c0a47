// Reads an animation player's clips out of its component JSON.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/animation/animation.hpp"
#include "platform/assets/compact_io.hpp"
#include "platform/assets/json_text.hpp"
#include "platform/assets/loader.hpp"
#include "platform/assets/read.hpp"
#include "platform/physics/physics.hpp"
#include "platform/script/lookup.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

using nlohmann::json;

namespace {

// Reads one clip, with the clip's name in every message.
class ClipReader {
 public:
  ClipReader(GameObject& owner, LoadContext& ctx) : owner_(owner), ctx_(ctx) {}

  // Reads the tracks and events before the length, because a clip without a length takes it from
  // them. The first error ends the reading through fail.
  Clip read(const json& j) {
    if (!j.is_object() || !j.contains("name"))
      fail("each clip needs a \"name\", got " + excerpt_json(j));
    Clip clip;
    clip.name = json_string(j["name"], ctx_, "clips");
    // Kept for fail, which puts the clip's name before each message from here on; errors before
    // this point are reported without one.
    clip_ = clip.name;
    for (const auto& [key, value] : j.items())
      if (key != "name" && key != "length" && key != "tracks" && key != "events")
        fail("unknown key '" + excerpt(key) + "'");
    if (j.contains("tracks")) clip.tracks = list(j["tracks"], "tracks", &ClipReader::track);
    if (j.contains("events")) clip.events = list(j["events"], "events", &ClipReader::event);
    // With a last key at 1.5 and an event at 2, a clip that gives no length gets the length 2.
    clip.length = j.contains("length") ? number(j["length"]) : last_time(clip);
    if (clip.length < 0) fail("the length is negative");
    // The player stops its time at the clip's length, so a later event would never fire. Events
    // exactly at 0 or at the length are allowed.
    for (const ClipEvent& e : clip.events)
      if (e.time < 0 || e.time > clip.length)
        fail("the event '" + excerpt(e.method) + "' at " + std::to_string(e.time) +
             " lies outside the clip");
    // The player fires events in list order. The sort is stable, so events at the same time keep
    // their order in the file.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    return clip;
  }

 private:
  [[noreturn]] void fail(const std::string& message) const {
    ctx_.fail("clips", clip_.empty() ? message : "clip '" + excerpt(clip_) + "': " + message);
  }

  float number(const json& j) const {
    const Range range;
    // The range is tested on the double, before the value is narrowed to a float.
    if (!j.is_number() || !range.contains(j.get<double>()))
      fail("expected a number from " + number_text(range.min) + " to " + number_text(range.max) +
           ", got " + excerpt_json(j));
    return j.get<float>();
  }

  // Calls the given member function on each item in order, so tracks and events share one loop.
  // The function reports a bad item itself by throwing through fail.
  template <class T>
  std::vector<T> list(const json& j, const char* what, T (ClipReader::*read_one)(const json&)) {
    if (!j.is_array()) fail(std::string("expected a list of ") + what);
    std::vector<T> out;
    for (const json& item : j) out.push_back((this->*read_one)(item));
    return out;
  }

  // Only the last key of a track is looked at, since key() has already enforced time order. Events
  // are not sorted yet, so each one is compared. A clip with no keys or events gives 0.
  static float last_time(const Clip& clip) {
    float t = 0;
    for (const Track& track : clip.tracks)
      if (!track.keys.empty()) t = std::max(t, track.keys.back().time);
    for (const ClipEvent& e : clip.events) t = std::max(t, e.time);
    return t;
  }

  ClipEvent event(const json& j) {
    if (!j.is_object() || !j.contains("time") || !j.contains("method"))
      fail("each event needs a \"time\" and a \"method\", got " + excerpt_json(j));
    ClipEvent e{number(j["time"]), json_string(j["method"], ctx_, "clips")};
    // Checked while loading, so a misspelt method name is reported with its clip rather than met
    // when the event comes due.
    if (!has_method(owner_, e.method))
      fail("no script on '" + excerpt(owner_.path()) + "' has a method '" + excerpt(e.method) +
           "'");
    return e;
  }

  Track track(const json& j) {
    if (!j.is_object() || !j.contains("property") || !j.contains("keys"))
      fail("each track needs a \"property\" and \"keys\", got " + excerpt_json(j));
    Track t;
    // A track without a target is treated as if it gave the empty path.
    t.target = target(j.contains("target") ? j["target"] : json(""));
    t.property = property(json_string(j["property"], ctx_, "clips"));
    if (j.contains("interpolation")) t.interpolation = interpolation(j["interpolation"]);
    // Colour and alpha need something on the target to tint: either component is enough, and the
    // track is refused only when both are missing.
    if (t.property == Track::Property::Color || t.property == Track::Property::Alpha)
      if (!t.target->get<SpriteDisplay>() && !t.target->get<TextLabel>())
        fail("'" + excerpt(t.target->path()) + "' has no SpriteDisplay or TextLabel to colour");
    if (t.property == Track::Property::Velocity && !t.target->get<Body2D>())
      fail("'" + excerpt(t.target->path()) + "' has no Body2D to set the velocity of");
    if (!j["keys"].is_array() || j["keys"].empty()) fail("a track needs a list of keys");
    // The keys read so far are passed along, so that key() can compare the new one with the key
    // before it.
    for (const json& k : j["keys"]) t.keys.push_back(key(k, t.property, t.keys));
    return t;
  }

  // A path of child names below the player's object first, any reference of the file second.
  GameObject* target(const json& j) const {
    const std::string path = json_string(j, ctx_, "clips");
    // A child path wins over an object id of the same name. For "door/handle" the path below the
    // player's object is tried first; only if that finds nothing is "door" looked up as an id.
    if (GameObject* o = owner_.find_path(path)) return o;
    const std::string head = path.substr(0, path.find('/'));
    // Tests for a prefab prefix or a known id first, so that any other name gets the message
    // below, which mentions both ways of naming a target.
    if (path.rfind("prefab:", 0) == 0 || ctx_.by_id(head)) return ctx_.resolve(j, "clips");
    fail("no target '" + excerpt(path) + "': neither a path below '" + excerpt(owner_.path()) +
         "' nor an object id");
  }

  Track::Property property(const std::string& name) const {
    using P = Track::Property;
    static const std::pair<const char*, P> kNames[] = {
        {"active", P::Active},     {"position", P::Position}, {"scale", P::Scale},
        {"rotation", P::Rotation}, {"color", P::Color},       {"alpha", P::Alpha},
        {"velocity", P::Velocity}};
    for (const auto& [text, p] : kNames)
      if (name == text) return p;
    fail("unknown property '" + excerpt(name) +
         "' (active, position, scale, rotation, color, alpha or velocity)");
  }

  Track::Interpolation interpolation(const json& j) const {
    const std::string name = json_string(j, ctx_, "clips");
    if (name == "step") return Track::Interpolation::Step;
    if (name == "linear") return Track::Interpolation::Linear;
    fail("unknown interpolation '" + excerpt(name) + "' (step or linear)");
  }

  Track::Key key(const json& j, Track::Property p, const std::vector<Track::Key>& before) const {
    const auto [least, most] = Track::value_count(p);
    // The extra 1 is for the time. A position holds two or three numbers, so its key has three or
    // four elements, such as [0, 5, 2]; a rotation key has exactly two.
    if (!j.is_array() || j.size() < least + 1 || j.size() > most + 1)
      fail("a key is [time, " + std::to_string(least) +
           (least == most ? "" : " or " + std::to_string(most)) + " numbers], got " + j.dump());
    Track::Key k{number(j[0]), {}};
    // Only the active property accepts true and false, stored as 1 and 0; for other properties a
    // boolean goes to number() and fails there.
    for (std::size_t i = 1; i < j.size(); ++i)
      k.value.push_back(j[i].is_boolean() && p == Track::Property::Active
                            ? static_cast<float>(j[i].get<bool>())
                            : number(j[i]));
    // Equal times are allowed: 0, 1, 1 passes, while 0, 2, 1 fails at the last key.
    if (k.time < 0 || (!before.empty() && k.time < before.back().time))
      fail("keys must come in time order from 0, got " + excerpt_json(j));
    // Comparing with the previous key is enough for the whole track, as that key was compared with
    // its own predecessor.
    if (!before.empty() && before.back().value.size() != k.value.size())
      fail("every key of a track needs as many numbers as the first");
    return k;
  }

  GameObject& owner_;
  LoadContext& ctx_;
  std::string clip_;
};

// A "clips" entry replaces the player's whole list; without one the list stays as it was. The
// check of play_on_active comes last and runs in both cases, so it sees the final list.
void load_clips(AnimationPlayer& player, const json& spec, LoadContext& ctx) {
  if (spec.contains("clips")) {
    if (!spec["clips"].is_array()) ctx.fail("clips", "expected a list of clips");
    player.clips.clear();
    for (const json& j : spec["clips"]) {
      // Each clip gets a fresh reader, so an error in a clip without a name is not reported under
      // the name of the clip before it.
      Clip clip = ClipReader(player.object(), ctx).read(j);
      // find returns the first match, so a second clip of the same name could never be played.
      if (player.find(clip.name))
        ctx.fail("clips", "clip '" + excerpt(clip.name) + "' defined twice");
      player.clips.push_back(std::move(clip));
    }
  }
  if (!player.play_on_active.empty() && !player.find(player.play_on_active))
    ctx.fail("play_on_active", "no clip named '" + excerpt(player.play_on_active) + "'");
}

// Writes the enums as their numeric values, so reordering the enumerators changes the meaning of
// data already written. Each list is preceded by its size, and read_track must follow the same
// order.
void write_track(const Track& t, CompactWriter& out) {
  out.object(t.target);
  out.u32(static_cast<std::uint32_t>(t.property));
  out.u32(static_cast<std::uint32_t>(t.interpolation));
  out.u32(static_cast<std::uint32_t>(t.keys.size()));
  for (const Track::Key& k : t.keys) {
    out.f32(k.time);
    out.u32(static_cast<std::uint32_t>(k.value.size()));
    for (const float v : k.value) out.f32(v);
  }
}

Track read_track(CompactReader& in) {
  Track t;
  t.target = in.object();
  // The 7 and the 2 match the number of enumerators in Property and Interpolation; a new
  // enumerator needs the number here raised.
  t.property = static_cast<Track::Property>(in.choice(7, "track property"));
  t.interpolation = static_cast<Track::Interpolation>(in.choice(2, "interpolation"));
  t.keys.resize(in.count(8));
  for (Track::Key& k : t.keys) {
    k.time = in.f32();
    k.value.resize(in.count());
    for (float& v : k.value) v = in.f32();
  }
  // Track::apply writes into the target, so a track that has none is refused.
  if (!t.target) in.fail("a track without a target");
  return t;
}

void write_clips(const AnimationPlayer& player, CompactWriter& out) {
  out.u32(static_cast<std::uint32_t>(player.clips.size()));
  for (const Clip& clip : player.clips) {
    out.string(clip.name);
    out.f32(clip.length);
    out.u32(static_cast<std::uint32_t>(clip.tracks.size()));
    for (const Track& t : clip.tracks) write_track(t, out);
    out.u32(static_cast<std::uint32_t>(clip.events.size()));
    for (const ClipEvent& e : clip.events) {
      out.f32(e.time);
      out.string(e.method);
    }
  }
}

// Mirrors write_clips field by field. Clips already in the player may survive the resize, but each
// of their fields is overwritten. Time order, event methods and clip names are not checked again
// as ClipReader and load_clips do, so the data must come from clips that passed those checks.
void read_clips(AnimationPlayer& player, CompactReader& in) {
  player.clips.resize(in.count(16));
  for (Clip& clip : player.clips) {
    clip.name = in.string();
    clip.length = in.f32();
    clip.tracks.resize(in.count(16));
    for (Track& t : clip.tracks) t = read_track(in);
    clip.events.resize(in.count(8));
    for (ClipEvent& e : clip.events) {
      e.time = in.f32();
      e.method = in.string();
    }
  }
}

}  // namespace

// Clips are not a plain field: they travel through write_clips and read_clips in the compact form
// and through load_clips in JSON. A new member of Clip, Track or ClipEvent has to be added on both
// routes.
void AnimationPlayer::reflect(ClassBuilder<AnimationPlayer>& c) {
  c.field("play_on_active", &AnimationPlayer::play_on_active).compact(write_clips, read_clips);
}

void add_animation_json_readers(JsonReaders& readers) {
  readers.add(load_clips, {"clips"});
}

}  // namespace kb
