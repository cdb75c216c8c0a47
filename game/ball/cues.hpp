// The jump and down cues: flashed on each press, kept under the ball.
#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Shows a cue object for a moment on each press. Every press hides it on its own timer, so a
// second press does not make the cue last longer.
class CueFlash : public Script {
 public:
  GameObject* cue = nullptr;

  void flash();

 protected:
  template <class T>
  static void reflect_cue(ClassBuilder<T>& r) {
    r.field("anim", &CueFlash::cue)
        .template method<&CueFlash::flash>("activejump")
        .template method<&CueFlash::hide>("returncode");
  }

 private:
  void hide();
};

// The cue of the jump button (content: `JumpAnimActive`).
class JumpCue : public CueFlash {
 public:
  static void reflect(ClassBuilder<JumpCue>& r) { reflect_cue(r); }
};

// The cue of the down button (content: `DownAnimActive`).
class DownCue : public CueFlash {
 public:
  static void reflect(ClassBuilder<DownCue>& r) { reflect_cue(r); }
};

// Keeps the jump cue under the ball, shown or not, so that it appears in the right place
// (content: `JumpFollow`).
class JumpCueFollower : public Script {
 public:
  Transform* ball = nullptr;
  GameObject* cue = nullptr;

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<JumpCueFollower>& r) {
    r.field("ball", &JumpCueFollower::ball).field("jumpanimm", &JumpCueFollower::cue);
  }
};

// Keeps the down cue under the ball (content: `DownFollow`).
class DownCueFollower : public Script {
 public:
  Transform* ball = nullptr;
  GameObject* cue = nullptr;

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<DownCueFollower>& r) {
    r.field("ball", &DownCueFollower::ball).field("downanim", &DownCueFollower::cue);
  }
};

}  // namespace kb
