// app/web: the browser build's side of the page: its frames and the saves in IndexedDB.
#pragma once

#include <functional>
#include <string>

#include "platform/store/file_ops.hpp"
#include "platform/ui/ui.hpp"

namespace kb::web {

// The browser build's side of the front end. The page drives the frames (one per animation
// frame of the browser); the saved-progress folder lives in the browser's IndexedDB.

// Calls frame() once per browser frame until it returns false, and once more at once when
// the page is hidden. Never returns, and the caller's locals do not last: what frame() uses
// must live on the heap for as long as the page.
[[noreturn]] void run_frames(std::function<bool()> frame);

// File operations for the store whose folder flush, the last step of each commit, also writes
// the save folder back to IndexedDB, and whose folder lock is the page's lock in the browser.
FileOps& save_file_ops();
// What Play here does: asks the tab that holds the save folder to hand it over; empty where
// the browser cannot pass the request on.
std::function<void()> save_folder_request();

// Whether the page's layout may have changed since the last call (always on the first): a
// resize, a turn of the phone, or another output size of the canvas. The safe area and the
// rotate hint are read again then, and only then: reading the layout makes the browser lay
// the page out again.
bool layout_changed();

// Sets the screen's safe-area insets from the page's env(safe-area-inset-*), in output pixels
// (the screen's width and height are the canvas's output size), as layout_changed() last read
// them.
void read_safe_area(Screen& screen);

// Whether the page asks the player to turn the phone (the game waits meanwhile), as
// layout_changed() last read it.
bool rotate_hint_showing();

// Marks a step of the page's start (performance.mark), for the start's figures: where the time
// before the first frame went.
void mark_start(const char* step);

// Marks the first frame shown, for the page's load-time figure, with the milliseconds its
// drawing spent baking sprites and glyphs.
void mark_first_frame(double bake_ms);

// The parts of a frame that the page's frame figures tell apart: the game's frame (the front
// end's, the input applied and the session's frame) and the drawing of the picture.
// kb_test_frame_part_ms(part), exported to the page, returns the milliseconds a part has taken
// since launch.
enum class FramePart { Game, Drawing };
// Times one part of a frame, from its making to its end.
class FramePartTimer {
 public:
  explicit FramePartTimer(FramePart part);
  FramePartTimer(const FramePartTimer&) = delete;
  FramePartTimer& operator=(const FramePartTimer&) = delete;
  ~FramePartTimer();

 private:
  FramePart part_;
  double began_;
};

// What kb_back(), which the page calls on the system's back gesture, does: false when the
// game has nothing to go back from, and the page may leave.
void on_back(std::function<bool()> back);

// Whether the page's address asks for the session to be recorded (`?record`).
bool recording_asked();
// What kb_session_recording(), exported to the page, returns: the recording so far, as a
// whole file that the page offers for download (Shift+R, and download_recording()).
void offer_recording(std::function<std::string()> recording);
// Hands the recording so far to the browser as a downloaded file.
void download_recording();

// What kb_test_state(), exported to the page, returns.
void expose_state(std::function<std::string()> state);
// What kb_test_enter_level(n), exported to the page, does: the end-to-end test goes straight
// into a level to time its frames.
void expose_level_entry(std::function<bool(int)> enter);

}  // namespace kb::web
