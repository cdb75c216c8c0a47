/*
 * Turns the store's status into one line of text on the scene's notice, anew after each frame. The
 * failing, elsewhere and handed_over states have a steady text that stays as long as they do; a
 * change to saved or memory_only starts a passing text with a countdown instead. A steady text
 * wins over a passing one, and with neither the notice is hidden.
 */
#include "app/window/save_notice.hpp"

#include <cerrno>
#include <utility>

#include "platform/ui/ui.hpp"

namespace kb {

namespace {

using State = SaveStatus::State;

constexpr float kSavedSeconds = 3;
constexpr float kMemoryOnlySeconds = 8;

// Passes null on, so a nested lookup gives null when the outer object is missing.
GameObject* child(GameObject* o, const char* name) {
  return o ? o->find_child(name) : nullptr;
}

std::string failing_text(int error) {
  const char* why = "storage cannot be written";
  if (error == ENOSPC || error == EDQUOT) why = "storage is full";
  if (error == EIO) why = "storage reports an error";
  return std::string("Progress not saved: ") + why + ". Trying again…";
}

}  // namespace

SaveNotice::SaveNotice(Session& session)
    : session_(session),
      root_(session.object("SaveNotice")),
      label_(child(child(root_, "SaveNoticePanel"), "SaveNoticeText")),
      play_here_(child(child(root_, "SaveNoticePanel"), "SaveNoticePlayHere")) {}

void SaveNotice::in_tabs(std::function<void()> ask) {
  tabs_ = true;
  ask_ = std::move(ask);
}

bool SaveNotice::owns(const GameObject& object) const {
  // Climbs through the parents, so root_ itself counts as well as all below it.
  for (const GameObject* o = &object; o; o = o->parent())
    if (o == root_) return true;
  return false;
}

bool SaveNotice::take(GameObject& pressed) {
  if (&pressed != play_here_) return false;
  // Without a request the press is still taken, and does nothing.
  if (ask_) ask_();
  return true;
}

std::string SaveNotice::steady_text(const SaveStatus& status) const {
  switch (status.state) {
    case State::failing:
      return failing_text(status.error);
    case State::elsewhere:
      return tabs_ ? "Knockball is open in another tab: your progress is handed to it"
                   : "Knockball is open in another window: your progress is handed to it";
    case State::handed_over:
      return "Knockball moved to another tab: your progress is handed to it";
    case State::saved:
    case State::memory_only:
      break;
  }
  return "";
}

void SaveNotice::after_frame(float frame_time) {
  const FileStore* store = session_.file_store();
  // show uses root_ and label_ unchecked; only play_here_ may be missing there.
  if (!root_ || !label_ || !store) return;
  const SaveStatus status = store->status();
  // last_ begins as saved, so a store that is saved from the start announces nothing.
  if (status.state != last_) {
    if (status.state == State::saved) {
      passing_ = "Progress saved";
      passing_left_ = kSavedSeconds;
    } else if (status.state == State::memory_only) {
      passing_ = "Progress cannot be saved here: it is kept until the game closes";
      passing_left_ = kMemoryOnlySeconds;
    }
    last_ = status.state;
  }
  // The frame that starts a text counts too: if it took 0.5 s, 2.5 of the 3 seconds are left.
  passing_left_ -= frame_time;
  const std::string steady = steady_text(status);
  const bool offer =
      ask_ && (status.state == State::elsewhere || status.state == State::handed_over);
  show(steady.empty() && passing_left_ > 0 ? passing_ : steady, offer);
}

void SaveNotice::show(const std::string& text, bool play_here) {
  text_ = text;
  root_->set_active(!text.empty());
  if (TextLabel* label = label_->get<TextLabel>()) label->text = text;
  if (play_here_) play_here_->set_active(play_here);
  // Beside Play here the text keeps to the panel's left part.
  if (auto* place = label_->get<RectPlacement>()) {
    place->size.x = play_here ? 440 : 640;
    place->offset.x = play_here ? -110 : 0;
  }
}

}  // namespace kb
