// The scene's delayed calls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kb {

class Component;

// Delayed calls by method name. They are never cancelled, run whether the object is active or
// not, and are dropped only when the object is destroyed. Calls due at the same time run in
// the order they were requested; a call requested during a pass waits for the next pass.
class Scheduler {
 public:
  // What a call runs: `run(owner, what)`, with `what` as it was given (a method of the owner's
  // class). Two plain pointers: turrets ask for calls every few frames, and a request makes
  // nothing on the heap but its place in the list.
  struct Call {
    void (*run)(Component& owner, const void* what) = nullptr;
    const void* what = nullptr;
  };

  // `owner` is the component (a script) whose object's destruction drops the call; `method`
  // names the call, for the state hash, and must outlive it (a name in the class registry).
  void request(Component& owner, double due, const std::string& method, Call call);
  // Runs every call due at `now` that was requested before this pass began.
  void run_due(double now);
  // Drops the calls whose owner's object is being destroyed.
  void drop_destroyed();
  std::size_t pending() const { return calls_.size(); }
  // The waiting calls in the order they will run.
  template <class Visit>
  void for_each_pending(Visit visit) const {
    for (const Entry& e : calls_) visit(e.due, *e.owner, *e.method);
  }

 private:
  struct Entry {
    double due;
    Component* owner;
    const std::string* method;
    Call call;
  };
  // In the order they will run: by due time, and in the order requested at the same time.
  std::vector<Entry> calls_;
  std::vector<Entry> running_;  // a pass's calls, kept for its room
};

}  // namespace kb
