#include "app/frontend/front_end.hpp"

#include <algorithm>

#include "app/render/view.hpp"
#include "platform/ads/ads.hpp"

namespace kb {

namespace {

Vec2 direction(Command c) {
  switch (c) {
    case Command::Up:
      return {0, -1};
    case Command::Down:
      return {0, 1};
    case Command::Left:
      return {-1, 0};
    case Command::Right:
      return {1, 0};
    default:
      return {};
  }
}

// Commands that act on the focused button, as opposed to going back or pausing.
bool on_focus(Command c) {
  return c != Command::Back && c != Command::Pause;
}

// The level's own controls (stick, jump, down and menu, on its "Canvas") are played, not
// chosen: a key or pad reaches them directly.
bool on_level_controls(const GameObject& object) {
  for (const GameObject* o = object.parent(); o; o = o->parent())
    if (o->name() == "Canvas") return true;
  return false;
}

}  // namespace

FrontEnd::FrontEnd(Session& session, ReplayRecorder* recorder)
    : session_(session), recorder_(recorder), controls_(session.player_input()), pause_(session) {
  controls_.set_interceptor([this](GameObject& pressed) { return pause_.take(pressed); });
}

void FrontEnd::handle(const SDL_Event& e) {
  controls_.handle(e, session_.scene());
}

void FrontEnd::set_background(bool background) {
  background_ = background;
  if (background) pause_.open();
}

bool FrontEnd::back() {
  return go_back();
}

bool FrontEnd::go_back() {
  if (advert_showing()) {
    session_.player_input().close_advert();
  } else if (pause_.is_open()) {
    pause_.resume();
  } else if (controls_.covered(session_.scene())) {
    // Loading: the gesture is taken and does nothing, as every other input.
  } else if (pause_.level() != 0) {
    pause_.open();
  } else if (GameObject* back = focus_.named("Back")) {
    controls_.press(*back);
  } else {
    return false;
  }
  return true;
}

bool FrontEnd::advert_showing() const {
  const Adverts* ads = session_.scene().find_service<Adverts>();
  return ads && ads->showing();
}

bool FrontEnd::stopped() const {
  return background_ || advert_showing() || pause_.is_open();
}

void FrontEnd::confirm() {
  if (advert_showing()) {
    session_.player_input().close_advert();
  } else if (GameObject* o = focus_.current()) {
    controls_.press(*o);
  }
}

void FrontEnd::command(Command c) {
  switch (c) {
    case Command::Confirm:
      confirm();
      break;
    case Command::Back:
      go_back();
      break;
    case Command::Pause:  // in a level only
      if (pause_.is_open()) {
        pause_.resume();
      } else if (!controls_.covered(session_.scene())) {
        pause_.open();
      }
      break;
    default:
      focus_.move(direction(c));
      break;
  }
}

void FrontEnd::frame(float frame_time) {
  // While the highlight is hidden (at launch, after a touch or click) the first key or pad
  // input only shows where the focus is: it neither moves it nor presses.
  for (Command c : controls_.take_commands())
    if (ring_shown_ || !on_focus(c)) command(c);
  ring_shown_ = controls_.keys_in_use();
  // The loop's resume starts its step clock afresh, so nothing jumps when it comes back.
  session_.player_input().set_paused(stopped());
  controls_.set_modal(pause_.is_open() ? pause_.root() : nullptr);
  controls_.apply();
  if (recorder_) {
    const Input& input = session_.input();
    recorder_->before_frame(input.axis("Horizontal"), input.axis("Vertical"),
                            controls_.take_presses());
  }
  session_.frame(frame_time);
  if (recorder_) recorder_->after_frame();
  controls_.prune(session_.scene());
  pause_.after_frame();
  refresh_focus();
}

// The buttons a key can choose: on the screen, not the level's own controls, each the one a
// tap at its centre would press, and each doing something.
void FrontEnd::refresh_focus() {
  controls_.set_modal(pause_.is_open() ? pause_.root() : nullptr);
  const float w = controls_.output_width(), h = controls_.output_height();
  const auto all = controls_.touchables(session_.scene());
  std::vector<Touchable> choices;
  for (const Touchable& t : all) {
    const Button* b = t.object->get<Button>();
    const float cx = t.drawn.x + t.drawn.width / 2, cy = t.drawn.y + t.drawn.height / 2;
    if (!b || on_level_controls(*t.object) || cx < 0 || cy < 0 || cx > w || cy > h) continue;
    if (b->targets.empty() && !pause_.owns(*t.object)) continue;
    const auto top = std::find_if(all.begin(), all.end(),
                                  [&](const Touchable& u) { return u.area.contains(cx, cy); });
    if (top != all.end() && top->object == t.object) choices.push_back(t);
  }
  focus_.update(std::move(choices));
  controls_.set_navigating(!focus_.empty() || advert_showing());
}

std::optional<ScreenRect> FrontEnd::focus_rect() const {
  if (!ring_shown_) return std::nullopt;
  if (Adverts* ads = session_.scene().find_service<Adverts>(); ads && ads->showing()) {
    if (ads->network().seconds_left() > 0) return std::nullopt;
    return advert_close_rect(controls_.screen());
  }
  return focus_.rect();
}

}  // namespace kb
