/*
 * Draws a scene as one frame, back to front: background, world, canvases, turret counter, advert,
 * quit question and focus ring, all through one painter that is flushed at the end. The longer
 * draw() first sets the time, output size and frame number that the helpers read, so they are
 * meant to run inside it. With an atlas, the painter and the labels' layouts are kept from frame
 * to frame and reused while nothing about them changes. Without one, a new painter is made for the
 * frame and sprites and text are drawn directly.
 */
#include "app/render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/art/sprites.hpp"
#include "app/render/turret_counter.hpp"
#include "platform/ads/ads.hpp"
#include "platform/input/stick.hpp"
#include "platform/physics/physics.hpp"

namespace kb {

namespace {

// A body that jumped farther than this in one step was put there, not moved: no smear.
constexpr float kTeleport = 2.0f;

const Color kPressedTint{0.78f, 0.78f, 0.82f, 1};
// The panels' own ink (#2A2140), as their titles use it, and the dimming under a panel.
const Color kPanelInk{0.165f, 0.129f, 0.251f, 1};
const Color kQuitDim{0.043f, 0.063f, 0.125f, 0.72f};

constexpr long kForgetLabels = 120;  // frames a label's layout is kept while it is not drawn

// The camera's background is filled through this, so a translucent colour still covers the whole
// output.
Color with_alpha_one(Color c) {
  return {c.r, c.g, c.b, 1};
}

struct Placement {
  Vec2 position;
  float rotation = 0;
};

// Where to draw an object this frame: moving bodies (and what they carry) between the last
// two physics steps, everything else where it is.
Placement placed(const GameObject& object, float alpha) {
  const Vec3 p = object.transform().position();
  Placement out{{p.x, p.y}, object.transform().rotation()};
  // The nearest body, on the object itself or above it, decides alone: the walk ends there whether
  // or not it gives a shift. A body that is not dynamic, has no handle, is at rest or has jumped
  // leaves the object where it is.
  for (const GameObject* o = &object; o; o = o->parent()) {
    const Body2D* body = o->get<Body2D>();
    if (!body) continue;
    if (body->type != Body2D::Type::Dynamic || !body->handle()) break;
    const Vec2 v = body->velocity();
    const Vec3 now3 = o->transform().position();
    const Vec2 now{now3.x, now3.y}, before = body->previous_position();
    if ((v.x == 0 && v.y == 0) || (now - before).length() > kTeleport) break;
    // The body's lag is added to the object's own position, so what it carries moves by the same
    // amount. With before = 1.0, now = 1.4 and alpha = 0.25 the shift is 1.0 + 0.1 - 1.4 = -0.3,
    // which puts the body at 1.1.
    out.position = out.position + (before + (now - before) * alpha - now);
    // Only the body's own object has its angle interpolated; a carried one takes the shift and
    // keeps its current rotation.
    if (o == &object) {
      const float turn = wrap_degrees(object.transform().rotation() - body->previous_angle());
      out.rotation = body->previous_angle() + turn * alpha;
    }
    break;
  }
  return out;
}

bool pressed(const GameObject& object) {
  const Button* b = object.get<Button>();
  return b && b->pressed;
}

// Turns an object's placement into screen axes. World y goes up and screen y down, hence the
// negated y parts: a direction of (1, 0) gives right = (ppu, 0) and up = (0, -ppu). A negative
// scale flips its axis, while the size takes the absolute value, so mirroring is not applied
// twice. A pressed button shrinks to 93% through the length of the axes.
art::SpriteFrame world_frame(const GameObject& object, const SpriteDisplay& sprite,
                             const WorldView& view, float alpha) {
  const Placement at = placed(object, alpha);
  const Vec3 scale = object.transform().world_scale();
  const Vec2 d = direction_of(at.rotation);
  const float ppu = view.pixels_per_unit * (pressed(object) ? 0.93f : 1.0f);
  const float sx = scale.x < 0 ? -1.0f : 1.0f, sy = scale.y < 0 ? -1.0f : 1.0f;
  art::SpriteFrame f;
  f.centre = view.to_screen(at.position);
  f.right = {d.x * ppu * sx, -d.y * ppu * sx};
  f.up = {-d.y * ppu * sy, -d.x * ppu * sy};
  f.size = {sprite.size.x * std::abs(scale.x), sprite.size.y * std::abs(scale.y)};
  return f;
}

// Tests the square around the circle through the sprite's corners, so the answer holds at any
// rotation. A size of 3 by 4 units at 10 pixels a unit reaches 0.5 * 5 * 10 = 25 pixels from the
// centre. It may keep a sprite that is just out of sight, but does not drop one that shows.
bool on_screen(const art::SpriteFrame& f, const ScreenRect& viewport) {
  const float unit = std::hypot(f.right.x, f.right.y);
  const float reach = 0.5f * std::hypot(f.size.x, f.size.y) * unit;
  return f.centre.x + reach >= viewport.x && f.centre.x - reach <= viewport.x + viewport.width &&
         f.centre.y + reach >= viewport.y && f.centre.y - reach <= viewport.y + viewport.height;
}

// A frame filling a screen rectangle, upright.
art::SpriteFrame rect_frame(ScreenRect r, Vec2 size_units, float unit) {
  art::SpriteFrame f;
  f.centre = {r.x + r.width / 2, r.y + r.height / 2};
  f.right = {unit, 0};
  f.up = {0, -unit};
  f.size = size_units;
  return f;
}

// The shorter side becomes one unit: 200 by 50 pixels gives a unit of 50 and a size of 4 by 1. The
// floor of one pixel keeps an empty rectangle from dividing by zero.
art::SpriteFrame fill_rect(ScreenRect r) {
  const float unit = std::max(1.0f, std::min(r.width, r.height));
  return rect_frame(r, {r.width / unit, r.height / unit}, unit);
}

TextAlign align_of(TextLabel::Align a) {
  switch (a) {
    case TextLabel::Align::Left:
      return TextAlign::Left;
    case TextLabel::Align::Right:
      return TextAlign::Right;
    case TextLabel::Align::Center:
      break;
  }
  return TextAlign::Center;
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, Font* font, Sprites sprites)
    : renderer_(renderer), font_(font) {
  // Leaving here keeps atlas_ null, which the other methods take as the sign to draw directly and
  // keep no layouts.
  if (sprites != Sprites::Atlas) return;
  atlas_ = std::make_unique<SpriteAtlas>(renderer);
  if (font_) font_->set_host(atlas_.get());
  // A renderer that draws with the CPU draws plain triangles for less than textured ones.
  SDL_RendererInfo info{};
  one_batch_ = SDL_GetRendererInfo(renderer, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE);
}

SceneRenderer::~SceneRenderer() {
  // The font was given a pointer to the atlas, which goes with this object, so the font must still
  // be alive here and must let go of it first.
  if (font_ && atlas_) font_->set_host(nullptr);
}

double SceneRenderer::bake_ms() const {
  return (atlas_ ? atlas_->bake_ms() : 0) + (font_ ? font_->bake_ms() : 0);
}

void SceneRenderer::draw(const Scene& scene, float interpolation) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  art::RendererCanvas out(renderer_);
  draw(scene, interpolation, static_cast<float>(w), static_cast<float>(h), out);
}

void SceneRenderer::draw(const Scene& scene, float interpolation, float width, float height,
                         art::Canvas& out) {
  time_ = static_cast<float>(animation_time_.value_or(scene.time().real));
  output_ = {0, 0, width, height};
  // The sweep runs once in 120 frames, so an unused label goes 121 to 240 frames after its last
  // drawing. The keys are addresses of objects that may be gone by now, so the test reads only the
  // kept value.
  if (++frame_ % kForgetLabels == 0)
    std::erase_if(labels_, [&](const auto& e) { return frame_ - e.second.used > kForgetLabels; });
  if (atlas_) {
    // Another density: every part is made again at the new scale.
    if (height != atlas_height_) atlas_->clear();
    atlas_height_ = height;
    atlas_->begin_frame(width, height);
  }
  Screen screen = screen_;
  screen.width = width;
  screen.height = height;
  std::optional<art::Painter> fresh;
  if (atlas_ && painter_) painter_->restart(out);
  if (atlas_ && !painter_) painter_ = std::make_unique<art::Painter>(out);
  // The kept painter is restarted on this frame's canvas; the optional holds one for this frame
  // alone and stays empty when there is an atlas.
  art::Painter& painter = atlas_ ? *painter_ : fresh.emplace(out);
  if (one_batch_) {
    SDL_Texture* texture = nullptr;
    SDL_FPoint uv{0, 0};
    atlas_->plain_texel(texture, uv);
    // Shapes without a texture can then be drawn from a texel of the atlas's texture, so they need
    // not break a batch of sprites. The atlas is used unchecked because the constructor sets
    // one_batch_ only after making it.
    painter.set_plain_texel(texture, uv);
  }
  // Without a world view the screen is cleared to black and the canvases and overlays are still
  // drawn. The camera is used unchecked, which relies on a view being returned only when there is
  // an active camera.
  if (const auto view = world_view(scene, screen)) {
    painter.fill_rect({0, 0, width, height}, with_alpha_one(active_camera(scene)->background));
    draw_world(scene, *view, interpolation, painter);
  } else {
    painter.fill_rect({0, 0, width, height}, {0, 0, 0, 1});
  }
  draw_canvases(scene, screen, painter);
  draw_turret_counter(scene, screen, painter);
  draw_advert(scene, screen, painter);
  if (quit_question_) draw_quit_question(screen, painter);
  if (focus_) {
    // The ring scales with what it surrounds: a 200 by 100 rectangle is grown by 7 pixels.
    const ScreenRect ring = grown(*focus_, std::min(focus_->width, focus_->height) * 0.07f);
    draw_sprite(painter, "focus", fill_rect(ring), {{1, 1, 1, 1}, time_});
  }
  painter.flush();
}

void SceneRenderer::draw_sprite(art::Painter& painter, std::string_view name,
                                const art::SpriteFrame& frame, const art::SpriteStyle& style,
                                const void* object) {
  if (atlas_)
    atlas_->draw(painter, name, frame, style, object);
  else
    art::draw_sprite(painter, name, frame, style);
}

namespace {

// A label draws with the sprite it sits on: its own, or the nearest one above it, so that a
// caption on a tile is not hidden by the tile and a lock's caption shows on the lock.
int text_order(const GameObject& o) {
  for (const GameObject* at = &o; at; at = at->parent())
    if (const auto* sprite = at->get<SpriteDisplay>()) return sprite->order;
  return 0;
}

}  // namespace

void SceneRenderer::draw_world(const Scene& scene, const WorldView& view, float interpolation,
                               art::Painter& painter) {
  // The list is a member so that its storage is reused; its pointers are filled in anew for each
  // frame.
  std::vector<WorldItem>& items = world_items_;
  items.clear();
  for (GameObject* o : scene.active_objects()) {
    // What draws nothing is passed over before its parents are asked for a canvas.
    const SpriteDisplay* sprite = o->get<SpriteDisplay>();
    const bool text = o->get<TextLabel>() != nullptr;
    if ((!sprite && !text) || under_canvas(*o)) continue;
    // An object with both a sprite and a text makes two items. They share the sprite's order, and
    // the sprite is pushed first, so its lower sequence number puts it under its own text.
    if (sprite) items.push_back({sprite->order, items.size(), o, sprite});
    if (text) items.push_back({text_order(*o), items.size(), o, nullptr});
  }
  // By order, then as the scene has them: a stable sort's order, without its buffer.
  std::sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
  });
  for (const WorldItem& item : items) {
    GameObject& object = *item.object;
    if (item.sprite) {
      const art::SpriteFrame frame = world_frame(object, *item.sprite, view, interpolation);
      if (!on_screen(frame, view.viewport)) continue;
      const Color tint =
          pressed(object) ? art::times(item.sprite->tint, kPressedTint) : item.sprite->tint;
      draw_sprite(painter, item.sprite->sprite, frame, {tint, time_}, &object);
      continue;
    }
    const TextLabel& text = *object.get<TextLabel>();
    const Placement at = placed(object, interpolation);
    const SDL_FPoint c = view.to_screen(at.position);
    const SpriteDisplay* sprite = object.get<SpriteDisplay>();
    // A text without a sprite of its own gets a box of no width, so it is aligned about the
    // object's position itself. The box is two font sizes high and centred on that point. A font
    // size of 50 at 80 pixels a unit gives 40 pixels.
    const float box_w = sprite ? sprite->size.x * view.pixels_per_unit : 0;
    const float px = text.font_size / 100 * view.pixels_per_unit;
    painter.set_tint({1, 1, 1, 1});
    label(painter, object, text, {c.x - box_w / 2, c.y - px, box_w, 2 * px}, px);
  }
}

