#include "platform/scene/scheduler.hpp"

#include "platform/scene/scene.hpp"

namespace kb {

void Scheduler::request(Component& owner, double due, std::string method, Call call) {
  calls_.emplace(std::make_pair(due, next_seq_++),
                 Entry{&owner, std::move(method), std::move(call)});
}

void Scheduler::run_due(double now) {
  const std::uint64_t pass_start = next_seq_;
  // Take the due calls out first: calls they request belong to the next pass.
  std::vector<Entry> due;
  for (auto it = calls_.begin(); it != calls_.end() && it->first.first <= now;) {
    if (it->first.second < pass_start) {
      due.push_back(std::move(it->second));
      it = calls_.erase(it);
    } else {
      ++it;
    }
  }
  for (Entry& e : due)
    if (!e.owner->object().destroy_requested()) e.call();
}

void Scheduler::drop_destroyed() {
  for (auto it = calls_.begin(); it != calls_.end();) {
    if (it->second.owner->object().destroy_requested())
      it = calls_.erase(it);
    else
      ++it;
  }
}

}  // namespace kb
