#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace vantorix::common {

// How long a loopback server gives a peer that has not yet proved who it is to send a whole
// request head. A real client sends its head at once; what takes longer holds a place for
// nothing.
inline constexpr std::chrono::milliseconds kHeadTimeLimit = std::chrono::seconds(5);

// The connections of one loopback server that are still sending a request head, oldest first,
// each with what closes it. When the server runs out of places, the oldest of these gives its
// place up: a peer that opens connections and sends nothing (or drips) then only ever pushes
// out its own connections, never a client that sends its head at once.
// Thread-safe; its entries may outlive it (they then leave nothing).
class WaitingHeads : public std::enable_shared_from_this<WaitingHeads> {
 public:
  // Closes the connection that was pushed out. It runs on the thread that pushed it, outside
  // any lock of this list: it should only free the place and hand the closing on (post it).
  using Drop = std::function<void()>;

  // One connection's place in the list; leaving it (or its going away) takes the connection out.
  class Entry {
   public:
    Entry() = default;
    Entry(Entry&& other) noexcept : heads_(std::move(other.heads_)), id_(other.id_) {}
    Entry& operator=(Entry&& other) noexcept;
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;
    ~Entry() { (void)leave(); }

    // Takes the connection out because its head is complete (or it ended). False when it had
    // been pushed out already: its Drop has run or is running, and the connection must close.
    [[nodiscard]] bool leave();

   private:
    friend class WaitingHeads;
    Entry(std::weak_ptr<WaitingHeads> heads, std::uint64_t id) : heads_(std::move(heads)), id_(id) {}
    std::weak_ptr<WaitingHeads> heads_;
    std::uint64_t id_ = 0;
  };

  // Adds a connection as the newest.
  Entry enter(Drop drop);
  // Pushes the oldest connection out, running its Drop; false when none waits.
  bool drop_oldest();
  // Pushes the oldest out until at most `count` wait.
  void keep_at_most(std::size_t count);
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;  // guards the two below; never held while a Drop runs
  // Ordered by entry number, which only grows: the first is the oldest.
  std::map<std::uint64_t, Drop> waiting_;
  std::uint64_t next_id_ = 1;
};

}  // namespace vantorix::common
