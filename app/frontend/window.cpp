#include "app/frontend/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "app/frontend/front_end.hpp"
#include "app/frontend/presenter.hpp"
#include "app/level_run.hpp"
#include "app/message.hpp"
#include "app/paths.hpp"
#include "app/recorder.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/session.hpp"
#include "app/sound/mixer.hpp"
#include "platform/audio/audio.hpp"
#ifdef __EMSCRIPTEN__
#include "app/level_run.hpp"
#include "app/web/page.hpp"
#include "app/web/state.hpp"
#endif

namespace kb {

namespace {

constexpr float kControlCentimetres = 2.0f;
constexpr float kFallbackDpi = 96.0f;
// A frame bakes sprites for this long at most: the first one shows at once, on a slow phone
// too, and the atlas fills in over the frames after it.
constexpr double kFrameBakeMs = 4.0;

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
      std::ostream& err)
      : session_(session),
        w_(w),
        renderer_(w.renderer, font),
        presenter_(w.renderer, renderer_),
        mixer_(mixer),
        front_(session, recorder),
        err_(err) {
    renderer_.set_bake_budget(kFrameBakeMs);
  }

  void run(double bench_seconds) {
    last_ = SDL_GetPerformanceCounter();
#ifdef __EMSCRIPTEN__
    (void)bench_seconds;
    // The browser calls each frame; it calls none while the page is hidden.
    web::expose_state([this] { return state(); });
    web::on_back([this] { return front_.back(); });
    web::expose_level_entry([this](int level) { return enter_level(session_, level); });
    if (web::recording_asked()) front_.pause().offer_session_save(web::download_recording);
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

 private:
  bool frame() {
    const Uint64 now = SDL_GetPerformanceCounter();
    // Unclamped: the loop alone bounds what a long frame does to the game.
    const auto frame_time = static_cast<float>(static_cast<double>(now - last_) /
                                               static_cast<double>(SDL_GetPerformanceFrequency()));
    last_ = now;
    fit();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
#ifdef __EMSCRIPTEN__
    // The page asking to turn the phone holds the game as the background does.
    front_.set_background(background_ || hidden_ || web::rotate_hint_showing());
#endif
    front_.controls().fade(frame_time);
    renderer_.set_controls_shown(front_.controls().controls_shown());
    front_.frame(frame_time);
    for (int i = front_.controls().take_clicks(); i > 0; --i)
      session_.scene().service<AudioListener>().play("click");
    // The game is silent in the background, behind an advert and while paused.
    mixer_.set_muted(front_.stopped());
    mixer_.update(session_.scene());
    presented_ = false;
    if (!hidden_) {
      renderer_.set_focus(front_.focus_rect());
      presented_ = presenter_.present(session_.scene(), session_.loop().interpolation());
#ifdef __EMSCRIPTEN__
      if (frames_ == 0) web::mark_first_frame(renderer_.bake_ms());
#endif
      // The sound device opens, and the sounds are made, once the first frame is on the screen:
      // in the second frame, as the page shows a frame only when its call has returned.
      if (++frames_ == 2) mixer_.open(err_);
      pictures_ += presented_;
    }
    return running_;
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
    PageView view{frames_, static_cast<float>(ow), static_cast<float>(oh), {}};
    for (const Touchable& t : front_.controls().touchables(session_.scene()))
      view.controls.push_back({t.object, t.drawn});
    return page_state(session_, view);
  }
#endif

  // The output's size and density, for the renderer and the hit areas.
  void fit() {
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
    float dpi = kFallbackDpi;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w_.window), &dpi, nullptr, nullptr) != 0 ||
        !(dpi > 20))
      dpi = kFallbackDpi;
    const float pixel_ratio = ww > 0 ? static_cast<float>(ow) / static_cast<float>(ww) : 1;
    ControlSizing sizing;
    sizing.min_px =
        std::min(kControlCentimetres / 2.54f * dpi * pixel_ratio, static_cast<float>(oh) * 0.3f);
    front_.controls().set_sizing(sizing);
    renderer_.set_sizing(sizing);
  }

  void handle(const SDL_Event& e) {
    if (e.type == SDL_QUIT) running_ = false;
    if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET)
      presenter_.invalidate();
    if (e.type == SDL_WINDOWEVENT) window_event(e.window.event);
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
  std::ostream& err_;
  Uint64 last_ = 0;
  long frames_ = 0;    // frames run while the window shows
  long pictures_ = 0;  // of them, the frames whose picture was drawn and presented
  bool presented_ = false;
  bool running_ = true;
  bool hidden_ = false;
  bool background_ = false;
};

// Everything a running game owns, in the order it is built.
struct Game {
  explicit Game(const SessionOptions& options) : session(options) {}
  Session session;
  SdlWindow w;
  std::unique_ptr<Font> font;
  Mixer mixer;
};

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
#endif
  auto game = std::make_unique<Game>(session_options);
  Session& session = game->session;
  try {
    session.load(scene);
  } catch (const LoadError& e) {
    message(err) << e.what() << "\n";
    return 2;
  }
  if (!options.record_session.empty()) {
    auto file = std::make_unique<std::ofstream>(options.record_session);
    if (!*file) {
      message(err) << options.record_session.string() << ": cannot write the session recording\n";
      return 2;
    }
    session.record(std::move(file));
  }
  if (options.level > 0 && !enter_level(session, options.level)) {
    message(err) << "the scene has no level " << options.level << "\n";
    return 2;
  }
  SdlWindow& w = game->w;
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // The game draws flat: a depth buffer would only be cleared and carried along every frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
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
  if (const auto file = find_font(); !file.empty()) {
    game->font = std::make_unique<Font>(w.renderer, file);
  } else {
    message(err) << "DejaVu Sans not found (install fonts-dejavu-core); texts are left out\n";
  }
#ifdef __EMSCRIPTEN__
  // The browser calls the frames after this call has handed control back to the page: the
  // game and its App live as long as the page does.
  Game& kept = *game.release();
  if (web::recording_asked()) {
    kept.session.record(std::make_unique<std::ostringstream>());
    web::offer_recording([&kept] { return kept.session.recording_so_far(); });
  }
  (new App(kept.session, kept.w, kept.font.get(), kept.mixer, nullptr, err))->run(0);
#else
  std::optional<ReplayRecorder> recorder;
  if (!options.record.empty()) recorder.emplace(session);
  App(session, w, game->font.get(), game->mixer, recorder ? &*recorder : nullptr, err)
      .run(options.bench_seconds);
  session.end_recording();
  if (!options.record_session.empty())
    message(err) << "session recorded into " << options.record_session.string() << "\n";
  if (recorder && recorder->level() > 0) {
    recorder->replay().save(options.record);
    message(err) << "level " << recorder->level() << " recorded into " << options.record.string()
                 << "\n";
  }
#endif
  return 0;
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
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // no pads is no error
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
