#pragma once
// A queue of timed entries whose per-frame cost follows what is due, not what
// is waiting: entries due within `horizon` of now sit in a small heap; the
// rest wait in a second heap and move over once as they come near.

#include <cstdint>
#include <queue>
#include <vector>

namespace platform::detail {

template <class Payload>
class TimerQueue {
 public:
  struct Entry {
    double due;
    uint64_t seq;  // ties keep their insertion order
    Payload payload;
  };

  explicit TimerQueue(double horizon = 1.0) : horizon_(horizon) {}

  void Push(double due, Payload p, double now) {
    Entry e{due, seq_++, std::move(p)};
    if (due <= now + horizon_) {
      near_.push(std::move(e));
    } else {
      far_.push(std::move(e));
    }
  }

  // Moves far entries that have come within the horizon.
  void Advance(double now) {
    while (!far_.empty() && far_.top().due <= now + horizon_) {
      near_.push(far_.top());
      far_.pop();
    }
  }

  // Pops the next entry due at or before `now`, if any. Call Advance first.
  bool PopDue(double now, Entry& out) {
    if (near_.empty() || near_.top().due > now) return false;
    out = near_.top();
    near_.pop();
    return true;
  }

  size_t size() const { return near_.size() + far_.size(); }
  bool empty() const { return near_.empty() && far_.empty(); }
  void Clear() {
    near_ = {};
    far_ = {};
  }

 private:
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  using Heap = std::priority_queue<Entry, std::vector<Entry>, Later>;
  double horizon_;
  uint64_t seq_ = 0;
  Heap near_;
  Heap far_;
};

}  // namespace platform::detail
