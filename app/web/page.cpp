#include "app/web/page.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/headless/message.hpp"
#include "platform/files/files.hpp"

namespace kb::web {

namespace {

// Module.kbSyncSave (web/save.js) coalesces overlapping requests into one more write.
EM_JS(void, sync_save_folder, (), {
  if (Module.kbSyncSave) Module.kbSyncSave();
});

// Whether another page of the game holds the save folder (web/save.js).
EM_JS(int, save_folder_taken, (), { return Module.kbSave && Module.kbSave.taken ? 1 : 0; });

// How the last copy of the save folder to IndexedDB went (web/save.js): 0 done, 1 under way,
// 2 failed for want of room, 3 failed otherwise.
EM_JS(int, save_folder_flushed, (), { return Module.kbSaveFlushed ? Module.kbSaveFlushed() : 0; });

// Whether the page can ask another tab for the save folder, and the asking.
EM_JS(int, save_folder_can_be_asked, (),
      { return Module.kbSave && Module.kbSave.canHandOver ? 1 : 0; });
EM_JS(void, ask_for_save_folder, (), {
  if (Module.kbAskForSave) Module.kbAskForSave();
});

// This page's record of progress handed over, and how its last write went (web/save.js).
EM_JS(void, write_handed_over, (const char* key, const char* bytes, int size),
      { Module.kbHandoverWrite(UTF8ToString(key), HEAPU8.slice(bytes, bytes + size)); });
EM_JS(int, handed_over_written, (), { return Module.kbHandoverWritten(); });

// The records of progress handed over as last read, each as its key's length and UTF-8 bytes,
// its size (-1 for a record that holds no bytes) and its bytes (only up to limit), the numbers
// 32-bit little-endian: their length, then the bytes.
EM_JS(int, handed_over_size, (int limit), {
  var parts = [];
  var number = function(n) {
    var bytes = new Uint8Array(4);
    new DataView(bytes.buffer).setInt32(0, n, true);
    parts.push(bytes);
  };
  Module.kbHandover.records.forEach(function(record) {
    var key = new TextEncoder().encode(String(record[0]));
    var bytes = record[1] instanceof Uint8Array ? record[1] : null;
    var size = bytes ? bytes.length : -1;
    number(key.length);
    parts.push(key);
    number(size);
    if (size >= 0 && size <= limit) parts.push(bytes);
  });
  var text = new Uint8Array(parts.reduce(
      function(sum, part) { return sum + part.length; }, 0));
  parts.reduce(
      function(at, part) {
        text.set(part, at);
        return at + part.length;
      },
      0);
  Module.kbHandover.text = text;
  return text.length;
});
EM_JS(void, handed_over_copy, (char* out), {
  HEAPU8.set(Module.kbHandover.text, out);
  Module.kbHandover.text = null;
});
EM_JS(void, remove_handed_over, (const char* key, const char* bytes, int size),
      { Module.kbHandoverRemove(UTF8ToString(key), HEAPU8.slice(bytes, bytes + size)); });

EM_JS(void, performance_mark_step, (const char* step), { performance.mark(UTF8ToString(step)); });

EM_JS(void, performance_mark, (double bake_ms),
      { performance.mark('kb-first-frame', {detail : {bake_ms : bake_ms}}); });

// Whether the page's layout may have changed since the last call: on the first call, after a
// resize or a turn of the phone, or when the canvas's output size differs from last time.
// Reading the layout forces the browser to lay the page out again, so frames read it only then.
EM_JS(int, page_layout_changed, (), {
  var canvas = Module.canvas;
  var seen = Module.kbLayoutSeen;
  if (!seen) {
    seen = Module.kbLayoutSeen = {stale : true, width : 0, height : 0};
    var mark = function() {
      seen.stale = true;
    };
    window.addEventListener('resize', mark);
    window.addEventListener('orientationchange', mark);
  }
  if (!seen.stale && seen.width == canvas.width && seen.height == canvas.height) return 0;
  seen.stale = false;
  seen.width = canvas.width;
  seen.height = canvas.height;
  return 1;
});

// Reads the safe-area insets into insets[0..3], left, top, right, bottom (the #safe-area
// element is padded by env(safe-area-inset-*)), in output pixels of the canvas; returns 1 while
// the page shows its rotate hint.
EM_JS(int, read_page_layout, (float* insets), {
  var at = insets >> 2;
  var probe = document.getElementById('safe-area');
  var canvas = Module.canvas;
  var rect = canvas.getBoundingClientRect();
  var ratio = rect.width > 0 ? canvas.width / rect.width : (window.devicePixelRatio || 1);
  var style = probe ? getComputedStyle(probe) : null;
  var names = [ 'padding-left', 'padding-top', 'padding-right', 'padding-bottom' ];
  names.forEach(function(name, side) {
    var css = style ? parseFloat(style.getPropertyValue(name)) || 0 : 0;
    HEAPF32[at + side] = css * ratio;
  });
  var hint = document.getElementById('rotate');
  return hint && getComputedStyle(hint).display != 'none' ? 1 : 0;
});

EM_JS(bool, address_asks_recording, (),
      { return new URLSearchParams(location.search).has('record'); });

// The page offers the recording from the keyboard once there is something to download.
EM_JS(void, show_recording_offer, (), {
  if (Module.kbOfferSession) Module.kbOfferSession();
});

EM_JS(void, download_session, (), {
  if (Module.kbDownloadSession) Module.kbDownloadSession();
});

class SaveFolderOps : public FileOps {
 public:
  bool sync_dir(const std::string& dir) override {
    const bool ok = FileOps::sync_dir(dir);
    sync_save_folder();
    return ok;
  }
  // The page's file system is its own: the lock that keeps two pages apart is the browser's.
  int try_lock(const std::string& path) override {
    if (!save_folder_taken()) return FileOps::try_lock(path);
    errno = EWOULDBLOCK;
    return -1;
  }
  bool still_locked(int) override { return !save_folder_taken(); }
  Flushed flushed() override { return flushed_as(save_folder_flushed()); }

