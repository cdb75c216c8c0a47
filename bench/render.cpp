// What drawing a frame costs the CPU: the game's screens drawn offscreen both ways, every
// sprite drawn afresh each frame against sprites made once into the atlas. The triangles go
// to a canvas that copies them, as a renderer's queue does, and nothing is rasterised: the
// figure is the CPU's share of a frame that a GPU would draw.
#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/headless/level_run.hpp"
#include "app/headless/paths.hpp"
#include "app/headless/session.hpp"
#include "app/render/scene_renderer.hpp"
#include "app/render/target.hpp"

namespace {

using kb::SceneRenderer;

constexpr int kFrames = 600;

struct Screen {
  const char* name;
  int level;       // 0: the main menu
  int start_step;  // where in the level's replay the frames begin
};
constexpr Screen kScreens[] = {
    {"main menu", 0, 0}, {"level 1", 1, 120}, {"level 17", 17, 900}, {"level 20 finale", 20, 3700}};

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1280, 720}, {2220, 1080}};

// Takes the triangles as a renderer's queue does: one copy of every vertex and index.
class QueueCanvas : public kb::art::Canvas {
 public:
  void triangles(SDL_Texture*, std::span<const SDL_Vertex> v, std::span<const int> i) override {
    vertices_.insert(vertices_.end(), v.begin(), v.end());
    indices_.insert(indices_.end(), i.begin(), i.end());
    ++calls;
  }
  void fill(const SDL_FRect&, kb::Color) override { ++calls; }
  void clip(const SDL_Rect*) override {}
  void next_frame() {
    vertices_.clear();
    indices_.clear();
    calls = 0;
  }
  std::size_t vertices() const { return vertices_.size(); }
  std::size_t indices() const { return indices_.size(); }
  int calls = 0;

 private:
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Run {
  double first_ms = 0;       // the first frame, which makes the atlas
  double first_bake_ms = 0;  // of which baking sprites and glyphs
  double making_ms = 0;      // of ms_per_frame, making parts that came into sight after it
  double ms_per_frame = 0;   // the frames after it
  int calls = 0;
  std::size_t vertices = 0;
  std::size_t indices = 0;
  SceneRenderer::Sprites how;
  kb::SpriteAtlas::Stats atlas;
};

// The game at the screen's moment, then kFrames frames of play, each drawn.
Run run(const Screen& screen, Size size, SceneRenderer::Sprites how, const char* png) {
  kb::Session session;
  session.load(kb::find_game_scene());
  kb::Replay replay;
  if (screen.level > 0) {
    char file[64];
    std::snprintf(file, sizeof file, "/content/replays/level%02d.replay", screen.level);
    replay = kb::Replay::load(std::string(KB_SOURCE_DIR) + file);
    kb::run_level(
        session, screen.level, [&](int step) { return replay.at(step); }, screen.start_step);
  } else {
    session.run(120);
  }
  kb::SoftwareTarget textures(64, 64);  // where the textures live; frames go to the queue
  kb::Font font(textures.renderer(), kb::find_font());
  SceneRenderer renderer(textures.renderer(), &font, how);
  QueueCanvas queue;
  Run r;
  r.how = how;
  const auto w = static_cast<float>(size.width), h = static_cast<float>(size.height);
  double rest = 0, first_bake = 0;
  for (int f = 0; f < kFrames; ++f) {
    kb::play_step(session, replay.at(screen.start_step + f));
    queue.next_frame();
    const double start = cpu_ms();
    renderer.draw(session.scene(), session.loop().interpolation(), w, h, queue);
    const double ms = cpu_ms() - start;
    if (f == 0) {
      r.first_ms = ms;
      if (renderer.atlas()) first_bake = renderer.atlas()->stats().bake_ms;
      r.first_bake_ms = renderer.bake_ms();
    } else {
      rest += ms;
    }
  }
  r.ms_per_frame = rest / (kFrames - 1);
  r.calls = queue.calls;
  r.vertices = queue.vertices();
  r.indices = queue.indices();
  if (renderer.atlas()) r.atlas = renderer.atlas()->stats();
  r.making_ms = (r.atlas.bake_ms - first_bake) / (kFrames - 1);
  if (png) {
    kb::SoftwareTarget target(size.width, size.height);
    kb::Font target_font(target.renderer(), kb::find_font());
    SceneRenderer(target.renderer(), &target_font, how).draw(session.scene(), 0);
    const std::string file = std::string(png) + "/" + screen.name + "-" +
                             std::to_string(size.width) +
                             (how == SceneRenderer::Sprites::Atlas ? "-atlas" : "-every") + ".png";
    target.write_png(file);
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  std::string png_dir;
  std::string only;
  bool atlas_only = false;
  CLI::App cli{"The game's screens drawn offscreen, sprites every frame against the atlas"};
  cli.add_option("--png", png_dir, "Also write each screen's last frame, drawn both ways, here");
  cli.add_flag("--atlas", atlas_only, "Draw with the atlas alone, for profiling it");
  cli.add_option("word", only, "Only the screens whose name holds this word");
  CLI11_PARSE(cli, argc, argv);
  const char* png = png_dir.empty() ? nullptr : png_dir.c_str();
  std::printf(
      "%d frames a screen; CPU ms per frame after the first, which makes the atlas; "
      "draw calls, vertices and indices (the vertices a renderer that draws triangles by their "
      "corners sends) of the last frame; of which making: the share of atlas ms/f spent "
      "making parts that came into sight later; made: ms spent making parts in all\n\n",
      kFrames);
  std::printf("%-16s %-10s | %10s %6s %8s | %10s %6s %6s %8s %8s %8s %7s %6s | %s\n", "screen",
              "size", "every ms/f", "calls", "vertices", "atlas ms/f", "making", "calls",
              "vertices", "indices", "1st ms", "made ms", "tex MB", "ratio");
  double start_bake_ms = -1;  // the game's start: the main menu's first frame
  for (const Screen& screen : kScreens)
    for (const Size& size : kSizes) {
      if (!std::strstr(screen.name, only.c_str())) continue;
      const Run every =
          atlas_only ? Run{} : run(screen, size, SceneRenderer::Sprites::EveryFrame, png);
      const Run atlas = run(screen, size, SceneRenderer::Sprites::Atlas, png);
      const std::string dims = std::to_string(size.width) + "x" + std::to_string(size.height);
      std::printf(
          "%-16s %-10s | %10.3f %6d %8zu | %10.3f %6.3f %6d %8zu %8zu %8.1f %7.1f %6.1f | %4.1fx\n",
          screen.name, dims.c_str(), every.ms_per_frame, every.calls, every.vertices,
          atlas.ms_per_frame, atlas.making_ms, atlas.calls, atlas.vertices, atlas.indices,
          atlas.first_ms, atlas.atlas.bake_ms,
          static_cast<double>(atlas.atlas.texture_bytes) / (1024.0 * 1024.0),
          every.ms_per_frame / atlas.ms_per_frame);
      std::fflush(stdout);
      if (screen.level == 0) start_bake_ms = std::max(start_bake_ms, atlas.first_bake_ms);
    }
  if (start_bake_ms >= 0)
    std::printf(
        "\nbake at start: the main menu's first frame bakes sprites and glyphs in %.1f ms "
        "at most (target at most 50 ms)\n",
        start_bake_ms);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("\npeak RSS %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
