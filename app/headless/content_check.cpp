#include "app/headless/content_check.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <ostream>

#include "app/headless/fields.hpp"
#include "app/headless/level_geometry.hpp"
#include "app/headless/message.hpp"
#include "platform/animation/animation.hpp"
#include "platform/assets/json_text.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/ui.hpp"

namespace kb {

namespace {

constexpr float kBallDiameter = 0.8f;

// Where a point of the world lies in a map: Tiled's pixels, y down from the map's top edge.
struct MapFrame {
  Vec3 origin;  // the world position of the map's bottom-left corner
  float tile_width = 0;
  float tile_height = 0;
  float height = 0;  // in tiles
};

std::optional<MapFrame> map_frame(const Session::MapSource& map) {
  try {
    const nlohmann::json doc = read_json_file(map.file, "map");
    return MapFrame{map.owner->transform().position(), doc.at("tilewidth").get<float>(),
                    doc.at("tileheight").get<float>(), doc.at("height").get<float>()};
  } catch (const std::exception&) {
    return std::nullopt;  // a map that loaded once and no longer reads: world units only
  }
}

std::string number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(std::round(v * 100) / 100));
  return text;
}

// "(26, 6) units, (832, 224) px in the map"; the pixels only where the map is known.
std::string place(Vec2 p, const std::optional<MapFrame>& frame) {
  std::string text = "(" + number(p.x) + ", " + number(p.y) + ") units";
  if (frame)
    text += ", (" + number((p.x - frame->origin.x) * frame->tile_width) + ", " +
            number((frame->height - (p.y - frame->origin.y)) * frame->tile_height) +
            ") px in the map";
  return text;
}

