#include "game/ball/ball_skin.hpp"

#include <array>

#include "game/progress/save_keys.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

using Self = BallSpriteScript;

// One skin's fields on the ball-select screen, in skin order 1 to 8.
struct Skin {
  const char* sprite_name;
  std::string Self::*sprite;
  const char* select_name;
  GameObject* Self::*select;
  const char* selected_name;
  GameObject* Self::*selected;
};

const std::array<Skin, 8> kSkins{{
    {"manball", &Self::manball, "manSelect", &Self::manSelect, "manSelected", &Self::manSelected},
    {"womenball", &Self::womenball, "womenSelect", &Self::womenSelect, "womenSelected",
     &Self::womenSelected},
    {"kidball", &Self::kidball, "kidSelect", &Self::kidSelect, "kidSelected", &Self::kidSelected},
    {"oldmanball", &Self::oldmanball, "oldmanSelect", &Self::oldmanSelect, "oldmanSelected",
     &Self::oldmanSelected},
    {"beachball", &Self::beachball, "beachballSelect", &Self::beachballSelect, "beachballSelected",
     &Self::beachballSelected},
    {"shieldball", &Self::shieldball, "shieldballSelect", &Self::shieldballSelect,
     "shieldballSelected", &Self::shieldballSelected},
    {"worldball", &Self::worldball, "worldballSelect", &Self::worldballSelect, "worldballSelected",
     &Self::worldballSelected},
    {"bladeball", &Self::bladeball, "bladeballSelect", &Self::bladeballSelect, "bladeballSelected",
     &Self::bladeballSelected},
}};

void show_sprite(GameObject* target, const std::string& sprite) {
  if (!target) return;
  if (auto* display = target->get<SpriteDisplay>()) display->sprite = sprite;
}

}  // namespace

void BallSpriteScript::reflect(ClassBuilder<BallSpriteScript>& r) {
  r.field("BallButton", &Self::BallButton).field("ball", &Self::ball);
  for (const Skin& s : kSkins)
    r.field(s.sprite_name, s.sprite)
        .field(s.select_name, s.select)
        .field(s.selected_name, s.selected);
  r.field("b", &Self::b)
      .method<&Self::ManSelect>("ManSelect")
      .method<&Self::WomanSelect>("WomanSelect")
      .method<&Self::KidSelect>("KidSelect")
      .method<&Self::OldManSelect>("OldManSelect")
      .method<&Self::BeachBallSelect>("BeachBallSelect")
      .method<&Self::ShieldSelect>("ShieldSelect")
      .method<&Self::WorldSelect>("WorldSelect")
      .method<&Self::BladeSelect>("BladeSelect");
}

void BallSpriteScript::start() {
  Store* store = scene().find_service<Store>();
  if (store) b = store->read_int(kBallData, b);
  // A stored value the game never writes leaves the scene's own look alone.
  if (b >= 1 && b <= static_cast<int>(kSkins.size())) apply_skin(b);
}

void BallSpriteScript::apply_skin(int n) {
  const Skin& chosen = kSkins[static_cast<std::size_t>(n - 1)];
  show_sprite(ball, this->*chosen.sprite);
  show_sprite(BallButton, this->*chosen.sprite);
  for (const Skin& s : kSkins) set_active(this->*s.selected, &s == &chosen);
  for (const Skin& s : kSkins) set_active(this->*s.select, &s != &chosen);
  b = n;
  if (Store* store = scene().find_service<Store>()) store->write_int(kBallData, n);
}

}  // namespace kb