void SceneRenderer::draw_canvases(const Scene& scene, const Screen& screen, art::Painter& painter) {
  const float scale = screen.scale();
  for (GameObject* object : screen_elements(scene)) {
    const auto rect = screen_rect(*object, screen);
    if (rect) draw_element(*object, sizing_.drawn(*object, *rect, screen), scale, painter);
  }
}

void SceneRenderer::draw_element(GameObject& object, ScreenRect rect, float scale,
                                 art::Painter& painter) {
  // Only the on-screen controls fade with controls_shown_; at zero the element is passed over
  // together with its caption.
  const float alpha = sizing_.is_control(object) ? controls_shown_ : 1.0f;
  if (alpha <= 0) return;
  const bool down = pressed(object);
  if (down) rect = centred(rect, rect.width * 0.93f, rect.height * 0.93f);
  // A stick takes the place of the element's sprite, while a text is drawn over either.
  if (const OnScreenStick* stick = object.get<OnScreenStick>()) {
    draw_stick(*stick, rect, alpha, painter);
  } else if (const SpriteDisplay* sprite = object.get<SpriteDisplay>()) {
    art::SpriteFrame frame = fill_rect(rect);
    // Without a placement of its own, a sprite keeps its own size about the parent's centre.
    if (!object.get<RectPlacement>()) {
      const Vec3 s = object.transform().world_scale();
      frame = fill_rect(centred(rect, sprite->size.x * std::abs(s.x) * scale,
                                sprite->size.y * std::abs(s.y) * scale));
    }
    const Color tint =
        art::times(down ? art::times(sprite->tint, kPressedTint) : sprite->tint, {1, 1, 1, alpha});
    draw_sprite(painter, sprite->sprite, frame, {tint, time_}, &object);
  }
  if (const TextLabel* text = object.get<TextLabel>()) {
    painter.set_tint({1, 1, 1, 1});
    label(painter, object, *text, {rect.x, rect.y, rect.width, rect.height},
          text->font_size * scale);
  }
}

