// The drawings behind the catalogue, one function each, by the family of sprites.
#pragma once

#include <vector>

#include "app/art/painter.hpp"
#include "app/art/sprites.hpp"

// The drawings behind the catalogue. Square drawings work in the unit box [-0.5, 0.5]^2 (the
// catalogue fits it into the sprite's shorter side); stretched drawings get the sprite's own
// size and fill the box [-w/2, w/2] x [-h/2, h/2].
namespace kb::art {

using Drawing = SpritePart::Draw;

// Collects the parts of a drawing that moves inside, each given in the drawing's own local
// space; the catalogue has put that space on the screen.
class Parts {
 public:
  // box: the sprite's own box in that local space, centred on its origin.
  Parts(std::vector<SpritePart>& out, const Affine& frame, Vec2 box)
      : out_(out), frame_(frame), box_(box) {}
  void add(Drawing draw, Vec2 size, const Affine& place = {}, Color tint = {1, 1, 1, 1}) {
    out_.push_back({draw, size, place.then(frame_), frame_.scale(), tint});
  }
  // A part that reaches past the sprite's box, cut to it on the screen.
  void add_cut(Drawing draw, Vec2 size, const Affine& place);

 private:
  std::vector<SpritePart>& out_;
  Affine frame_;
  Vec2 box_;
};
// The parts of a moving drawing at this time, for a sprite of this size.
using Animation = void (*)(Parts&, Vec2 size, float time);

// The house style: flat colours, a soft highlight, one dark outline.
inline const Color kInk = rgb(0x2a2140);
inline constexpr float kEdge = 0.045f;  // outline width of a unit-sized sprite
inline const Color kSkin = rgb(0xf6c9a0);
inline const Color kWhite = rgb(0xffffff);

// A ball's disc: a radial shade lit from the top left and an outline.
void ball_disc(Painter& p, Color base, float radius = 0.5f);
// Over a ball's features: a shadow towards the lower right, a highlight and the outline.
void ball_finish(Painter& p, float radius = 0.5f);
// A glassy highlight on the upper left of a round shape.
void gloss(Painter& p, Vec2 centre, float radius);
void eye(Painter& p, Vec2 at, float size, Vec2 look = {0.02f, -0.01f});
void smile(Painter& p, Vec2 at, float radius, float width);

// Balls.
void ball_man(Painter&, Vec2, float);
void ball_woman(Painter&, Vec2, float);
void ball_kid(Painter&, Vec2, float);
void ball_oldman(Painter&, Vec2, float);
void ball_beach(Painter&, Vec2, float);
void ball_shield(Painter&, Vec2, float);
void ball_world(Painter&, Vec2, float);
void ball_blade(Painter&, Vec2, float);

// Hazards.
void turret(Painter&, Vec2, float);
void turret_staggered(Painter&, Vec2, float);
void turret_rocket(Painter&, Vec2, float);
void turret_freeze(Parts&, Vec2, float);
void bullet(Painter&, Vec2, float);
void rocket(Parts&, Vec2, float);
void freeze_shot(Parts&, Vec2, float);
void explosion(Parts&, Vec2, float);
void spikes(Painter&, Vec2, float);
void fire(Parts&, Vec2, float);
void power_wave(Parts&, Vec2, float);
void power_orb(Parts&, Vec2, float);

// The world.
void ground(Parts&, Vec2, float);
void ground_deep(Parts&, Vec2, float);
void ground_moon(Parts&, Vec2, float);
void ground_moon_deep(Parts&, Vec2, float);
void wall(Parts&, Vec2, float);
void box(Painter&, Vec2, float);
void cage(Painter&, Vec2, float);
void background_season1(Parts&, Vec2, float);
void background_season2(Parts&, Vec2, float);
void background_menu(Parts&, Vec2, float);
void cue_jump(Painter&, Vec2, float);
void cue_down(Painter&, Vec2, float);

// Screens and controls.
void panel(Painter&, Vec2, float);
void button(Painter&, Vec2, float);
void button_play(Painter&, Vec2, float);
void button_ball(Painter&, Vec2, float);
void button_sound_on(Painter&, Vec2, float);
void button_sound_off(Painter&, Vec2, float);
void button_back(Painter&, Vec2, float);
void button_menu(Painter&, Vec2, float);
void button_map(Painter&, Vec2, float);
void button_retry(Painter&, Vec2, float);
void button_next(Painter&, Vec2, float);
void button_advert(Painter&, Vec2, float);
void button_close(Painter&, Vec2, float);
void button_jump(Painter&, Vec2, float);
void button_down(Painter&, Vec2, float);
void stick_base(Painter&, Vec2, float);
void stick_knob(Painter&, Vec2, float);
void level_open(Painter&, Vec2, float);
void level_locked(Painter&, Vec2, float);
void lock(Painter&, Vec2, float);
void focus(Painter&, Vec2, float);
void selected(Painter&, Vec2, float);
void star(Painter&, Vec2, float);

// Plain shapes, for the content's own bars, fades and markers (tint them).
void rect(Painter&, Vec2, float);
void rounded_rect(Painter&, Vec2, float);
void circle(Painter&, Vec2, float);

}  // namespace kb::art
