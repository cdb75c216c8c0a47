/*
 * Checks that a scene holds the objects, fields and clips its scripts refer to, and gathers what
 * is wrong as lines of text instead of stopping at the first. Checker does the work: the tags,
 * then the menu, then the levels, which it reaches through fields of the menu script. The menu
 * step has to come before the levels because it finds the menu and the save system that the level
 * steps read. The geometric tests work on upright boxes taken from colliders and sprites. The
 * command loads the scene, prints the results and turns them into an exit code.
 */
#include "app/content_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/fields.hpp"
#include "app/message.hpp"
#include "platform/animation/animation.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

// Edges in world units, with x0 <= x1 and y0 <= y1; overlaps() relies on that order.
struct Box {
  float x0, y0, x1, y1;
};

// The world box of an object's box collider, turned by its rotation in quarter turns only.
bool collider_box(const GameObject& o, Box& out) {
  const auto* c = o.get<Collider>();
  // Sensors and other shapes yield no box, so they neither hold up a turret nor close a level.
  if (!c || c->sensor || c->shape != Collider::Shape::Box) return false;
  const Vec3 p = o.transform().position();
  const Vec3 s = o.transform().world_scale();
  float w = c->size.x * std::abs(s.x) / 2;
  float h = c->size.y * std::abs(s.y) / 2;
  // The sides swap when the turn is nearer to 90 or 270 degrees than to 0 or 180: 90 gives 135,
  // which is over 90, so they swap; 180 gives 225, which wraps to 45, so they stay.
  if (std::fmod(std::abs(o.transform().rotation()) + 45.0f, 180.0f) > 90.0f) std::swap(w, h);
  out = {p.x - w, p.y - h, p.x + w, p.y + h};
  return true;
}

// The world box of an object's sprite, upright.
bool sprite_box(const GameObject& o, Box& out) {
  const auto* s = o.get<SpriteDisplay>();
  if (!s) return false;
  const Vec3 p = o.transform().position();
  const Vec3 k = o.transform().world_scale();
  const float w = s->size.x * std::abs(k.x) / 2, h = s->size.y * std::abs(k.y) / 2;
  out = {p.x - w, p.y - h, p.x + w, p.y + h};
  return true;
}

// Whether two boxes meet, touching edges (within a tenth of a unit) included.
bool overlaps(const Box& a, const Box& b) {
  constexpr float kTouch = 0.1f;
  return a.x0 <= b.x1 + kTouch && b.x0 <= a.x1 + kTouch && a.y0 <= b.y1 + kTouch &&
         b.y0 <= a.y1 + kTouch;
}

// Visits the object itself before its children, depth first, so a level's root is tested along
// with what it holds.
void walk(const GameObject& o, const std::function<void(const GameObject&)>& visit) {
  visit(o);
  for (const GameObject* c : o.children()) walk(*c, visit);
}

class Checker {
 public:
  Checker(Session& session, std::string scene_file)
      : scene_(session.scene()), levels_(session.levels()), scene_file_(std::move(scene_file)) {}

  ContentReport run() {
    check_tags();
    check_menu();
    // Without the menu there is no way to the levels to check.
    if (menu_)
      for (int n = 1; n <= levels_.count; ++n) check_level(n);
    // Moves the report out, so a Checker serves a single run.
    return std::move(report_);
  }

 private:
  void fault(const std::string& file, const GameObject* o, const std::string& what) {
    report_.faults.push_back(file + (o ? ": object '" + o->path() + "'" : "") + ": " + what);
  }

  void need_clips(const std::string& file, Component* owner, const char* field,
                  std::initializer_list<const char*> clips) {
    // The cast gives null for an unset field as well as for a component of another type, so both
    // end in the same fault, as does a null owner.
    auto* player = dynamic_cast<AnimationPlayer*>(owner ? component_field(*owner, field) : nullptr);
    if (!player) {
      fault(file, owner ? &owner->object() : nullptr,
            std::string("field '") + field + "': no animation player");
      return;
    }
    for (const char* clip : clips)
      if (!player->find(clip))
        fault(file, &player->object(), std::string("no clip named \"") + clip + "\"");
  }

  void check_tags() {
    int balls = 0;
    bool wave = false;
    for (const auto& o : scene_.objects()) {
      balls += o->tag() == "Ball";
      wave = wave || o->tag() == "GüçDalgası";
    }
    if (balls != 1)
      fault(scene_file_, nullptr, std::to_string(balls) + " objects tagged \"Ball\", not 1");
    if (!wave) fault(scene_file_, nullptr, "no object tagged \"GüçDalgası\" (the power wave)");
  }

