/*
 * Starts a script once and turns a delayed call by name into a scheduler request.
 */
#include "platform/script/script.hpp"

#include <stdexcept>

#include "platform/script/reflect.hpp"

namespace kb {

namespace {

// A delayed call of a method, as the scheduler keeps it.
void run_method(Component& owner, const void* method) {
  (*static_cast<const MethodInfo*>(method))(owner);
}

}  // namespace

void Script::run_start() {
  if (started_) return;
  // Set before start(), so that a nested run_start() returns at once.
  started_ = true;
  start();
}

void Script::invoke(const std::string& name, float delay) {
  const ClassInfo& info = registry_of(scene()).of(*this);
  auto it = info.methods.find(name);
  if (it == info.methods.end())
    throw std::invalid_argument("delayed call on " + object().path() + ": class " + info.name +
                                " has no method '" + name + "'");
  Scene& s = scene();
  // The request keeps pointers to the name and the method inside the class's map, whose elements
  // stay in place when it rehashes.
  s.scheduler().request(*this, s.time().game + delay, it->first, {&run_method, &it->second});
}

float Script::delta_time() const {
  return scene().time().delta;
}

}  // namespace kb
