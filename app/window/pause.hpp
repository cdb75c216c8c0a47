// The pause panel of a level.
#pragma once

#include <functional>

#include "app/headless/session.hpp"

namespace kb {

// The panel that stops a level: the scene's "Pause" canvas (Continue, Retry, Level map, Main
// menu and the sound switch), opened by the level's menu button, a key or pad, the system's
// back gesture, or the game going to the background. While it is open the front end holds the
// game's loop still. Its buttons run the level's own operations: Retry the level's try-again
// button, Main menu the level's menu button as it was before the panel, Level map the same and
// then the menu's way to the season's map. A session being recorded adds Save session, which
// hands the recording so far to the player as a file and leaves the panel open.
class PausePanel {
 public:
  explicit PausePanel(Session& session);

  // The level being played (1 to the last of the level list), or 0 in the menus.
  int level() const;
  bool is_open() const { return open_; }
  const GameObject* root() const { return root_; }
  bool owns(const GameObject& object) const;

  // Shows Save session on the panel from now on; `save` runs after the frame in which it was
  // pressed, so that the recording it hands on holds that frame and its check.
  void offer_session_save(std::function<void()> save);

  // Opens the panel, in a level only.
  void open();
  void resume();
  // Takes over a press of the level's menu button or of one of the panel's own buttons;
  // false for any other button, which fires as usual.
  bool take(GameObject& pressed);
  // After each frame: saves the session if asked, keeps the sound switch true and, once a
  // return to the menu is home, goes on to the season's map.
  void after_frame();

 private:
  GameObject* level_button(const char* display, const char* name) const;
  void leave(bool to_map);

  Session& session_;
  GameObject* root_ = nullptr;
  GameObject* menu_ = nullptr;  // the menu content, active while the menus show
  std::vector<GameObject*> levels_;
  bool open_ = false;
  int map_season_ = 0;  // the season whose map a return heads for, or 0
  std::function<void()> save_;
  bool save_asked_ = false;
};

}  // namespace kb