  void check_menu() {
    auto menus = all_components(scene_, "MainMenuScript");
    // With none or several, menu_ stays null and run() skips the levels.
    if (menus.size() != 1) {
      fault(scene_file_, nullptr, "the scene needs one MainMenuScript");
      return;
    }
    menu_ = menus[0];
    need_clips(scene_file_, menu_, "anim",
               {"PlayAnim", "Levels2Menu", "BallAnim", "Ball2Menu", "Season1to2", "Season2toMain",
                "FirstAnimCam"});
    need_clips(scene_file_, menu_, "anim2", {"FirstAnim"});
    for (Component* l : all_components(scene_, "Loading"))
      need_clips(scene_file_, l, "anim", {"LoadingAnim"});
    auto saves = all_components(scene_, "SaveSystem");
    // On a wrong count save_ stays null, and check_lock() then faults the levels it is asked
    // about, except the last.
    if (saves.size() != 1)
      fault(scene_file_, nullptr, "the scene needs one SaveSystem");
    else
      save_ = saves[0];
  }

  void check_level(int n) {
    const std::string name = "level" + std::to_string(n);
    GameObject* level = object_field(*menu_, name);
    char map[64];
    // The field has the bare number, the map two digits: level 7 is field "level7" and
    // "levels/level07.tmj". The path only labels faults; the map is not opened here.
    std::snprintf(map, sizeof map, "levels/level%02d.tmj", n);
    const std::string file = map;
    if (!level) {
      fault(scene_file_, &menu_->object(), "field '" + name + "' is not set");
      return;
    }
    Component* retry = find_component(*level, "Retry");
    if (!retry) {
      fault(file, level, "no Retry");
      return;
    }
    const auto guns = objects_field(*retry, "guns");
    const auto bullets = objects_field(*retry, "bullets");
    // From here on a fault does not end the level's check, so one run can report several for the
    // same level.
    if (guns.size() < 2 || guns.size() > 8 || guns.size() != bullets.size())
      fault(file, &retry->object(),
            "needs 2 to 8 turrets with as many firing objects, has " + std::to_string(guns.size()) +
                " and " + std::to_string(bullets.size()));
    need_clips(file, retry, "anim", {"FailedAnim", "FailedAnim2"});
    if (Component* done = find_component(*level, "LevelComplate")) {
      // Compares the pointers one by one, so the same turrets in another order are a fault too.
      if (objects_field(*done, "guns") != guns)
        fault(file, &done->object(), "field 'guns': not the turrets of Retry, in their order");
      need_clips(file, done, "anim", {"LevelComplateAnim", "LevelComplateAnim2"});
      check_lock(file, n, object_field(*done, "locked"), &done->object());
    } else if (Component* finale = find_component(*level, "Level20TuzakAnim")) {
      check_lock(file, n, object_field(*finale, "Season2Lock"), &finale->object());
    } else {
      fault(file, level, "nothing completes the level");
    }
    // An empty slot or a turret without Destroy is passed over; where there is a Destroy, its clip
    // must exist.
    for (GameObject* g : guns)
      if (Component* d = g ? find_component(*g, "Destroy") : nullptr)
        need_clips(file, d, "anim", {"Explosion"});
    check_turret_bases(file, *level, guns);
    if (!level->find_child("Canvas")) fault(file, level, "no object named \"Canvas\"");
    const Vec3 start{static_cast<float>(int_field(*retry, "x")),
                     static_cast<float>(int_field(*retry, "y")), 0};
    const bool closed = enclosed(*level, start);
    if (!closed)
      fault(file, level, "not closed by ground tagged \"Yer\" around its retry position");
    char line[200];
    std::snprintf(line, sizeof line,
                  "level %d: %zu turrets, %zu firing objects, %s by \"Yer\", retry at (%g, %g, %g)",
                  n, guns.size(), bullets.size(), closed ? "closed" : "open", start.x, start.y,
                  start.z);
    report_.levels.push_back(line);
  }

  void check_lock(const std::string& file, int n, GameObject* lock, const GameObject* where) {
    // The last level has no next one to open.
    if (n == levels_.count) return;
    GameObject* expected = save_ ? object_field(*save_, "level" + std::to_string(n + 1)) : nullptr;
    // A null lock is tested by itself because two unset fields would otherwise compare equal and
    // pass. After level 3, for example, the lock must be the object in the save system's field
    // "level4".
    if (!lock || lock != expected)
      fault(file, where, "its completion does not open the lock of level " + std::to_string(n + 1));
  }

