#pragma once

#include <string>
#include <vector>

#include "app/headless/session.hpp"
#include "platform/physics/physics.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb::test {

// Writes the contacts its object gets into one shared log ("hit A>B", "enter A>B",
// "exit A>B": A is this object's name, B the other's) and can act on solid contacts the way
// game scripts do: switch objects off, destroy them, clone a template.
class ContactProbe : public Script {
 public:
  static std::vector<std::string>& log() {
    static std::vector<std::string> lines;
    return lines;
  }

  std::string action;  // "", "hide_self", "hide_other", "destroy_self", "destroy_other", "clone"
  GameObject* prefab = nullptr;

  void on_collision_begin(GameObject& other) override {
    note("hit", other);
    act(other);
  }
  void on_trigger_enter(Collider& other) override { note("enter", other.object()); }
  void on_trigger_exit(Collider& other) override { note("exit", other.object()); }

  static void reflect(ClassBuilder<ContactProbe>& r) {
    r.field("action", &ContactProbe::action).field("prefab", &ContactProbe::prefab);
  }

 private:
  void note(const char* what, GameObject& other) {
    log().push_back(std::string(what) + " " + object().name() + ">" + other.name());
  }
  void act(GameObject& other) {
    if (action == "hide_self") object().set_active(false);
    if (action == "hide_other") other.set_active(false);
    if (action == "destroy_self") scene().destroy(object());
    if (action == "destroy_other") scene().destroy(other);
    if (action == "clone" && prefab) {
      const Vec3 p = object().transform().position();
      scene().instantiate(*prefab, {p.x + 5, p.y, 0}, 0);
    }
  }
};

inline SessionOptions contact_probe_options() {
  SessionOptions o;
  o.register_extra = [](Registry& r) { r.add<ContactProbe>("ContactProbe"); };
  return o;
}

}  // namespace kb::test