void SceneRenderer::draw_stick(const OnScreenStick& stick, ScreenRect rect, float alpha,
                               art::Painter& painter) {
  const float side = std::min(rect.width, rect.height);
  const ScreenRect base = centred(rect, side, side);
  draw_sprite(painter, "stick_base", fill_rect(base),
              {{1, 1, 1, (stick.held ? 1.0f : 0.8f) * alpha}, time_});
  const float knob = side * 0.46f;
  // The knob's travel is measured from the base's centre. With a side of 200 the knob is 92 wide,
  // and a deflection of length 1 moves it 100 - 32.2 = 67.8 pixels, so its rim passes the base's
  // edge by 13.8. The stick's y points up, so it is subtracted below.
  const Vec2 k = stick.knob * (side * 0.5f - knob * 0.35f);
  const ScreenRect at{base.x + (side - knob) / 2 + k.x, base.y + (side - knob) / 2 - k.y, knob,
                      knob};
  draw_sprite(painter, "stick_knob", fill_rect(at), {{1, 1, 1, alpha}, time_});
}

void SceneRenderer::label(art::Painter& painter, const GameObject& object, const TextLabel& text,
                          const SDL_FRect& box, float px) {
  if (!font_) return;
  if (!atlas_) {
    font_->draw(painter, text.text, box, px, text.color, align_of(text.align));
    return;
  }
  // A label too far from the screen to reach it, however its text lays out, is not even laid
  // out (a screen away at most: its glyphs need not be baked, nor the labels of the screens
  // beside this one laid out, before they come into sight).
  const SDL_FPoint reach = font_->reach(text.text, px);
  const float across = std::min(reach.x, output_.w), down = std::min(reach.y, output_.h);
  const float middle = box.y + box.h / 2;
  // With an output 1280 wide and a reach of 300, a box starting at 1600 is skipped, as 1300 is
  // still past the edge. The vertical test goes from the box's middle, since text may be taller
  // than its box. A skipped label's frame number is not renewed, so its layout can be forgotten.
  if (box.x - across > output_.w || box.x + box.w + across < 0 || middle - down > output_.h ||
      middle + down < 0)
    return;
  // The key is the object's address. Should a new object come to have an old one's address,
  // laid_out() compares the contents and lays the text out again where they differ.
  Label& kept = labels_[&object];
  kept.used = frame_;
  const TextLayout& layout = laid_out(kept, text.text, box.w, box.h, px, text.color, text.align);
  // The bounds are relative to the box's corner, so this second test uses the text's real extent
  // where the first had only an estimate.
  const SDL_FRect& b = layout.bounds;
  if (!layout.texture || box.x + b.x > output_.w || box.y + b.y > output_.h ||
      box.x + b.x + b.w < 0 || box.y + b.y + b.h < 0)
    return;
  painter.kept_triangles(layout.texture, layout.vertices, layout.indices, {box.x, box.y},
                         kept.placed);
}

