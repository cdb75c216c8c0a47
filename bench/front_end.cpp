// The front end's frame as the page plays it, without a window: the game on a 740x360 phone at
// scale 3, level N entered through the menu's entry, a finger put on the on-screen stick and
// pushed to the right, then FRAMES frames of 1/60 s, each the window's FrontEnd::frame with the
// ball rolling. scripts/bench-frame counts its instructions under callgrind, which hold steady on
// a loaded machine; run alone it prints the microseconds a frame took.
#include "app/window/front_end.hpp"

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "app/headless/level_run.hpp"
#include "app/headless/session.hpp"
#include "platform/input/stick.hpp"

namespace kb {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// The page's phone: its output and window sizes, and the controls sized as the window sizes
// them there (the fallback density of 96 dpi at a pixel ratio of 3).
void as_a_phone(Controls& controls) {
  Screen screen;
  screen.width = 2220;
  screen.height = 1080;
  controls.set_geometry(screen, 740, 360);
  ControlSizing sizing;
  sizing.min_px = 2.0f / 2.54f * 96 * 3;
  sizing.min_target_px = 44.0f * 3;
  controls.set_sizing(sizing);
}

void touch(FrontEnd& front, Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = 1;
  e.tfinger.x = x / 2220;
  e.tfinger.y = y / 1080;
  front.handle(e);
}

// A finger on the stick, moved across its width to the right in eight steps, one a frame.
bool hold_stick_right(FrontEnd& front, Session& session) {
  for (const Touchable& t : front.controls().touchables(session.scene())) {
    if (!t.object->get<OnScreenStick>()) continue;
    const float x = t.drawn.x + t.drawn.width / 2, y = t.drawn.y + t.drawn.height / 2;
    touch(front, SDL_FINGERDOWN, x, y);
    for (int i = 1; i <= 8; ++i) {
      touch(front, SDL_FINGERMOTION, x + t.drawn.width * static_cast<float>(i) / 8, y);
      front.frame(kStep);
    }
    return true;
  }
  return false;
}

// The frames measured, the ball rolling: what callgrind collects (scripts/bench-frame).
[[gnu::noinline]] void roll(FrontEnd& front, int frames) {
  for (int i = 0; i < frames; ++i) front.frame(kStep);
}

int run(int level, int frames) {
  Session session;
  session.load(std::filesystem::path(KB_SOURCE_DIR) / "content" / "scene.json");
  FrontEnd front(session, nullptr);
  as_a_phone(front.controls());
  if (!enter_level(session, level)) {
    std::fprintf(stderr, "the scene has no level %d\n", level);
    return 2;
  }
  // The menu's entry takes a while; the level shows once its loading screen is gone.
  for (int i = 0; i < 4 * 60; ++i) front.frame(kStep);
  if (!hold_stick_right(front, session)) {
    std::fprintf(stderr, "level %d shows no stick\n", level);
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  roll(front, frames);
  const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
  std::printf("front_end_frame_level%d %.1f us/frame\n", level, took.count() / frames);
  return 0;
}

}  // namespace
}  // namespace kb

int main(int argc, char** argv) {
  CLI::App cli("The front end's frame in a level, the ball rolling");
  int level = 17, frames = 600;
  cli.add_option("--level", level, "the level to play")->check(CLI::Range(1, 999));
  cli.add_option("--frames", frames, "frames to run with the ball rolling")
      ->check(CLI::Range(1, 100000));
  CLI11_PARSE(cli, argc, argv);
  return kb::run(level, frames);
}
