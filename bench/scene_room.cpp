// The projectile room as a scene of game objects, run by the game's own loop: bullets are
// objects with a body, a collider and a script that moves them; contacts reach the script
// through the game's contact dispatch.
#include <chrono>
#include <string>

#include "app/headless/session.hpp"
#include "bench/room.hpp"
#include "platform/physics/physics.hpp"
#include "platform/script/script.hpp"

namespace kb::bench {

namespace {

// What the bullets share: the dealer of placements and the contact counts.
struct RoomState {
  Dealer dealer;
  Counts counts;
};

// A straight bullet: moves along its own x axis before each physics step; a wall puts it back
// at a new place.
class StraightBullet : public Script {
 public:
  float speed = 0;

  void fixed_update() override { transform().move_along_x(speed * delta_time()); }

  void on_collision_begin(GameObject& other) override {
    RoomState& room = scene().service<RoomState>();
    if (other.compare_tag("Ball")) ++room.counts.ball;
    if (!other.compare_tag("Wall")) return;
    ++room.counts.wall;
    const Placement p = room.dealer.next();
    transform().set_position({p.x, p.y, 0});
    transform().set_rotation(p.degrees);
    Body2D* body = object().get<Body2D>();
    body->set_velocity({0, 0});
    body->set_angular_velocity(0);
  }

  static void reflect(ClassBuilder<StraightBullet>& c) { c.field("speed", &StraightBullet::speed); }
};

std::string wall_spec(const Wall& w) {
  return R"({"tag": "Wall", "position": [)" + std::to_string(w.x) + ", " + std::to_string(w.y) +
         R"(], "components": [{"class": "Collider", "size": [)" + std::to_string(2 * w.half_width) +
         ", " + std::to_string(2 * w.half_height) + "]}]}";
}

std::string room_json() {
  std::string objects;
  for (const Wall& w : kWalls) objects += wall_spec(w) + ",\n";
  objects += R"({"name": "Ball", "tag": "Ball", "position": [0, 0.5], "components": [
    {"class": "Body2D", "allow_sleep": false},
    {"class": "Collider", "shape": "circle", "radius": 0.5}]})";
  return R"({"prefabs": {"Bullet": {"tag": "Bullet", "components": [
    {"class": "Body2D", "gravity_scale": 0, "allow_sleep": false},
    {"class": "Collider", "size": [0.3, 0.1], "category": 2, "mask": 1},
    {"class": "StraightBullet", "speed": 8}]}},
  "objects": [)" +
         objects + "]}";
}

}  // namespace

Result run_scene(int count) {
  SessionOptions options;
  options.register_extra = [](Registry& r) { r.add<StraightBullet>("StraightBullet"); };
  Session session(options);
  Scene& scene = session.scene();
  RoomState& room = scene.emplace_service<RoomState>();
  session.load_json(room_json(), "room.json");
  const GameObject& bullet = *scene.find_template("Bullet");
  for (int i = 0; i < count; ++i) {
    const Placement p = room.dealer.next();
    scene.instantiate(bullet, {p.x, p.y, 0}, p.degrees);
  }

  const auto start = std::chrono::steady_clock::now();
  session.run(kFrames, kStep);
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  return {took.count() / kFrames, room.counts};
}

}  // namespace kb::bench
