#include "platform/scene/scheduler.hpp"

#include <algorithm>
#include <utility>

#include "platform/scene/scene.hpp"

namespace kb {

void Scheduler::request(Component& owner, double due, const std::string& method, Call call) {
  // After every call due at the same time or before: those were requested earlier.
  const auto at = std::upper_bound(calls_.begin(), calls_.end(), due,
                                   [](double d, const Entry& e) { return d < e.due; });
  calls_.insert(at, Entry{due, &owner, &method, call});
}

void Scheduler::run_due(double now) {
  // Take the due calls out first: calls they request belong to the next pass.
  const auto end =
      std::find_if(calls_.begin(), calls_.end(), [now](const Entry& e) { return !(e.due <= now); });
  if (end == calls_.begin()) return;
  std::vector<Entry> due = std::move(running_);
  due.assign(calls_.begin(), end);
  calls_.erase(calls_.begin(), end);
  for (const Entry& e : due)
    if (!e.owner->object().destroy_requested()) e.call.run(*e.owner, e.call.what);
  due.clear();
  running_ = std::move(due);
}

void Scheduler::drop_destroyed() {
  std::erase_if(calls_, [](const Entry& e) { return e.owner->object().destroy_requested(); });
}

}  // namespace kb
