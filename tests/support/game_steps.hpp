#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "app/headless/session.hpp"
#include "platform/animation/animation.hpp"

namespace kb::test {

// A test's small scene, which has no level list, with the fields and operations of the
// game's own levels: 24, the second season from level 21.
inline SessionOptions the_games_levels() {
  SessionOptions options;
  options.levels = {24, 21};
  return options;
}

// Runs the game for `seconds` in frames of a tenth of a second, the longest frame the loop
// takes whole; a delayed call of d seconds runs d * 10 frames after the frame that asked.
inline void advance(Session& s, double seconds) {
  s.run(static_cast<int>(std::lround(seconds * 10)), 0.1f);
}

// The clip that the animation player on the named object is playing, or "".
inline std::string clip_of(Session& s, const std::string& object) {
  const auto* player = s.object(object)->get<AnimationPlayer>();
  return player ? player->playing() : "";
}

// Calls a script method by name, the way a button or an animation event does.
inline void call(Component& script, const std::string& method) {
  registry_of(script.scene()).of(script).methods.at(method)(script);
}

// An object with an animation player that knows the given clips, each long enough to be still
// playing at the end of a test.
inline std::string player_object(const std::string& id, const std::vector<std::string>& clips) {
  std::string list;
  for (const auto& c : clips)
    list += std::string(list.empty() ? "" : ", ") + R"({"name": ")" + c + R"(", "length": 1000})";
  return R"({"id": ")" + id + R"(", "name": ")" + id +
         R"(", "components": [{"class": "AnimationPlayer", "clips": [)" + list + "]}]}";
}

// A list of `count` plain objects named prefix0, prefix1, ..., and the JSON list of their ids.
struct ObjectList {
  std::string objects;  // comma-separated object specs, or ""
  std::string refs;     // a JSON list of references
};
inline ObjectList object_list(const std::string& prefix, int count) {
  ObjectList out{"", "["};
  for (int i = 0; i < count; ++i) {
    const std::string id = prefix + std::to_string(i);
    out.objects += std::string(i ? ", " : "") + R"({"id": ")" + id + R"(", "name": ")" + id + "\"}";
    out.refs += (i ? ", \"" : "\"") + id + "\"";
  }
  out.refs += "]";
  return out;
}

// A scene file whose objects are the given specs, empty ones left out.
inline std::string scene_of(const std::vector<std::string>& specs) {
  std::string list;
  for (const auto& spec : specs)
    if (!spec.empty()) list += std::string(list.empty() ? "" : ", ") + spec;
  return R"({"objects": [)" + list + "]}";
}

}  // namespace kb::test