// Returns the kept layout while the text, size, box and alignment match and the font still calls
// it current; otherwise lays it out again into the same storage. Tinting comes last in the test,
// so a layout that must be remade anyway is not recoloured first. The font is used unchecked, so
// callers test font_ before coming here.
const TextLayout& SceneRenderer::laid_out(Label& l, std::string_view text, float w, float h,
                                          float px, Color color, TextLabel::Align align) {
  // A label that fades keeps its glyph quads and takes the new colour.
  if (l.text == text && l.px == px && l.w == w && l.h == h && l.align == align &&
      font_->current(l.layout) && (l.color == color || Font::tint(l.layout, color))) {
    // The painter's placed copy still has the old colour, so it has to be made again from the
    // recoloured layout.
    if (l.color != color) l.placed.current = false;
    l.color = color;
    return l.layout;
  }
  l.placed.current = false;
  l.text = text;
  l.px = px, l.w = w, l.h = h;
  l.color = color;
  l.align = align;
  font_->lay_out(text, w, h, px, color, align_of(align), l.layout);
  return l.layout;
}

void SceneRenderer::draw_quit_question(const Screen& screen, art::Painter& painter) {
  const QuitLayout layout = quit_layout(screen);
  const float s = screen.scale();
  painter.set_transform({});
  painter.set_tint({1, 1, 1, 1});
  draw_sprite(painter, "rect", fill_rect({0, 0, screen.width, screen.height}), {kQuitDim, time_});
  draw_sprite(painter, "panel", fill_rect(layout.panel), {{1, 1, 1, 1}, time_});
  draw_sprite(painter, "button_play", fill_rect(layout.keep_playing), {{1, 1, 1, 1}, time_});
  draw_sprite(painter, "button_close", fill_rect(layout.quit), {{1, 1, 1, 1}, time_});
  if (!font_) return;
  const ScreenRect& p = layout.panel;
  font_->draw(painter, "Quit Knockball?", {p.x, p.y + 40 * s, p.width, 90 * s}, 60 * s, kPanelInk,
              TextAlign::Center);
  // The captions sit under the buttons in boxes 25 scaled pixels wider on each side: at scale 1, a
  // button from 300 to 420 has its caption between 275 and 445.
  for (const auto& [button, caption] :
       {std::pair{layout.keep_playing, "Keep playing"}, std::pair{layout.quit, "Quit"}})
    font_->draw(
        painter, caption,
        {button.x - 25 * s, button.y + button.height + 10 * s, button.width + 50 * s, 40 * s},
        28 * s, kPanelInk, TextAlign::Center);
}