// How far a ray goes from `from` along `dir` before it enters the box; infinity when it
// misses it.
float ray_entry(Vec2 from, Vec2 dir, const WorldBox& b) {
  float near = 0, far = std::numeric_limits<float>::infinity();
  const float lo[2] = {b.x0, b.y0}, hi[2] = {b.x1, b.y1}, o[2] = {from.x, from.y},
              d[2] = {dir.x, dir.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(d[axis]) < 1e-6f) {
      if (o[axis] < lo[axis] || o[axis] > hi[axis]) return far;
      continue;
    }
    float t0 = (lo[axis] - o[axis]) / d[axis], t1 = (hi[axis] - o[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    near = std::max(near, t0);
    far = std::min(far, t1);
    if (near > far) return std::numeric_limits<float>::infinity();
  }
  return near;
}

// Active as the level opens: the object and every parent below the level's own object.
bool active_in_level(const GameObject& o, const GameObject& level) {
  for (const GameObject* p = &o; p && p != &level; p = p->parent())
    if (!p->active_self()) return false;
  return true;
}

// The component of an object that fires its shots: the one with an "ammo" field.
Component* firing_component(const GameObject& o) {
  for (const auto& c : o.components())
    if (find_field(*c, "ammo")) return c.get();
  return nullptr;
}

class Checker {
 public:
  Checker(Session& session, std::string scene_file)
      : session_(session),
        scene_(session.scene()),
        levels_(session.levels()),
        scene_file_(std::move(scene_file)) {}

  ContentReport run() {
    check_tags();
    check_menu();
    // Without the menu there is no way to the levels to check.
    if (menu_)
      for (int n = 1; n <= levels_.count; ++n) check_level(n);
    return std::move(report_);
  }

 private:
  // One level's map and what is known of it while the level is checked.
  struct LevelMap {
    std::string file;
    std::optional<MapFrame> frame;
    std::vector<std::pair<const GameObject*, WorldBox>> solids;
  };

  void fault(const std::string& file, const GameObject* o, const std::string& what) {
    report_.faults.push_back(file + (o ? ": object '" + o->path() + "'" : "") + ": " + what);
  }

  void need_clips(const std::string& file, Component* owner, const char* field,
                  std::initializer_list<const char*> clips) {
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
    if (saves.size() != 1)
      fault(scene_file_, nullptr, "the scene needs one SaveSystem");
    else
      save_ = saves[0];
  }

  // The map the level's objects come from, named as the loader names it; the scene file for
  // a level built without one.
  LevelMap level_map(const GameObject& level) const {
    LevelMap map{scene_file_, std::nullopt, solid_boxes(level)};
    for (const Session::MapSource& m : session_.maps())
      for (const GameObject* o = m.owner; o; o = o->parent())
        if (o == &level) {
          map.file = m.file.string();
          map.frame = map_frame(m);
          return map;
        }
    return map;
  }

  void check_level(int n) {
    const std::string name = "level" + std::to_string(n);
    GameObject* level = object_field(*menu_, name);
    if (!level) {
      fault(scene_file_, &menu_->object(), "field '" + name + "' is not set");
      return;
    }
    const LevelMap map = level_map(*level);
    const std::string& file = map.file;
    Component* retry = find_component(*level, "Retry");
    if (!retry) {
      fault(file, level, "no Retry");
      return;
    }
    const auto guns = objects_field(*retry, "guns");
    const auto bullets = objects_field(*retry, "bullets");
    if (guns.size() < 2 || guns.size() > 8 || guns.size() != bullets.size())
      fault(file, &retry->object(),
            "needs 2 to 8 turrets with as many firing objects, has " + std::to_string(guns.size()) +
                " and " + std::to_string(bullets.size()));
    need_clips(file, retry, "anim", {"FailedAnim", "FailedAnim2"});
    if (Component* done = find_component(*level, "LevelComplate")) {
      if (objects_field(*done, "guns") != guns)
        fault(file, &done->object(), "field 'guns': not the turrets of Retry, in their order");
      need_clips(file, done, "anim", {"LevelComplateAnim", "LevelComplateAnim2"});
      check_lock(file, n, object_field(*done, "locked"), &done->object());
      check_active_turrets(map, *level, guns);
    } else if (Component* finale = find_component(*level, "Level20TuzakAnim")) {
      check_lock(file, n, object_field(*finale, "Season2Lock"), &finale->object());
    } else {
      fault(file, level, "nothing completes the level");
    }
    for (GameObject* g : guns)
      if (Component* d = g ? find_component(*g, "Destroy") : nullptr)
        need_clips(file, d, "anim", {"Explosion"});
    check_turret_bases(map, *level, guns);
    check_inside_solids(map, *level, guns);
    check_firing(map, bullets);
    if (!level->find_child("Canvas")) fault(file, level, "no object named \"Canvas\"");
    const Vec3 start{static_cast<float>(int_field(*retry, "x")),
                     static_cast<float>(int_field(*retry, "y")), 0};
    if (const GameObject* solid = solid_at(map, {start.x, start.y}, nullptr))
      fault(scene_file_, &retry->object(),
            "the retry position " + place({start.x, start.y}, map.frame) + " lies inside '" +
                solid->path() + "'");
    const bool closed = enclosed(*level, start);
    if (!closed)
      fault(file, level, "not closed by ground tagged \"Yer\" around its retry position");
    report_.levels.push_back("level " + std::to_string(n) + ": " + std::to_string(guns.size()) +
                             " turrets, " + std::to_string(bullets.size()) + " firing objects, " +
                             (closed ? "closed" : "open") + " by \"Yer\", retry at " +
                             place({start.x, start.y}, map.frame));
  }

  void check_lock(const std::string& file, int n, GameObject* lock, const GameObject* where) {
    if (n == levels_.count) return;
    GameObject* expected = save_ ? object_field(*save_, "level" + std::to_string(n + 1)) : nullptr;
    if (!lock || lock != expected)
      fault(file, where, "its completion does not open the lock of level " + std::to_string(n + 1));
  }

  // A turret hidden as the level opens counts as knocked out: with none up, the level is
  // complete the moment it opens.
  void check_active_turrets(const LevelMap& map, const GameObject& level,
                            const std::vector<GameObject*>& guns) {
    int active = 0;
    for (const GameObject* g : guns) {
      if (!g) continue;
      if (active_in_level(*g, level)) {
        ++active;
      } else {
        fault(map.file, g,
              "inactive as the level opens (a hidden layer?): it counts as knocked out");
      }
    }
    if (!guns.empty() && active == 0)
      fault(map.file, &level, "no active turret: the level is complete the moment it opens");
  }

  // The solid whose inside holds the point, other than `except`, or null.
  static const GameObject* solid_at(const LevelMap& map, Vec2 p, const GameObject* except) {
    constexpr float kDepth = 0.05f;  // resting on a face is not inside
    for (const auto& [o, box] : map.solids)
      if (o != except && box.contains(p.x, p.y, kDepth)) return o;
    return nullptr;
  }

  // Turrets and traps stand in the open: one inside a wall can never be reached.
  void check_inside_solids(const LevelMap& map, const GameObject& level,
                           const std::vector<GameObject*>& guns) {
    std::vector<const GameObject*> placed(guns.begin(), guns.end());
    walk(level, [&](const GameObject& o) {
      if (find_component(o, "DestroyTuzak") && o.get<Collider>()) placed.push_back(&o);
    });
    for (const GameObject* o : placed) {
      if (!o) continue;
      const Vec3 p = o->transform().position();
      if (const GameObject* solid = solid_at(map, {p.x, p.y}, o))
        fault(map.file, o,
              "lies inside '" + solid->path() + "' at " + place({p.x, p.y}, map.frame));
    }
  }

  // A firing object needs its shot, and room before the first solid for the ball to be hit
  // in; one that aims at the ball turns away from any wall.
  void check_firing(const LevelMap& map, const std::vector<GameObject*>& muzzles) {
    for (const GameObject* m : muzzles) {
      Component* fire = m ? firing_component(*m) : nullptr;
      if (!fire) continue;
      if (!object_field(*fire, "ammo")) {
        fault(map.file, m, "field 'ammo' is not set: it fires nothing");
        continue;
      }
      const GameObject* gun = m->parent();
      if (gun && find_component(*gun, "LookAt")) continue;
      const Vec3 p = m->transform().position();
      const Vec2 from{p.x, p.y};
      const Vec2 dir = m->transform().right();
      const GameObject* first = nullptr;
      float distance = std::numeric_limits<float>::infinity();
      for (const auto& [o, box] : map.solids) {
        if (o == gun) continue;
        const float d = box.contains(from.x, from.y) ? 0 : ray_entry(from, dir, box);
        if (d < distance) distance = d, first = o;
      }
      if (first && distance < kBallDiameter)
        fault(map.file, m,
              "fires into '" + first->path() + "' " + number(distance) + " units from " +
                  place(from, map.frame) + ": its shots can hit nothing");
    }
  }

  // A turret stands on something: the middle of its base (the side its drawing stands on, kept
  // underneath when it is aimed to the left) lies on or against a solid box of the level, or
  // it hangs from a bracket (an object named "Bracket…" with a sprite) that reaches from the
  // turret to a solid box.
  void check_turret_bases(const LevelMap& map, const GameObject& level,
                          const std::vector<GameObject*>& guns) {
    std::vector<WorldBox> brackets;
    walk(level, [&](const GameObject& o) {
      if (o.name().rfind("Bracket", 0) != 0) return;
      if (const auto b = sprite_box(o)) brackets.push_back(*b);
    });
    const auto on_solid = [&](const WorldBox& box, const GameObject* except) {
      return std::any_of(map.solids.begin(), map.solids.end(),
                         [&](const auto& s) { return s.first != except && box.meets(s.second); });
    };
    for (const GameObject* g : guns) {
      const auto own = g ? collider_box(*g) : std::nullopt;
      if (!own) continue;
      const Vec2 up = direction_of(g->transform().rotation() + 90);
      // Drawn mirrored rather than upside down, so the base is never on top.
      const Vec2 base_dir = up.y < -1e-3f ? up : up * -1.0f;
      const float reach = std::abs(base_dir.x) * (own->x1 - own->x0) / 2 +
                          std::abs(base_dir.y) * (own->y1 - own->y0) / 2;
      const Vec3 c = g->transform().position();
      const Vec2 at{c.x + base_dir.x * reach, c.y + base_dir.y * reach};
      const bool hangs = std::any_of(brackets.begin(), brackets.end(), [&](const WorldBox& b) {
        return b.meets(*own) && on_solid(b, g);
      });
      if (!hangs && !on_solid({at.x, at.y, at.x, at.y}, g))
        fault(map.file, g, "the turret's base at " + place(at, map.frame) + " touches nothing");
    }
  }

  // Ground tagged "Yer" must reach past the retry position on all four sides.
  bool enclosed(const GameObject& level, Vec3 start) {
    bool left = false, right = false, below = false, above = false;
    walk(level, [&](const GameObject& o) {
      const auto b = o.tag() == "Yer" ? collider_box(o) : std::nullopt;
      if (!b) return;
      const bool spans_y = b->y0 <= start.y && b->y1 >= start.y;
      const bool spans_x = b->x0 <= start.x && b->x1 >= start.x;
      left = left || (spans_y && b->x1 < start.x);
      right = right || (spans_y && b->x0 > start.x);
      below = below || (spans_x && b->y1 < start.y);
      above = above || (spans_x && b->y0 > start.y);
    });
    return left && right && below && above;
  }

  Session& session_;
  Scene& scene_;
  LevelPlan levels_;
  std::string scene_file_;
  Component* menu_ = nullptr;
  Component* save_ = nullptr;
  ContentReport report_;
};

}  // namespace

ContentReport check_content(Session& session, const std::filesystem::path& scene_file) {
  return Checker(session, scene_file.string()).run();
}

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