  // A turret stands on something: the middle of its base (the side its drawing stands on, kept
  // underneath when it is aimed to the left) lies on or against a solid box of the level, or
  // it hangs from a bracket (an object named "Bracket…" with a sprite) that reaches from the
  // turret to a solid box.
  void check_turret_bases(const std::string& file, const GameObject& level,
                          const std::vector<GameObject*>& guns) {
    std::vector<std::pair<const GameObject*, Box>> solids;
    std::vector<Box> brackets;
    walk(level, [&](const GameObject& o) {
      Box b;
      if (collider_box(o, b)) solids.push_back({&o, b});
      // Searching backwards from position 0 can only match at the start, so "BracketLeft" counts
      // and "OldBracket" does not.
      if (o.name().rfind("Bracket", 0) == 0 && sprite_box(o, b)) brackets.push_back(b);
    });
    // The turret's own box may be among the solids and would hold up its own base, so the caller
    // names it as the exception.
    const auto on_solid = [&](const Box& box, const GameObject* except) {
      return std::any_of(solids.begin(), solids.end(), [&](const auto& s) {
        return s.first != except && overlaps(box, s.second);
      });
    };
    for (const GameObject* g : guns) {
      Box own;
      if (!g || !collider_box(*g, own)) continue;
      const Vec2 up = direction_of(g->transform().rotation() + 90);
      // Drawn mirrored rather than upside down, so the base is never on top.
      const Vec2 base_dir = up.y < -1e-3f ? up : up * -1.0f;
      // Half the box's extent along the base direction: for a box 4 wide and 2 high, 1 when the
      // base points down and 2 when it points sideways.
      const float reach = std::abs(base_dir.x) * (own.x1 - own.x0) / 2 +
                          std::abs(base_dir.y) * (own.y1 - own.y0) / 2;
      const Vec3 c = g->transform().position();
      const Vec2 at{c.x + base_dir.x * reach, c.y + base_dir.y * reach};
      // The bracket must meet both the turret and a solid other than the turret; one that floats
      // beside it holds nothing.
      const bool hangs = std::any_of(brackets.begin(), brackets.end(), [&](const Box& b) {
        return overlaps(b, own) && on_solid(b, g);
      });
      // The base is a single point, passed as a box of no size, so only the touch margin of
      // overlaps() gives it any reach.
      if (!hangs && !on_solid({at.x, at.y, at.x, at.y}, g)) {
        char where[80];
        std::snprintf(where, sizeof where, "(%g, %g)", at.x, at.y);
        fault(file, g, std::string("the turret's base at ") + where + " touches nothing");
      }
    }
  }

  // Ground tagged "Yer" must reach past the retry position on all four sides.
  bool enclosed(const GameObject& level, Vec3 start) {
    bool left = false, right = false, below = false, above = false;
    walk(level, [&](const GameObject& o) {
      Box b;
      if (o.tag() != "Yer" || !collider_box(o, b)) return;
      // A box closes a side when it spans the start on one axis and lies wholly beyond it on the
      // other. With the start at (0, 0), a box from x -6 to -5 and y -3 to 3 closes the left; one
      // that contains the start closes nothing.
      const bool spans_y = b.y0 <= start.y && b.y1 >= start.y;
      const bool spans_x = b.x0 <= start.x && b.x1 >= start.x;
      left = left || (spans_y && b.x1 < start.x);
      right = right || (spans_y && b.x0 > start.x);
      below = below || (spans_x && b.y1 < start.y);
      above = above || (spans_x && b.y0 > start.y);
    });
    return left && right && below && above;
  }

  Scene& scene_;
  LevelPlan levels_;
  std::string scene_file_;
  // Both stay null until check_menu() finds exactly one of each; they point into the scene and are
  // not owned.
  Component* menu_ = nullptr;
  Component* save_ = nullptr;
  ContentReport report_;
};

}  // namespace

ContentReport check_content(Session& session, const std::filesystem::path& scene_file) {
  return Checker(session, scene_file.string()).run();
}

// Returns 2 when the scene cannot be loaded, 1 when there are faults and 0 when there are none.
// Level lines and the summary go to out, the faults to err.
int check_content_command(const std::filesystem::path& scene_file, std::ostream& out,
                          std::ostream& err) {
  Session session;
  try {
    session.load(scene_file);
  } catch (const std::exception& e) {
    message(err) << e.what() << "\n";
    return 2;
  }
  const ContentReport r = check_content(session, scene_file);
  for (const auto& l : r.levels) out << l << "\n";
  for (const auto& f : r.faults) err << f << "\n";
  out << (r.faults.empty() ? "content: no faults\n"
                           : "content: " + std::to_string(r.faults.size()) + " faults\n");
  return r.faults.empty() ? 0 : 1;
}

}  // namespace kb
