// The front end: the player's side of a running game: input, focus, pause, notices.
#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "app/controls/controls.hpp"
#include "app/headless/session.hpp"
#include "app/window/focus.hpp"
#include "app/window/pause.hpp"
#include "app/window/quit.hpp"
#include "app/window/save_notice.hpp"
#include "platform/replay/level_recorder.hpp"

namespace kb {

class Adverts;

// The player's side of a running game, apart from the window: the devices turned into input,
// the focus that keys and pads move, the pause panel, the save notice and the recording. The
// window feeds it its events and frame times and draws what it shows; a test can feed it
// events alone.
class FrontEnd {
 public:
  FrontEnd(Session& session, ReplayRecorder* recorder);
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  Controls& controls() { return controls_; }
  const PausePanel& pause() const { return pause_; }
  PausePanel& pause() { return pause_; }
  SaveNotice& save_notice() { return save_notice_; }

  void handle(const SDL_Event& event);
  // The game went to the background (focus lost, window or page hidden) or came back. Going
  // there in a level opens the pause panel, which stays open when the game comes back.
  void set_background(bool background);
  // The system's back gesture: the same as Escape. False when there is nothing to go back
  // from (the main menu, where the page may leave), unless quitting is asked first.
  bool back();
  // On the desktop: Escape on the main menu asks whether to quit.
  void ask_before_quitting() { ask_quit_ = true; }
  // The player answered Quit.
  bool quit_chosen() const { return quit_.quit(); }
  // The question whether to quit shows.
  bool quit_asked() const { return quit_.is_open(); }
  // One frame: commands from keys and pads, the axes, the game's frame, what follows it.
  void frame(float frame_time);

  // Game time stands still: in the background, behind an advert, or paused by the player.
  bool stopped() const;
  // The button that Enter, Space or pad A would press now.
  GameObject* focused() const { return focus_.current(); }
  // Where the focus highlight goes, while keys or a pad are in use.
  std::optional<ScreenRect> focus_rect() const;

 private:
  void command(Command c);
  bool go_back();
  void confirm();
  bool advert_showing() const;
  void refresh_focus();
  // A button a key may choose: one that does something, not one of the level's own controls.
  bool choosable(const GameObject& object) const;
  // Of the buttons a tap could press, those on the screen and choosable, each the one a tap at
  // its centre would press.
  std::vector<Touchable> focus_choices() const;

  Session& session_;
  // The session's adverts, asked for several times a frame: a session makes its services once.
  Adverts* adverts_;
  ReplayRecorder* recorder_;
  Controls controls_;
  Focus focus_;
  PausePanel pause_;
  QuitQuestion quit_;
  bool ask_quit_ = false;
  SaveNotice save_notice_;
  bool background_ = false;
  bool ring_shown_ = false;  // keys or a pad are in use: the focus is highlighted
};

}  // namespace kb
