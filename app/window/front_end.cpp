#include "app/window/front_end.hpp"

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

// The level's own controls (stick, jump, down and menu, on its "Canvas") are played, not
// chosen: a key or pad reaches them directly.
bool on_level_controls(const GameObject& object) {
  for (const GameObject* o = object.parent(); o; o = o->parent())
    if (o->name() == "Canvas") return true;
  return false;
}

}  // namespace

FrontEnd::FrontEnd(Session& session, ReplayRecorder* recorder)
    : session_(session),
      adverts_(session.scene().find_service<Adverts>()),
      recorder_(recorder),
      controls_(session.player_input()),
      pause_(session),
      save_notice_(session) {
  controls_.set_interceptor(
      [this](GameObject& pressed) { return pause_.take(pressed) || save_notice_.take(pressed); });
}

void FrontEnd::handle(const SDL_Event& e) {
  // The question over the menu takes every touch and click; keys come to it as commands.
  if (quit_.is_open() && (e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEBUTTONDOWN)) {
    if (e.type == SDL_FINGERDOWN) {
      quit_.press_at(e.tfinger.x * controls_.output_width(),
                     e.tfinger.y * controls_.output_height(), controls_.screen());
    } else if (e.button.which != SDL_TOUCH_MOUSEID) {
      const SDL_FPoint p = controls_.to_output(e.button.x, e.button.y);
      quit_.press_at(p.x, p.y, controls_.screen());
    }
    return;
  }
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
  } else if (quit_.is_open()) {
    quit_.close();
  } else if (controls_.covered(session_.scene())) {
    // Loading: the gesture is taken and does nothing, as every other input.
  } else if (pause_.level() != 0) {
    pause_.open();
  } else if (GameObject* back = focus_.named("Back")) {
    controls_.press(*back);
  } else if (ask_quit_) {
    quit_.open();
  } else {
    return false;
  }
  return true;
}

bool FrontEnd::advert_showing() const {
  return adverts_ && adverts_->showing();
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
  if (quit_.is_open()) {
    if (c == Command::Confirm) quit_.confirm();
    if (c == Command::Back) quit_.close();
    quit_.move(direction(c));
    return;
  }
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
  // The first key or pad input both shows where the focus is and acts on it.
  for (Command c : controls_.take_commands()) command(c);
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
  save_notice_.after_frame(frame_time);
  refresh_focus();
}

// The buttons a key can choose: on the screen, not the level's own controls, each the one a
// tap at its centre would press, and each doing something.
void FrontEnd::refresh_focus() {
  controls_.set_modal(pause_.is_open() ? pause_.root() : nullptr);
  std::vector<Touchable> choices;
  // In play only the level's own controls show: with no button to choose, nothing is laid out.
  const auto& buttons = session_.scene().active_objects_with<Button>();
  if (std::any_of(buttons.begin(), buttons.end(),
                  [&](const GameObject* o) { return choosable(*o); }))
    choices = focus_choices();
  focus_.update(std::move(choices));
  controls_.set_navigating(!focus_.empty() || advert_showing());
  controls_.set_in_level(pause_.level() != 0);
}

bool FrontEnd::choosable(const GameObject& object) const {
  const Button* b = object.get<Button>();
  return b && !on_level_controls(object) &&
         (!b->targets.empty() || pause_.owns(object) || save_notice_.owns(object));
}

std::vector<Touchable> FrontEnd::focus_choices() const {
  const float w = controls_.output_width(), h = controls_.output_height();
  const auto all = controls_.touchables(session_.scene());
  std::vector<Touchable> choices;
  for (const Touchable& t : all) {
    const float cx = t.drawn.x + t.drawn.width / 2, cy = t.drawn.y + t.drawn.height / 2;
    if (!choosable(*t.object) || cx < 0 || cy < 0 || cx > w || cy > h) continue;
    const auto top = std::find_if(all.begin(), all.end(),
                                  [&](const Touchable& u) { return u.area.contains(cx, cy); });
    if (top != all.end() && top->object == t.object) choices.push_back(t);
  }
  return choices;
}

std::optional<ScreenRect> FrontEnd::focus_rect() const {
  if (!ring_shown_) return std::nullopt;
  if (quit_.is_open()) return quit_.chosen_rect(controls_.screen());
  if (advert_showing()) {
    if (adverts_->network().seconds_left() > 0) return std::nullopt;
    return advert_close_rect(controls_.screen());
  }
  return focus_.rect();
}

}  // namespace kb
