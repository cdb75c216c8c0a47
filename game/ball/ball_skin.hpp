// The ball's eight skins and the ball-select screen's choice among them.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Applies one of the eight ball skins: the ball and the ball button show its sprite, the
// ball-select screen marks it, and the choice is stored for the next run (content:
// `BallSpriteScript`).
class BallSkins : public Script {
 public:
  // One skin and its two objects on the ball-select screen.
  struct Skin {
    std::string sprite;
    GameObject* select = nullptr;    // its button: hidden while this skin is the one chosen
    GameObject* selected = nullptr;  // its marker: shown while this skin is the one chosen
  };
  static constexpr std::size_t kSkinCount = 8;

  GameObject* ball_button = nullptr;
  GameObject* ball = nullptr;
  std::array<Skin, kSkinCount> skins{};  // in skin order 1 to 8
  // The current skin, 1..8; before the first choice, the default for the stored one.
  int current = 0;

  void start() override;

  static void reflect(ClassBuilder<BallSkins>& r);

 private:
  void apply_skin(int n);
};

}  // namespace kb
