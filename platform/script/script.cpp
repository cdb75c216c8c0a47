#include "platform/script/script.hpp"

#include <stdexcept>

#include "platform/script/reflect.hpp"

namespace kb {

void Script::run_start() {
  if (started_) return;
  started_ = true;
  start();
}

void Script::invoke(const std::string& name, float delay) {
  const ClassInfo& info = registry_of(scene()).of(*this);
  auto it = info.methods.find(name);
  if (it == info.methods.end())
    throw std::invalid_argument("delayed call on " + object().path() + ": class " + info.name +
                                " has no method '" + name + "'");
  auto* method = &it->second;
  Scene& s = scene();
  s.scheduler().request(*this, s.time().game + delay, name, [this, method] { (*method)(*this); });
}

float Script::delta_time() const {
  return scene().time().delta;
}

}  // namespace kb