void SceneRenderer::draw_turret_counter(const Scene& scene, const Screen& screen,
                                        art::Painter& painter) {
  const auto tally = turret_tally(scene);
  if (!tally) return;
  const ScreenRect box = turret_counter_rect(screen);
  painter.set_transform({});
  painter.set_tint({1, 1, 1, 1});
  draw_sprite(painter, "panel", fill_rect(box), {{1, 1, 1, 1}, time_});
  if (!font_) return;
  // The string is built only when the tally changes; in other frames laid_out() finds the same
  // text and returns the kept layout. That layout has its own member outside labels_, so the sweep
  // in draw() does not touch it.
  if (*tally != counted_) {
    counted_ = *tally;
    counter_text_ = "Turrets " + std::to_string(tally->left) + " / " + std::to_string(tally->total);
  }
  const TextLayout& layout = laid_out(turret_counter_, counter_text_, box.width, box.height,
                                      box.height * 0.5f, kPanelInk, TextLabel::Align::Center);
  if (layout.texture)
    painter.kept_triangles(layout.texture, layout.vertices, layout.indices, {box.x, box.y},
                           turret_counter_.placed);
}

void SceneRenderer::draw_advert(const Scene& scene, const Screen& screen, art::Painter& painter) {
  Adverts* adverts = scene.find_service<Adverts>();
  const AdOverlay* overlay = adverts ? adverts->network().overlay() : nullptr;
  if (!overlay) return;
  AdNetwork& network = adverts->network();
  painter.set_transform({});
  painter.set_tint({1, 1, 1, 1});
  const ScreenRect whole{0, 0, screen.width, screen.height};
  // The height is the unit here even on a tall screen, unlike in fill_rect(): 1600 by 800 gives a
  // backdrop of 2 by 1 units.
  const float unit = screen.height;
  draw_sprite(painter, "background_menu", rect_frame(whole, {whole.width / unit, 1}, unit),
              {{1, 1, 1, 1}, time_});
  // The card keeps the 16:9 reference's proportions in the middle of the screen.
  const float ref_w = ScreenCanvas::kReferenceWidth * screen.scale();
  const float ref_h = ScreenCanvas::kReferenceHeight * screen.scale();
  const ScreenRect card = centred(whole, ref_w * 0.62f, ref_h * 0.62f);
  draw_sprite(painter, "panel", fill_rect(card), {{1, 1, 1, 1}, time_});
  const float px = ref_h * 0.07f;
  const bool rewarded = overlay->kind == AdKind::Rewarded;
  if (font_) {
    const SDL_FRect title{card.x, card.y + card.height * 0.08f, card.width, px * 1.4f};
    font_->draw(painter, rewarded ? "Rewarded video" : "Advertisement", title, px,
                {0.16f, 0.13f, 0.25f, 1}, TextAlign::Center);
  }
  const float icon = card.height * 0.4f;
  draw_sprite(painter, "button_advert", fill_rect(centred(card, icon, icon)),
              {{1, 1, 1, 1}, time_});
  const double left = network.seconds_left();
  const ScreenRect close = advert_close_rect(screen);
  // The close button replaces the countdown once no time is left. Rounding up shows 4.2 seconds as
  // 5 and 0.3 as 1, so the count does not reach 0 while the wait still lasts.
  if (left > 0) {
    draw_sprite(painter, "circle", fill_rect(close), {{0.1f, 0.08f, 0.2f, 0.6f}, time_});
    if (font_)
      font_->draw(painter, std::to_string(static_cast<int>(std::ceil(left))),
                  {close.x, close.y, close.width, close.height}, close.height * 0.55f, {1, 1, 1, 1},
                  TextAlign::Center);
  } else {
    draw_sprite(painter, "button_close", fill_rect(close), {{1, 1, 1, 1}, time_});
  }
  if (font_ && rewarded) {
    const SDL_FRect note{card.x, card.y + card.height * 0.78f, card.width, px};
    font_->draw(painter, left > 0 ? "Watch to the end for your reward" : "Reward earned!", note,
                px * 0.6f, {0.3f, 0.25f, 0.4f, 1}, TextAlign::Center);
  }
}

}  // namespace kb
