// The scene's delayed calls.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kb {

class Component;

// Delayed calls by method name. They are never cancelled, run whether the object is active or
// not, and are dropped only when the object is destroyed. Calls due at the same time run in
// the order they were requested; a call requested during a pass waits for the next pass.
class Scheduler {
 public:
  using Call = std::function<void()>;

  // `owner` is the component (a script) whose object's destruction drops the call; `method`
  // names the call, for the state hash.
  void request(Component& owner, double due, std::string method, Call call);
  // Runs every call due at `now` that was requested before this pass began.
  void run_due(double now);
  // Drops the calls whose owner's object is being destroyed.
  void drop_destroyed();
  std::size_t pending() const { return calls_.size(); }
  // The waiting calls in the order they will run.
  template <class Visit>
  void for_each_pending(Visit visit) const {
    for (const auto& [key, e] : calls_) visit(key.first, *e.owner, e.method);
  }

 private:
  struct Entry {
    Component* owner;
    std::string method;
    Call call;
  };
  std::map<std::pair<double, std::uint64_t>, Entry> calls_;
  std::uint64_t next_seq_ = 0;
};

}  // namespace kb
