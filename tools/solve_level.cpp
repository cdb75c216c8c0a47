// Finds an input that clears a level, and writes it as a replay.
//
// The input comes from a simple policy: roll toward the nearest turret still up, jump when the
// ball is stuck or when that turret stands above it. A search adds presses and pauses to it:
// each round tries extra actions shortly before the moment the ball was knocked out and keeps
// the plan that gets furthest (more turrets out, then a later knock-out). Every try replays the
// level from its opening, so what is found plays the same in the game.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/headless/command_line.hpp"
#include "app/headless/fields.hpp"
#include "app/headless/level_geometry.hpp"
#include "app/headless/level_run.hpp"
#include "app/headless/paths.hpp"
#include "platform/physics/physics.hpp"

namespace kb {
namespace {

enum class Act { Jump, Down, Wait, Back, Lift };

struct Action {
  Act act;
  int length;  // steps, for Wait, Back and Lift
};

using Plan = std::multimap<int, Action>;

struct Outcome {
  LevelRunResult result;
  int knocked = 0;
  int steps = 0;
  double score() const {
    if (result.outcome == LevelRunResult::Outcome::Complete) return 1e9 - steps;
    return knocked * 1e5 + steps;
  }
};

class Policy {
 public:
  Policy(Session& s, int level, const Plan& plan) : session_(s), plan_(plan) {
    GameObject* l = s.object("level" + std::to_string(level));
    if (Component* retry = l ? find_component(*l, "Retry") : nullptr)
      guns_ = objects_field(*retry, "guns");
    // Level 20 is cleared by rolling into its finale, not by the turrets.
    if (Component* finale = l ? find_component(*l, "Level20TuzakAnim") : nullptr)
      goal_ = &finale->object();
    ball_ = s.scene().find_with_tag("Ball");
    if (l) solids_ = solid_boxes(*l);
  }

  InputFrame operator()(int step) {
    InputFrame in;
    const Vec3 b = ball_->transform().position();
    const Body2D* body = ball_->get<Body2D>();
    const Vec2 v = body ? body->velocity() : Vec2{};
    GameObject* target = goal_ ? goal_ : nearest(b);
    float dir = 0;
    if (grounded(v) && threatened(b, v)) in.presses.push_back("Jump");
    if (target && climb(b, v, *target, dir)) {
      if (dir == 0 && v.y <= 0.05f) in.presses.push_back("Jump");
    } else if (target) {
      const float dx = target->transform().position().x - b.x;
      dir = dx > 0.05f ? 1.0f : (dx < -0.05f ? -1.0f : 0.0f);
      const float dy = target->transform().position().y - b.y;
      if (dy > 0.9f && std::abs(dx) < 2.5f && std::abs(v.y) < 0.05f) in.presses.push_back("Jump");
    }
    in.horizontal = dir;
    // Stuck against something while pushing: hop.
    stuck_ = (dir != 0 && std::abs(v.x) < 0.3f) ? stuck_ + 1 : 0;
    if (stuck_ > 15) {
      in.presses.push_back("Jump");
      stuck_ = 0;
    }
    auto [from, to] = plan_.equal_range(step);
    for (auto it = from; it != to; ++it) {
      switch (it->second.act) {
        case Act::Jump:
          in.presses.push_back("Jump");
          break;
        case Act::Down:
          in.presses.push_back("Down");
          break;
        default:
          windows_.push_back({step + it->second.length, it->second.act});
          break;
      }
    }
    for (const auto& [until, act] : windows_) {
      if (step >= until) continue;
      if (act == Act::Wait) in.horizontal = 0;
      if (act == Act::Back) in.horizontal = -dir;
      if (act == Act::Lift) in.vertical = 1;
    }
    std::sort(in.presses.begin(), in.presses.end());
    in.presses.erase(std::unique(in.presses.begin(), in.presses.end()), in.presses.end());
    return in;
  }

  int knocked() const {
    int n = 0;
    for (GameObject* g : guns_) n += g && !g->active_in_scene();
    return n;
  }

 private:
  static bool grounded(Vec2 v) { return std::abs(v.y) < 0.1f; }

  // A target on a ledge that the ball stands under is reached round the ledge: out past its
  // nearer end, then up by jumps (a jump works in mid-air too) until the ball is above it.
  // True while that goes on, with the way to roll in `dir` (0: climbing where it stands).
  bool climb(Vec3 b, Vec2 v, const GameObject& target, float& dir) {
    constexpr float kRadius = 0.4f, kClearance = 0.9f;
    if (!ledge_) {
      const Vec3 t = target.transform().position();
      for (const auto& [o, box] : solids_)
        if (box.x0 <= t.x && t.x <= box.x1 && box.y1 <= t.y && t.y - box.y1 < 1 &&
            b.y + kRadius < box.y0 && box.x0 - kRadius < b.x && b.x < box.x1 + kRadius) {
          ledge_ = box;
          beside_ = b.x - box.x0 < box.x1 - b.x ? box.x0 - kClearance : box.x1 + kClearance;
        }
      if (!ledge_) return false;
    }
    if (b.y - kRadius > ledge_->y1 + 0.05f || v.y < -8) {
      ledge_.reset();  // above it (or falling away): on to the target
      return false;
    }
    const float dx = beside_ - b.x;
    dir = std::abs(dx) > 0.3f ? (dx > 0 ? 1.0f : -1.0f) : 0.0f;
    return true;
  }

