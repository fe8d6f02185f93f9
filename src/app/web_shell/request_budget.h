#pragma once

#include "app/web_shell/shell_limits.h"
#include "common/waiting_heads.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace vantorix::app::web_shell {

// What a connection hears when no place can be had for it.
inline constexpr std::string_view kTooManyConnections = "The application has too many connections; try again";

// The server's shared account of open connections and of body bytes in flight, against its
// limits. Sessions hold their share through the two handles below, which give it back when they
// go away, so that a session that ends in any way never keeps it.
// Thread-safe.
class RequestBudget : public std::enable_shared_from_this<RequestBudget> {
 public:
  explicit RequestBudget(ShellLimits limits)
      : limits_(limits), waiting_heads_(std::make_shared<common::WaitingHeads>()) {}

  // One open connection; empty ends nothing. Moving it moves the share.
  class Connection {
   public:
    Connection() = default;
    Connection(Connection&& other) noexcept = default;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { release(); }
    explicit operator bool() const { return share_ != nullptr; }

    // Counts the connection among those waiting for a request head until the entry leaves.
    // When a newcomer needs its place, the place goes to the newcomer at once and `close` runs
    // on the newcomer's thread: it should only post the closing to the connection's strand.
    common::WaitingHeads::Entry wait_for_head(std::function<void()> close) const;

   private:
    friend class RequestBudget;
    // The place itself, given back once, by whichever comes first: the connection's end or a
    // newcomer that takes it over.
    struct Share {
      explicit Share(std::shared_ptr<RequestBudget> owner) : budget(std::move(owner)) {}
      Share(const Share&) = delete;
      Share& operator=(const Share&) = delete;
      ~Share() { release(); }
      void release();
      std::shared_ptr<RequestBudget> budget;
      std::atomic<bool> is_held = true;
    };
    explicit Connection(std::shared_ptr<RequestBudget> budget) : share_(std::make_shared<Share>(std::move(budget))) {}
    void release();
    std::shared_ptr<Share> share_;
  };

  // A newcomer let in while every place was held, to read one request head: it takes a place
  // only once that head is whole. Empty ends nothing. Moving it moves the share.
  class Newcomer {
   public:
    Newcomer() = default;
    explicit Newcomer(std::shared_ptr<RequestBudget> budget) : budget_(std::move(budget)) {}
    Newcomer(Newcomer&& other) noexcept : budget_(std::move(other.budget_)) {}
    Newcomer& operator=(Newcomer&& other) noexcept;
    Newcomer(const Newcomer&) = delete;
    Newcomer& operator=(const Newcomer&) = delete;
    ~Newcomer() { release(); }
    explicit operator bool() const { return budget_ != nullptr; }
    void release();

   private:
    std::shared_ptr<RequestBudget> budget_;
  };

  // The body bytes one request holds; grows as its body arrives.
  class BodyBytes {
   public:
    BodyBytes() = default;
    explicit BodyBytes(std::shared_ptr<RequestBudget> budget) : budget_(std::move(budget)) {}
    BodyBytes(BodyBytes&& other) noexcept : budget_(std::move(other.budget_)), bytes_(other.bytes_) {
      other.bytes_ = 0;
    }
    BodyBytes& operator=(BodyBytes&& other) noexcept;
    BodyBytes(const BodyBytes&) = delete;
    BodyBytes& operator=(const BodyBytes&) = delete;
    ~BodyBytes() { release(); }

    // Takes `more` bytes more; false, taking nothing, when that would pass the limit.
    bool grow(std::uint64_t more);
    std::uint64_t bytes() const { return bytes_; }
    void release();

   private:
    std::shared_ptr<RequestBudget> budget_;
    std::uint64_t bytes_ = 0;
  };

  const ShellLimits& limits() const { return limits_; }

  // A connection's share when a place is free; an empty handle at the cap.
  Connection take_free_place();
  // A connection's share; at the cap, the place of the oldest connection still waiting for a
  // head of a peer without a token. An empty handle when every place is held otherwise.
  Connection open_connection();
  // At the cap, a newcomer pushes no one out before its whole head arrived: peers that send
  // nothing and reconnect as soon as they are pushed out would otherwise push out each other in
  // a chain that reaches a window's fresh connection before its head is read. As many newcomers
  // may wait so as there are places; an empty handle past that.
  Newcomer admit_newcomer();
  // An empty account for the body of one request.
  BodyBytes body_bytes() { return BodyBytes(shared_from_this()); }
  // Whether every byte that bodies may hold is held: a new body is refused at once then.
  bool is_body_budget_spent() const { return bytes_in_flight_.load() >= limits_.max_body_bytes_in_flight; }

  std::size_t open_connections() const { return connections_.load(); }
  std::size_t waiting_newcomers() const { return newcomers_.load(); }
  std::size_t connections_waiting_for_heads() const { return waiting_heads_->size(); }
  std::uint64_t body_bytes_in_flight() const { return bytes_in_flight_.load(); }

 private:
  bool take_place();

  const ShellLimits limits_;
  const std::shared_ptr<common::WaitingHeads> waiting_heads_;
  std::atomic<std::size_t> connections_ = 0;
  std::atomic<std::size_t> newcomers_ = 0;
  std::atomic<std::uint64_t> bytes_in_flight_ = 0;
};

}  // namespace vantorix::app::web_shell
