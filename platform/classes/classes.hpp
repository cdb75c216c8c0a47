// platform/classes: the engine's own component classes, registered by their content names.
#pragma once

#include "platform/script/reflect.hpp"

namespace kb {

// Bodies, colliders, animation players, the UI, sound sources, the on-screen stick and the
// interstitial service: what any scene can hold without a game.
void register_engine_classes(Registry& registry);

// How those of them whose content is more than their fields read it from content files: for
// the JSON loader's options (LoadOptions::readers), and only there, so that the page links none.
class JsonReaders;
JsonReaders engine_json_readers();

}  // namespace kb
