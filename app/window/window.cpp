#include "app/window/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

#include "app/headless/level_run.hpp"
#include "app/headless/live_reload.hpp"
#include "app/headless/message.hpp"
#include "app/headless/paths.hpp"
#include "app/headless/session.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/sound/mixer.hpp"
#include "app/window/front_end.hpp"
#include "app/window/presenter.hpp"
#include "platform/audio/audio.hpp"
#include "platform/replay/level_recorder.hpp"
#ifdef __EMSCRIPTEN__
#include "app/headless/level_run.hpp"
#include "app/web/page.hpp"
#include "app/web/state.hpp"
#endif

namespace kb {

namespace {

constexpr float kControlCentimetres = 2.0f;
// The least a finger can hit surely, in window points (CSS pixels on a page).
constexpr float kTouchTargetPoints = 44.0f;
constexpr float kFallbackDpi = 96.0f;
// A frame bakes sprites for this long at most, and the first none: it shows at once, on a slow
// phone too, drawn from the sprites' triangles (which costs less than baking the images it
// shows), and the atlas fills in over the frames after it.
constexpr double kFrameBakeMs = 4.0;
constexpr double kFirstFrameBakeMs = -1;

// On a desktop without X11 or Wayland there is nothing SDL could open.
bool display_in_environment() {
#ifdef __linux__
  return std::getenv("SDL_VIDEODRIVER") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

bool has_display() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver ? driver : "";
  return name != "dummy" && name != "offscreen" && SDL_GetNumVideoDisplays() > 0;
}

std::filesystem::path default_save_dir(std::ostream& err) {
  char* pref = SDL_GetPrefPath("Knockball", "Knockball");
  if (!pref) {
    message(err) << "no per-user data folder (" << SDL_GetError()
                 << "); progress is kept for this run only\n";
    return {};
  }
  std::filesystem::path dir = pref;
  SDL_free(pref);
  return dir;
}

#ifndef __EMSCRIPTEN__
double seconds_since(Uint64 start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

// Holds the frame rate at the display's refresh where presenting does not wait for it: a
// renderer without vsync (software rendering, a virtual display, some drivers) would draw as
// many frames as the CPU allows and keep it busy for nothing.
class FramePacer {
 public:
  FramePacer(SDL_Window* window, SDL_Renderer* renderer) {
    SDL_DisplayMode mode{};
    const int hz = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0
                       ? mode.refresh_rate
                       : 60;
    period_ = SDL_GetPerformanceFrequency() / static_cast<Uint64>(hz);
    SDL_RendererInfo info{};
    capped_ =
        SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC);
    next_ = began_ = SDL_GetPerformanceCounter();
  }

  // After each frame: waits out the rest of the display's frame, unless presenting it waited
  // for the display. A renderer that says it has vsync but presents much faster than the
  // display is capped too.
  void after_frame(bool presented) {
    const Uint64 now = SDL_GetPerformanceCounter();
    next_ += period_;
    if (presented && !capped_) {
      if (frames_ < kProbeFrames) {
        presenting_ += now - began_;
        if (++frames_ == kProbeFrames) capped_ = presenting_ < period_ * kProbeFrames / 2;
      }
      next_ = began_ = now;
      return;
    }
    if (next_ <= now) {
      next_ = began_ = now;  // late: no catching up
      return;
    }
    const Uint64 ms = (next_ - now) * 1000 / SDL_GetPerformanceFrequency();
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    began_ = SDL_GetPerformanceCounter();
  }

 private:
  static constexpr Uint64 kProbeFrames = 120;
  Uint64 period_ = 1;
  Uint64 began_ = 0;       // when the frame under way began
  Uint64 next_ = 0;        // when it is due to end
  Uint64 presenting_ = 0;  // the probe's frames, from beginning to presented
  Uint64 frames_ = 0;      // frames presented in the probe
  bool capped_ = false;
};
#endif

struct SdlWindow {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  ~SdlWindow() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
};

// One running game in a window: the frame loop and the window's own events.
class App {
 public:
  App(Session& session, SdlWindow& w, Font* font, Mixer& mixer, ReplayRecorder* recorder,
      LiveReload* reload, std::ostream& err)
      : session_(session),
        w_(w),
        renderer_(w.renderer, font),
        presenter_(w.renderer, renderer_),
        mixer_(mixer),
        front_(session, recorder),
        reload_(reload),
        err_(err) {
    renderer_.set_bake_budget(kFirstFrameBakeMs);
#ifndef __EMSCRIPTEN__
    front_.ask_before_quitting();  // a page's back gesture leaves it instead
#endif
  }

