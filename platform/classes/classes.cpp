/*
 * Gives a Registry the engine's component classes under their content names, and gathers the
 * physics, animation and UI readers into one JsonReaders.
 */
#include "platform/classes/classes.hpp"

#include "platform/ads/interstitial.hpp"
#include "platform/animation/animation.hpp"
#include "platform/assets/loader.hpp"
#include "platform/audio/audio.hpp"
#include "platform/input/stick.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

// Content refers to classes by these strings, so renaming one here breaks the files that use it,
// even if the C++ type keeps its name.
void register_engine_classes(Registry& r) {
  r.add<Body2D>("Body2D");
  r.add<Collider>("Collider");
  r.add<AnimationPlayer>("AnimationPlayer");
  r.add<ScreenCanvas>("ScreenCanvas");
  r.add<RectPlacement>("RectPlacement");
  r.add<SpriteDisplay>("SpriteDisplay");
  r.add<TextLabel>("TextLabel");
  r.add<Button>("Button");
  r.add<SoundSource>("SoundSource");
  r.add<OnScreenStick>("OnScreenStick");
  r.add<InterstitialService>("InterstitialService");
}

JsonReaders engine_json_readers() {
  JsonReaders readers;
  add_physics_json_readers(readers);
  add_animation_json_readers(readers);
  add_ui_json_readers(readers);
  return readers;
}

}  // namespace kb