  // A bullet or rocket about to reach the ball at its height: time to hop.
  bool threatened(Vec3 b, Vec2 v) const {
    for (const auto& o : session_.scene().objects()) {
      if (!o->active_in_scene()) continue;
      const bool bullet = o->tag() == "Bullet";
      const bool rocket = o->name() == "Rocket" && o->get<Body2D>();
      if (!bullet && !rocket) continue;
      const Vec3 p = o->transform().position();
      const float dx = p.x - b.x;
      const float dy = p.y - b.y;
      if (std::abs(dy) > 0.7f || std::abs(dx) > 6) continue;
      const float shot_vx = o->transform().right().x * (bullet ? 5.0f : 4.0f);
      const float closing = -(dx > 0 ? 1 : -1) * (shot_vx - v.x);
      if (closing <= 0.1f) continue;
      const float t = (std::abs(dx) - 0.5f) / closing;
      if (t > 0.05f && t < 0.3f) return true;
    }
    return false;
  }

  GameObject* nearest(Vec3 b) const {
    GameObject* best = nullptr;
    float d = 1e9f;
    for (GameObject* g : guns_) {
      if (!g || !g->active_in_scene()) continue;
      const Vec3 p = g->transform().position();
      const float dist = std::abs(p.x - b.x) + 0.5f * std::abs(p.y - b.y);
      if (dist < d) d = dist, best = g;
    }
    return best;
  }

  Session& session_;
  const Plan& plan_;
  std::vector<GameObject*> guns_;
  GameObject* ball_ = nullptr;
  GameObject* goal_ = nullptr;
  int stuck_ = 0;
  std::vector<std::pair<int, Act>> windows_;
  std::vector<std::pair<const GameObject*, WorldBox>> solids_;
  std::optional<WorldBox> ledge_;  // the ledge being climbed round
  float beside_ = 0;               // where the ball climbs beside it
};

constexpr int kMaxSteps = 100 * 60;
using Clock = std::chrono::steady_clock;

Outcome simulate(const std::filesystem::path& scene, int level, const Plan& plan,
                 Replay* record = nullptr) {
  Session s;
  s.load(scene);
  Policy policy(s, level, plan);
  int last = 0;
  auto source = [&](int step) {
    InputFrame in = policy(step);
    if (record) record->record(step, in);
    last = step;
    return in;
  };
  Outcome o;
  o.result = run_level(s, level, source, kMaxSteps);
  o.knocked = policy.knocked();
  o.steps = last + 1;
  if (record) record->set_length(o.steps);
  return o;
}

int solve(const std::filesystem::path& scene, int level, const std::filesystem::path& out,
          int rounds) {
  const Clock::time_point start = Clock::now();
  Plan plan;
  Outcome best = simulate(scene, level, plan);
  for (int round = 0; round < rounds; ++round) {
    std::fprintf(stderr, "level %d round %d: %d turrets out, %s at step %d\n", level, round,
                 best.knocked,
                 best.result.outcome == LevelRunResult::Outcome::Complete ? "complete"
                 : best.result.outcome == LevelRunResult::Outcome::Failed ? "failed"
                                                                          : "timeout",
                 best.steps);
    if (best.result.outcome == LevelRunResult::Outcome::Complete) break;
    const int f = best.steps;
    Plan chosen = plan;
    Outcome chosen_outcome = best;
    const int span = 40 + 20 * (round % 4);
    for (int t = std::max(0, f - span - 50); t < f; t += 4) {
      for (Action a : {Action{Act::Jump, 0}, Action{Act::Wait, 40}, Action{Act::Back, 40},
                       Action{Act::Lift, 40}}) {
        Plan p = plan;
        p.emplace(t, a);
        const Outcome o = simulate(scene, level, p);
        if (o.score() > chosen_outcome.score()) chosen = p, chosen_outcome = o;
      }
    }
    if (chosen_outcome.score() <= best.score()) {
      std::fprintf(stderr, "level %d: no try got further\n", level);
      break;
    }
    plan = chosen;
    best = chosen_outcome;
  }
  Replay replay;
  simulate(scene, level, plan, &replay);
  replay.save(out);
  // The search's word is not the proof: the replay written is played through the game's own
  // level run, from a fresh game, the way the tests and --replay play it.
  Session game;
  game.load(scene);
  const LevelRunResult verified = run_level(game, level, Replay::load(out));
  const bool complete = verified.outcome == LevelRunResult::Outcome::Complete;
  const double spent = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("level %d: %s, %d turrets out, %d steps, replay %s, %.1f s of search\n", level,
              complete ? "complete (played back in the game)" : "NOT complete in the game",
              best.knocked, replay.length(), out.string().c_str(), spent);
  return complete ? 0 : 1;
}

}  // namespace
}  // namespace kb

int main(int argc, char** argv) {
  int level = 0;
  std::filesystem::path out;
  int rounds = 40;
  std::filesystem::path scene;
  CLI::App cli{"Searches for an input that clears a level and writes it as a replay",
               "knockball-solve"};
  cli.add_option("LEVEL", level, "the level to clear")
      ->required()
      ->check(kb::within(kb::kFirstLevel, kb::kLastLevel, true));
  cli.add_option("OUT", out, "the replay file to write")->required();
  cli.add_option("ROUNDS", rounds, "rounds of search (40)")->check(kb::within(1, 10000, true));
  cli.add_option("SCENE", scene, "the scene (the game's own)");
  if (const auto code = kb::parse_or_exit(cli, {argv + 1, argv + argc}, std::cout, std::cerr))
    return *code;
  if (scene.empty()) scene = kb::find_game_scene();
  try {
    return kb::solve(scene, level, out, rounds);
  } catch (const std::exception& e) {
    std::cerr << "knockball-solve: " << e.what() << "\n";
    return 2;
  }
}