  // Progress handed over lives in the browser's database of records, one per page.
  std::optional<FileError> write_side_record(const std::string&, const std::string& id,
                                             const std::string& bytes) override {
    write_handed_over(id.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    return std::nullopt;
  }
  Flushed side_record_written() override { return flushed_as(handed_over_written()); }
  std::vector<SideRecord> take_side_records(const std::string&) override;
  void remove_side_record(const SideRecord& record) override {
    const std::string key = record.name.substr(kRecords.size());
    remove_handed_over(key.c_str(), record.bytes.data(), static_cast<int>(record.bytes.size()));
  }

 private:
  static constexpr std::string_view kRecords = "the browser's knockball-handover/";

  // A write's state as web/save.js gives it: 0 done, 1 under way, 2 refused for want of room,
  // 3 failed otherwise.
  static Flushed flushed_as(int state) {
    switch (state) {
      case 0:
        return Flushed::done;
      case 1:
        return Flushed::pending;
      case 2:
        errno = ENOSPC;
        return Flushed::failed;
      default:
        errno = EIO;
        return Flushed::failed;
    }
  }
};

std::vector<FileOps::SideRecord> SaveFolderOps::take_side_records(const std::string&) {
  std::string text(static_cast<std::size_t>(handed_over_size(static_cast<int>(kMaxSaveBytes))),
                   '\0');
  handed_over_copy(text.data());
  std::string_view rest = text;
  const auto take_number = [&rest](std::int32_t& out) {
    if (rest.size() < sizeof out) return false;
    std::memcpy(&out, rest.data(), sizeof out);
    rest.remove_prefix(sizeof out);
    return true;
  };
  std::vector<SideRecord> records;
  std::int32_t key_size = 0;
  std::int32_t size = 0;
  while (take_number(key_size) && key_size >= 0 &&
         rest.size() >= static_cast<std::size_t>(key_size)) {
    SideRecord record{
        std::string(kRecords) + std::string(rest.substr(0, static_cast<std::size_t>(key_size))),
        Read::ok,
        {}};
    rest.remove_prefix(static_cast<std::size_t>(key_size));
    if (!take_number(size)) break;
    if (size < 0) {
      record.read = Read::refused;
      record.bytes = "holds no bytes";
    } else if (static_cast<std::size_t>(size) > kMaxSaveBytes) {
      record.read = Read::refused;
      record.bytes = "is larger than " + size_text(kMaxSaveBytes);
    } else {
      if (rest.size() < static_cast<std::size_t>(size)) break;
      record.bytes = rest.substr(0, static_cast<std::size_t>(size));
      rest.remove_prefix(static_cast<std::size_t>(size));
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::function<bool()>& frame_function() {
  static std::function<bool()> frame;
  return frame;
}

std::function<std::string()>& recording_function() {
  static std::function<std::string()> recording;
  return recording;
}

std::function<std::string()>& state_function() {
  static std::function<std::string()> state;
  return state;
}

std::function<bool()>& back_function() {
  static std::function<bool()> back;
  return back;
}

std::function<bool(int)>& level_function() {
  static std::function<bool(int)> enter;
  return enter;
}

struct PageLayout {
  float insets[4] = {};  // left, top, right, bottom
  bool rotate_hint = false;
};

// The page's layout as layout_changed() last read it.
PageLayout& page_layout() {
  static PageLayout layout;
  return layout;
}

bool& ended() {
  static bool ended = false;
  return ended;
}

// A frame that throws ends the game with its message, as the desktop's window does.
void one_frame() {
  if (ended()) return;
  bool go_on = false;
  try {
    go_on = frame_function()();
  } catch (const std::exception& e) {
    message(std::cerr) << e.what() << "\n";
  }
  if (go_on) return;
  ended() = true;
  emscripten_cancel_main_loop();
}

// A hidden page gets no more animation frames, so the game would go on sounding in the
// background: one more frame at once lets it see that it is hidden, pause and go quiet. (SDL
// registered its own listener first, which has queued the window's hidden event.)
EM_BOOL visibility_changed(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (event->hidden) one_frame();
  return EM_FALSE;
}

// The milliseconds each part of the frames has taken since launch.
double& frame_part_ms(FramePart part) {
  static double ms[2] = {};
  return ms[static_cast<int>(part)];
}

}  // namespace

void run_frames(std::function<bool()> frame) {
  frame_function() = std::move(frame);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibility_changed);
  // 0: at the browser's own frame rate; true: the call ends here and never returns.
  emscripten_set_main_loop(one_frame, 0, true);
  __builtin_unreachable();
}

FileOps& save_file_ops() {
  static SaveFolderOps ops;
  return ops;
}

std::function<void()> save_folder_request() {
  if (!save_folder_can_be_asked()) return {};
  return [] { ask_for_save_folder(); };
}

bool layout_changed() {
  if (!page_layout_changed()) return false;
  PageLayout& layout = page_layout();
  layout.rotate_hint = read_page_layout(layout.insets) != 0;
  return true;
}

void read_safe_area(Screen& screen) {
  const PageLayout& page = page_layout();
  screen.inset_left = page.insets[0];
  screen.inset_top = page.insets[1];
  screen.inset_right = page.insets[2];
  screen.inset_bottom = page.insets[3];
}

bool rotate_hint_showing() {
  return page_layout().rotate_hint;
}

void mark_start(const char* step) {
  performance_mark_step(step);
}

void mark_first_frame(double bake_ms) {
  performance_mark(bake_ms);
}

FramePartTimer::FramePartTimer(FramePart part) : part_(part), began_(emscripten_get_now()) {}

FramePartTimer::~FramePartTimer() {
  frame_part_ms(part_) += emscripten_get_now() - began_;
}

void on_back(std::function<bool()> back) {
  back_function() = std::move(back);
}

bool recording_asked() {
  return address_asks_recording();
}

void offer_recording(std::function<std::string()> recording) {
  recording_function() = std::move(recording);
  show_recording_offer();
}

void download_recording() {
  download_session();
}

void expose_state(std::function<std::string()> state) {
  state_function() = std::move(state);
}

void expose_level_entry(std::function<bool(int)> enter) {
  level_function() = std::move(enter);
}

}  // namespace kb::web

extern "C" EMSCRIPTEN_KEEPALIVE int kb_test_enter_level(int level) {
  const auto& enter = kb::web::level_function();
  return enter && enter(level) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kb_session_recording() {
  static std::string text;
  const auto& recording = kb::web::recording_function();
  text = recording ? recording() : "";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* kb_test_state() {
  static std::string text;
  const auto& state = kb::web::state_function();
  text = state ? state() : "{}";
  return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE double kb_test_frame_part_ms(int part) {
  using kb::web::FramePart;
  if (part != static_cast<int>(FramePart::Game) && part != static_cast<int>(FramePart::Drawing))
    return -1;
  return kb::web::frame_part_ms(static_cast<FramePart>(part));
}

extern "C" EMSCRIPTEN_KEEPALIVE int kb_back() {
  const auto& back = kb::web::back_function();
  return back && back() ? 1 : 0;
}