  void run(double bench_seconds) {
#ifdef __EMSCRIPTEN__
    (void)bench_seconds;
    // The browser calls each frame; it calls none while the page is hidden.
    web::expose_state([this] { return state(); });
    web::on_back([this] { return front_.back(); });
    web::expose_level_entry([this](int level) { return enter_level(session_, level); });
    if (web::recording_asked()) front_.pause().offer_session_save(web::download_recording);
    front_.save_notice().in_tabs(web::save_folder_request());
    web::run_frames([this] { return frame(); });
#else
    FramePacer pacer(w_.window, w_.renderer);
    const Uint64 start = SDL_GetPerformanceCounter();
    const double cpu_start = cpu_seconds();
    while (frame()) {
      if (hidden_) {
        SDL_WaitEventTimeout(nullptr, 100);  // nothing to draw: let the CPU rest
      } else {
        pacer.after_frame(presented_);
      }
      if (bench_seconds > 0 && seconds_since(start) >= bench_seconds) break;
    }
    if (bench_seconds > 0) report(seconds_since(start), cpu_seconds() - cpu_start);
#endif
  }

  // The game loaded again from its changed content, which takes over from this one.
  std::unique_ptr<Session> take_reloaded() {
    return std::move(reloaded_);
  }

 private:
  bool frame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    const bool first = last_ == 0;
    // Unclamped: the loop alone bounds what a long frame does to the game. The game's time
    // starts with its first frame, which shows the scene as its scripts start, before any step
    // of its physics: on a page the time before it is the page's own start, and the step's
    // code is first called (and compiled) once that frame is on the screen.
    const auto frame_time =
        first ? 0.0f
              : static_cast<float>(static_cast<double>(now - last_) /
                                   static_cast<double>(SDL_GetPerformanceFrequency()));
    last_ = now;
    // Nothing to lose yet: the save's first write (a fresh save's) waits for the next frame.
    if (first && session_.file_store()) session_.file_store()->defer_next_commit();
    fit();
    // One pump a frame, then the queue as it stands. SDL_PollEvent would also push and look for
    // an end-of-poll event each frame, stamped with a read of the clock (on a page, a call out of
    // the game's code).
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(e);
#ifdef __EMSCRIPTEN__
    // The page asking to turn the phone holds the game as the background does.
    front_.set_background(background_ || hidden_ || web::rotate_hint_showing());
#endif
    front_.controls().fade(frame_time);
    renderer_.set_controls_shown(front_.controls().controls_shown());
    {
#ifdef __EMSCRIPTEN__
      const web::FramePartTimer game(web::FramePart::Game);
#endif
      front_.frame(frame_time);
    }
    if (front_.quit_chosen()) running_ = false;
    for (int i = front_.controls().take_clicks(); i > 0; --i)
      session_.scene().service<AudioListener>().play("click");
#ifndef __EMSCRIPTEN__
    // A reload ends this game's loop, unless the window is closing anyway. (The page has none:
    // its compact scene does not change, and it links no JSON reader.)
    if (running_ && reload_) {
      reloaded_ = reload_->poll(session_);
      running_ = !reloaded_;
    }
#endif
    // The game is silent in the background, behind an advert and while paused.
    mixer_.set_muted(front_.stopped());
    mixer_.update(session_.scene());
    presented_ = false;
    if (!hidden_) {
      renderer_.set_focus(front_.focus_rect());
      renderer_.set_quit_question(front_.quit_asked());
      {
#ifdef __EMSCRIPTEN__
        const web::FramePartTimer drawing(web::FramePart::Drawing);
#endif
        presented_ = presenter_.present(session_.scene(), session_.loop().interpolation());
      }
#ifdef __EMSCRIPTEN__
      if (frames_ == 0) web::mark_first_frame(renderer_.bake_ms());
#endif
      // What the first frame does not show starts once it is on the screen: in the second
      // frame, as the page shows a frame only when its call has returned.
      if (++frames_ == 1) renderer_.set_bake_budget(kFrameBakeMs);
      if (frames_ == 2) open_devices();
      pictures_ += presented_;
    }
    return running_;
  }

  // The sound device opens and the sounds are made; game pads are looked for (each one found
  // arrives as an event, as one plugged in later does; none is no error).
  void open_devices() {
    mixer_.open(err_);
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  }

  void report(double seconds, double cpu) const {
    const double frames = static_cast<double>(std::max(1L, frames_));
    std::cout << "frames per second " << frames / seconds << ", pictures drawn per second "
              << static_cast<double>(pictures_) / seconds << ", CPU ms per frame "
              << cpu * 1000 / frames << ", CPU % of one core " << cpu * 100 / seconds << "\n";
  }

#ifdef __EMSCRIPTEN__
  std::string state() {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(w_.renderer, &ow, &oh);
    PageView view{frames_, static_cast<float>(ow), static_cast<float>(oh),
                  {},      mixer_.is_open(),       mixer_.muted()};
    for (const Touchable& t : front_.controls().touchables(session_.scene()))
      view.controls.push_back({t.object, t.drawn});
    return page_state(session_, view);
  }
#endif

