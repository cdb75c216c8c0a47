#pragma once

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Shows a cue object for a moment on each press. Every press hides it on its own timer, so a
// second press does not make the cue last longer.
class CueFlash : public Script {
 public:
  GameObject* anim = nullptr;

  void activejump();

 protected:
  template <class T>
  static void reflect_cue(ClassBuilder<T>& r) {
    r.field("anim", &CueFlash::anim)
        .template method<&CueFlash::activejump>("activejump")
        .template method<&CueFlash::returncode>("returncode");
  }

 private:
  void returncode();
};

// The cue of the jump button.
class JumpAnimActive : public CueFlash {
 public:
  static void reflect(ClassBuilder<JumpAnimActive>& r) { reflect_cue(r); }
};

// The cue of the down button.
class DownAnimActive : public CueFlash {
 public:
  static void reflect(ClassBuilder<DownAnimActive>& r) { reflect_cue(r); }
};

// Keeps the jump cue under the ball, shown or not, so that it appears in the right place.
class JumpFollow : public Script {
 public:
  Transform* ball = nullptr;
  GameObject* jumpanimm = nullptr;

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<JumpFollow>& r) {
    r.field("ball", &JumpFollow::ball).field("jumpanimm", &JumpFollow::jumpanimm);
  }
};

// Keeps the down cue under the ball.
class DownFollow : public Script {
 public:
  Transform* ball = nullptr;
  GameObject* downanim = nullptr;

  void start() override;
  void update() override;

  static void reflect(ClassBuilder<DownFollow>& r) {
    r.field("ball", &DownFollow::ball).field("downanim", &DownFollow::downanim);
  }
};

}  // namespace kb
