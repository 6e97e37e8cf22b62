#pragma once
// A queue of timed entries whose per-frame cost follows what is due, not what
// is waiting.
//
// Entries due within `horizon` of now are "near"; the rest wait in a far heap
// and move over once as they come near. Near entries go to the first of a few
// FIFO lanes whose last entry is not later than them (each lane stays sorted),
// else to a near heap. Routines that wait the same time again and again, and
// repeated calls, form such sorted streams, so most pushes and pops cost O(1)
// instead of O(log n). Pops compare the lane fronts and the heap top.
// Entries due at the same time come out in the order they were pushed.

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <queue>
#include <vector>

namespace platform::detail {

// Frame times are sums of floats: a wait that is a whole number of frames
// must not miss its frame by a rounding error.
inline constexpr double kTimeEpsilon = 1e-5;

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
    ++count_;
    Entry e{due, seq_++, std::move(p)};
    if (due <= now + horizon_) {
      PushNear(std::move(e));
    } else {
      far_.push(std::move(e));
    }
  }

  // Moves far entries that have come within the horizon.
  void Advance(double now) {
    while (!far_.empty() && far_.top().due <= now + horizon_) {
      PushNear(far_.top());
      far_.pop();
    }
  }

  // Pops the next entry due at or before `now`, if any. Call Advance first.
  bool PopDue(double now, Entry& out) {
    if (earliest_ > now) return false;  // most frames: nothing near is due
    // The earliest of the lane fronts and the heap top.
    int best = -1;
    const Entry* min = near_.empty() ? nullptr : &near_.top();
    for (int i = 0; i < kLanes; ++i) {
      const Lane& lane = lanes_[i];
      if (lane.head == lane.items.size()) continue;
      const Entry& front = lane.items[lane.head];
      if (!min || Later{}(*min, front)) {
        min = &front;
        best = i;
      }
    }
    if (!min || min->due > now) {
      earliest_ = min ? min->due : kNever;
      return false;
    }
    --count_;
    if (best < 0) {
      out = near_.top();
      near_.pop();
    } else {
      Lane& lane = lanes_[best];
      out = std::move(lane.items[lane.head++]);
      if (lane.head == lane.items.size()) {
        lane.items.clear();  // keeps the capacity
        lane.head = 0;
      } else if (lane.head >= 64 && lane.head * 2 >= lane.items.size()) {
        // A lane fed while it drains never empties: drop the popped half.
        lane.items.erase(lane.items.begin(), lane.items.begin() + static_cast<std::ptrdiff_t>(lane.head));
        lane.head = 0;
      }
    }
    return true;
  }

  // The sequence number the next Push will get: entries pushed from now on
  // have a seq at or above it.
  uint64_t nextSeq() const { return seq_; }

  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void Clear() {
    near_ = {};
    far_ = {};
    for (Lane& l : lanes_) l = {};
    count_ = 0;
    earliest_ = kNever;
  }

 private:
  struct Later {
    bool operator()(const Entry& a, const Entry& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };
  struct Lane {
    std::vector<Entry> items;
    size_t head = 0;
  };
  static constexpr int kLanes = 8;
  using Heap = std::priority_queue<Entry, std::vector<Entry>, Later>;

  void PushNear(Entry e) {
    if (e.due < earliest_) earliest_ = e.due;
    for (Lane& lane : lanes_) {
      if (lane.head == lane.items.size() || !Later{}(lane.items.back(), e)) {
        lane.items.push_back(std::move(e));
        return;
      }
    }
    near_.push(std::move(e));
  }

  static constexpr double kNever = std::numeric_limits<double>::infinity();

  double horizon_;
  uint64_t seq_ = 0;
  size_t count_ = 0;
  // No near entry is due before this (exact after a PopDue that found
  // nothing due, a lower bound otherwise).
  double earliest_ = kNever;
  std::array<Lane, kLanes> lanes_;
  Heap near_;
  Heap far_;
};

}  // namespace platform::detail