  // The output's size and density, for the renderer and the hit areas.
  void fit() {
#ifdef __EMSCRIPTEN__
    // On a page the sizes change only with its layout, which the page's one check a frame tells
    // (a call out of the game's code), or with the window's own events.
    const bool page_changed = web::layout_changed();
    if (!std::exchange(window_changed_, false) && !page_changed) return;
#endif
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(w_.renderer, &ow, &oh);
    SDL_GetWindowSize(w_.window, &ww, &wh);
    Screen screen;
    screen.width = static_cast<float>(ow);
    screen.height = static_cast<float>(oh);
#ifdef __EMSCRIPTEN__
    web::read_safe_area(screen);
#endif
    front_.controls().set_geometry(screen, static_cast<float>(ww), static_cast<float>(wh));
    renderer_.set_insets(screen);
    // The display's density is asked again only when the sizes change or the window moves to
    // another display: the page asks the browser for it, a call out of the game each time.
    const std::array<int, 4> sizes{ow, oh, ww, wh};
    if (sizes == sized_for_) return;
    sized_for_ = sizes;
    float dpi = kFallbackDpi;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w_.window), &dpi, nullptr, nullptr) != 0 ||
        !(dpi > 20))
      dpi = kFallbackDpi;
    const float pixel_ratio = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
    ControlSizing sizing;
    sizing.min_px =
        std::min(kControlCentimetres / 2.54f * dpi * pixel_ratio, static_cast<float>(oh) * 0.3f);
    sizing.min_target_px = kTouchTargetPoints * pixel_ratio;
    front_.controls().set_sizing(sizing);
    renderer_.set_sizing(sizing);
  }

  void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) running_ = false;
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
      presenter_.invalidate();
    if (e.type == SDL_WINDOWEVENT) {
      window_changed_ = true;
      window_event(e.window.event);
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat &&
        (e.key.keysym.sym == SDLK_F11 ||
         (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
      toggle_fullscreen();
      return;
    }
    front_.handle(e);
  }

  void window_event(Uint8 event) {
    // Whatever the window showed may be gone or stretched: it is drawn again.
    if (event == SDL_WINDOWEVENT_EXPOSED || event == SDL_WINDOWEVENT_SIZE_CHANGED ||
        event == SDL_WINDOWEVENT_SHOWN || event == SDL_WINDOWEVENT_RESTORED)
      presenter_.invalidate();
    if (event == SDL_WINDOWEVENT_DISPLAY_CHANGED) sized_for_ = kNotSized;
    switch (event) {
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_MINIMIZED:
        hidden_ = true;
        background_ = true;
        break;
      case SDL_WINDOWEVENT_SHOWN:
#ifdef __EMSCRIPTEN__
        // A page shown again is in the foreground, whether or not the browser says focus.
        background_ = false;
#endif
        [[fallthrough]];
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_EXPOSED:
        hidden_ = false;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        background_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        background_ = false;
        hidden_ = false;
        break;
      default:
        break;
    }
    front_.set_background(background_ || hidden_);
  }

  void toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(w_.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(w_.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  Session& session_;
  SdlWindow& w_;
  SceneRenderer renderer_;
  Presenter presenter_;
  Mixer& mixer_;
  FrontEnd front_;
  [[maybe_unused]] LiveReload* reload_;  // read on the desktop only
  std::unique_ptr<Session> reloaded_;
  std::ostream& err_;
  Uint64 last_ = 0;
  static constexpr std::array<int, 4> kNotSized{-1, -1, -1, -1};
  std::array<int, 4> sized_for_ = kNotSized;  // output and window sizes the controls are sized for
  long frames_ = 0;                           // frames run while the window shows
  long pictures_ = 0;  // of them, the frames whose picture was drawn and presented
  bool presented_ = false;
  bool running_ = true;
  bool hidden_ = false;
  bool background_ = false;
  bool window_changed_ = true;  // a window event since the sizes were last read
};

// Everything a running game owns, in the order it is built.
struct Game {
  explicit Game(const SessionOptions& options) : session(std::make_unique<Session>(options)) {}
  std::unique_ptr<Session> session;  // the one playing: a live reload puts another in its place
  SdlWindow w;
  std::unique_ptr<Font> font;
  Mixer mixer;
};

#ifndef __EMSCRIPTEN__
// Live reload, unless the player chose: on for content the player may write, off for the
// installed game and for a measured run. A recording is of one game as it loaded: off then.
bool live_reload(const WindowOptions& options, const std::filesystem::path& scene,
                 std::ostream& err) {
  const bool recording = !options.record.empty() || !options.record_session.empty();
  if (recording && options.live_reload.value_or(false))
    message(err) << "live reload is off while recording\n";
  return !recording &&
         options.live_reload.value_or(live_reload_by_default(scene) && options.bench_seconds == 0);
}
#endif

int play(const WindowOptions& options, std::ostream& err) {
  const std::filesystem::path scene = options.scene.empty() ? find_game_scene() : options.scene;
  if (scene.empty()) {
    message(err) << "the game's scene (content/scene.json) was not found beside the program "
                    "or in its source tree; give one with --scene FILE\n";
    return 2;
  }
  SessionOptions session_options;
  session_options.save_dir = options.save_dir.empty() ? default_save_dir(err) : options.save_dir;
#ifdef __EMSCRIPTEN__
  session_options.store_ops = &web::save_file_ops();
  session_options.classes_at_load = true;  // once, for the compact form's levels
#endif
  auto game = std::make_unique<Game>(session_options);
  Session& session = *game->session;
  try {
#ifdef __EMSCRIPTEN__
    session.load_compact(scene);
#else
    session.load(scene);
#endif
  } catch (const LoadError& e) {
    message(err) << e.what() << "\n";
    return 2;
  }
#ifdef __EMSCRIPTEN__
  web::mark_start("kb-scene-loaded");
#endif
  const RunRecording recording{options.record_session, false};
  if (!recording.begin(session, err)) return 1;
  if (options.level > 0 && !enter_level(session, options.level)) {
    message(err) << "the scene has no level " << options.level << "\n";
    return 2;
  }
  SdlWindow& w = game->w;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The game draws flat: a depth buffer would only be cleared and carried along every frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
#ifdef __EMSCRIPTEN__
  // The page's renderer draws with WebGL (OpenGL ES 2.0): a window made for it at once is not
  // made a second time by the renderer, with the canvas sized anew.
  flags |= SDL_WINDOW_OPENGL;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#endif
  w.window = SDL_CreateWindow("Knockball", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280,
                              720, flags);
  if (w.window) {
    SDL_SetWindowMinimumSize(w.window, 480, 270);
    w.renderer =
        SDL_CreateRenderer(w.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(w.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!w.renderer) {
    message(err) << "cannot open a window: " << SDL_GetError() << "\n";
    return 1;
  }
#ifdef __EMSCRIPTEN__
  web::mark_start("kb-renderer-ready");
#endif
  if (const auto file = options.font.empty() ? find_font() : options.font; !file.empty()) {
    game->font = std::make_unique<Font>(w.renderer, file);
  } else {
    message(err) << "DejaVu Sans not found (install fonts-dejavu-core); texts are left out\n";
  }
  int code = 0;
#ifdef __EMSCRIPTEN__
  // The browser calls the frames after this call has handed control back to the page: the
  // game and its App live as long as the page does.
  Game& kept = *game.release();
  if (web::recording_asked()) {
    kept.session->record(std::make_unique<std::ostringstream>());
    web::offer_recording([&kept] { return kept.session->recording_so_far(); });
  }
  (new App(*kept.session, kept.w, kept.font.get(), kept.mixer, nullptr, nullptr, err))->run(0);
#else
  std::optional<ReplayRecorder> recorder;
  if (!options.record.empty()) recorder.emplace(session.level_objects(), session.loop());
  std::optional<LiveReload> reload;
  if (live_reload(options, scene, err)) reload.emplace(scene, session_options);
  for (;;) {
    std::unique_ptr<Session> next;
    {
      App app(*game->session, w, game->font.get(), game->mixer, recorder ? &*recorder : nullptr,
              reload ? &*reload : nullptr, err);
      app.run(options.bench_seconds);
      next = app.take_reloaded();
    }
    if (!next) break;
    game->session = std::move(next);  // once the App that played the old one is gone
  }
  if (!recording.end(*game->session, err, err))
    code = 1;
  else if (!options.record_session.empty())
    message(err) << "session recorded into " << options.record_session.string() << "\n";
  if (recorder && recorder->level() > 0) {
    try {
      recorder->replay().save(options.record);
      message(err) << "level " << recorder->level() << " recorded into " << options.record.string()
                   << "\n";
    } catch (const std::runtime_error& e) {
      message(err) << e.what() << "\n";
      code = 1;
    }
  }
#endif
  return code;
}

}  // namespace

int run_window(const WindowOptions& options, std::ostream& err) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_ClearError();
  if (!display_in_environment() || SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 ||
      !has_display()) {
    const std::string why = SDL_GetError();
    message(err)
        << "no display to open a window on" << (why.empty() ? "" : " (" + why + ")")
        << "; run without one: knockball --headless [--scene FILE] [--frames N] [--screenshot "
           "FILE.png]\n";
    SDL_Quit();
    return 1;
  }
  int code = 1;
  try {
    code = play(options, err);
  } catch (const std::exception& e) {
    message(err) << e.what() << "\n";
  }
  SDL_Quit();
  return code;
}

}  // namespace kb
