#pragma once

#include <string>

#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb {

// Applies one of the eight ball skins: the ball and the ball button show its sprite, the
// ball-select screen marks it, and the choice is stored for the next run.
class BallSpriteScript : public Script {
 public:
  GameObject* BallButton = nullptr;
  GameObject* ball = nullptr;
  std::string manball;
  GameObject* manSelect = nullptr;
  GameObject* manSelected = nullptr;
  std::string womenball;
  GameObject* womenSelect = nullptr;
  GameObject* womenSelected = nullptr;
  std::string kidball;
  GameObject* kidSelect = nullptr;
  GameObject* kidSelected = nullptr;
  std::string oldmanball;
  GameObject* oldmanSelect = nullptr;
  GameObject* oldmanSelected = nullptr;
  std::string beachball;
  GameObject* beachballSelect = nullptr;
  GameObject* beachballSelected = nullptr;
  std::string shieldball;
  GameObject* shieldballSelect = nullptr;
  GameObject* shieldballSelected = nullptr;
  std::string worldball;
  GameObject* worldballSelect = nullptr;
  GameObject* worldballSelected = nullptr;
  std::string bladeball;
  GameObject* bladeballSelect = nullptr;
  GameObject* bladeballSelected = nullptr;
  // The current skin, 1..8; before the first choice, the default for the stored one.
  int b = 0;

  void start() override;

  void ManSelect() { apply_skin(1); }
  void WomanSelect() { apply_skin(2); }
  void KidSelect() { apply_skin(3); }
  void OldManSelect() { apply_skin(4); }
  void BeachBallSelect() { apply_skin(5); }
  void ShieldSelect() { apply_skin(6); }
  void WorldSelect() { apply_skin(7); }
  void BladeSelect() { apply_skin(8); }

  static void reflect(ClassBuilder<BallSpriteScript>& r);

 private:
  void apply_skin(int n);
};

}  // namespace kb
