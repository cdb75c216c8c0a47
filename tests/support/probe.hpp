#pragma once

#include <string>
#include <vector>

#include "app/headless/session.hpp"
#include "platform/script/reflect.hpp"
#include "platform/script/script.hpp"

namespace kb::test {

// A script that writes what happens to it into one shared log, for tests of the engine's
// order of calls. Its label tells instances apart.
class Probe : public Script {
 public:
  static std::vector<std::string>& log();

  std::string label;
  GameObject* other = nullptr;
  std::vector<GameObject*> list;
  float delay = 0;

  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixed_update() override { note("fixed"); }
  void late_update() override { note("late"); }
  void Ping() { note("Ping"); }
  void PingLater() {
    note("PingLater");
    invoke("Ping", delay);
  }
  void Hide() { object().set_active(false); }

  static void reflect(ClassBuilder<Probe>& r) {
    r.field("label", &Probe::label)
        .field("other", &Probe::other)
        .field("list", &Probe::list)
        .field("delay", &Probe::delay)
        .method<&Probe::Ping>("Ping")
        .method<&Probe::PingLater>("PingLater")
        .method<&Probe::Hide>("Hide");
  }

 private:
  void note(const char* what) { log().push_back(std::string(what) + ":" + label); }
};

inline SessionOptions probe_options() {
  SessionOptions o;
  o.register_extra = [](Registry& r) { r.add<Probe>("Probe"); };
  return o;
}

// The log entries that start with `prefix`.
std::vector<std::string> entries(const std::string& prefix);

}  // namespace kb::test
