#pragma once

#include <atomic>

namespace quorvane {

// The user's wish, from the window's thread (the busy dialog's Cancel), that work
// running away from it stop: the work looks between its steps and gives up at the
// next one.
class StopRequest {
  public:
    void Ask() { m_asked.store(true, std::memory_order_relaxed); }
    bool Asked() const { return m_asked.load(std::memory_order_relaxed); }

    // One that nobody asks, for work that no user waits on.
    static const StopRequest& Never() {
        static const StopRequest never;
        return never;
    }

  private:
    std::atomic<bool> m_asked{false};
};

}  // namespace quorvane
