/*
 * Dresses the ball and its button in the chosen skin and stores the choice. One table of scene
 * names drives reflect(), so a row's index ties a skin's fields to the operation that chooses it.
 * Both start(), for a number in range, and the choosing operations go through apply_skin(), which
 * keeps the sprites, the select marks, `current` and the store in step.
 */
#include "game/ball/ball_skin.hpp"

#include "game/progress/save_keys.hpp"
#include "platform/store/store.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

// The scene's names of one skin's fields and of the operation that chooses it.
struct SkinNames {
  const char* sprite;
  const char* select;
  const char* selected;
  const char* choose;
};

// Row order is tied to the saved number: "manball" is 1 and "bladeball" 8, so moving a row changes
// which skin an existing save picks.
constexpr std::array<SkinNames, BallSkins::kSkinCount> kSkinNames{{
    {"manball", "manSelect", "manSelected", "ManSelect"},
    {"womenball", "womenSelect", "womenSelected", "WomanSelect"},
    {"kidball", "kidSelect", "kidSelected", "KidSelect"},
    {"oldmanball", "oldmanSelect", "oldmanSelected", "OldManSelect"},
    {"beachball", "beachballSelect", "beachballSelected", "BeachBallSelect"},
    {"shieldball", "shieldballSelect", "shieldballSelected", "ShieldSelect"},
    {"worldball", "worldballSelect", "worldballSelected", "WorldSelect"},
    {"bladeball", "bladeballSelect", "bladeballSelected", "BladeSelect"},
}};

// A null target, or one with no SpriteDisplay, is skipped.
void show_sprite(GameObject* target, const std::string& sprite) {
  if (!target) return;
  if (auto* display = target->get<SpriteDisplay>()) display->sprite = sprite;
}

}  // namespace

void BallSkins::reflect(ClassBuilder<BallSkins>& r) {
  using Skin = BallSkins::Skin;
  r.field("BallButton", &BallSkins::ball_button).field("ball", &BallSkins::ball);
  for (std::size_t i = 0; i < kSkinCount; ++i)
    r.field(kSkinNames[i].sprite, &BallSkins::skins, i, &Skin::sprite)
        .field(kSkinNames[i].select, &BallSkins::skins, i, &Skin::select)
        .field(kSkinNames[i].selected, &BallSkins::skins, i, &Skin::selected);
  r.field("b", &BallSkins::current);
  for (std::size_t i = 0; i < kSkinCount; ++i)
    r.method(
        kSkinNames[i].choose, [](BallSkins& s, int n) { s.apply_skin(n); },
        static_cast<int>(i) + 1);
}

void BallSkins::start() {
  Store* store = scene().find_service<Store>();
  if (store) current = store->read_int(kBallData, current);
  // A stored value the game never writes leaves the scene's own look alone.
  if (current >= 1 && current <= static_cast<int>(kSkinCount)) apply_skin(current);
}

// `n` counts from 1 and must not exceed kSkinCount, as it is used unchecked: 3 picks skins[2].
void BallSkins::apply_skin(int n) {
  const Skin& chosen = skins[static_cast<std::size_t>(n - 1)];
  show_sprite(ball, chosen.sprite);
  show_sprite(ball_button, chosen.sprite);
  // Skins are compared by address, so exactly one counts as chosen even if two share a sprite.
  for (const Skin& s : skins) set_active(s.selected, &s == &chosen);
  for (const Skin& s : skins) set_active(s.select, &s != &chosen);
  current = n;
  if (Store* store = scene().find_service<Store>()) store->write_int(kBallData, n);
}

}  // namespace kb
