// The game's sounds, synthesised by name.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace kb {

// The game's sounds, made in code: every name the content may give a SoundSource. Names that
// start with "music_" loop while a SoundSource of theirs is active in the scene.
std::span<const std::string_view> sound_names();

// Mono samples in -1..1 at the given rate; empty for a name that is not a sound of the game.
std::vector<float> synthesize(std::string_view name, int rate);

}  // namespace kb
