// The state hash: a fingerprint of the whole game state, in named parts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/trig/bits.hpp"

namespace kb {

class Scene;

// A fingerprint of the whole game state after a frame: every live object's activity and world
// transform, its body's motion, the reflected fields of its components, the delayed calls
// waiting, the clock and the stored values, in scene order, over the exact bits of every number.
// Two runs with equal hashes are in the same state; one bit of difference anywhere changes it.
// What the front end shows over a game that stands still (the pause panel) is not the game's
// state: a top-level object tagged kFrontEndTag is left out with everything under it. Its
// buttons act only through the player's input, which a recording holds.
//
// The state is also cut into parts, so that a difference can be named: one per top-level
// object (with its children), then "time" (game and real), "delayed calls" and "stored values".
inline constexpr const char* kFrontEndTag = "FrontEnd";
// What the front end lays over the game while it plays (the save notice) is left out the same
// way, and its objects take no place among the scene's either: a reference hashes as the place
// of the object it points at, which stays what it was without them.
inline constexpr const char* kOverlayTag = "FrontEndOverlay";

struct StatePart {
  std::string name;  // the top-level object's name, "#N" added to the Nth of a repeated name
  std::uint64_t hash = 0;
};

struct StateHash {
  std::uint64_t total = 0;
  std::vector<StatePart> parts;
};

StateHash hash_state(const Scene& scene);

// 16 lower-case hex digits, and back (false when the text is not that).
std::string to_hex(std::uint64_t value);
bool from_hex(const std::string& text, std::uint64_t& value);

}  // namespace kb
