#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace vantorix::cloud {

// A channel that carries at most one value from one sender to one receiver. Dropping the sender
// without sending closes the channel; a value sent after the receiver gave up is dropped.
// Thread-safe: the two ends may live on different threads.
template <class T>
class OneShot {
 public:
  enum class Outcome { Value, Closed, TimedOut };

  class Sender {
   public:
    explicit Sender(std::shared_ptr<OneShot> channel) : channel_(std::move(channel)) {}
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender&& other) noexcept {
      close();
      channel_ = std::move(other.channel_);
      return *this;
    }
    Sender(const Sender&) = delete;
    Sender& operator=(const Sender&) = delete;
    ~Sender() { close(); }

    // Hands the value over; the channel is used up either way.
    void send(T value) {
      if (!channel_) return;
      {
        std::lock_guard lock(channel_->mutex_);
        channel_->value_ = std::move(value);
        channel_->is_closed_ = true;
      }
      channel_->ready_.notify_all();
      channel_.reset();
    }

   private:
    void close() {
      if (!channel_) return;
      {
        std::lock_guard lock(channel_->mutex_);
        channel_->is_closed_ = true;
      }
      channel_->ready_.notify_all();
      channel_.reset();
    }
    std::shared_ptr<OneShot> channel_;
  };

  class Receiver {
   public:
    explicit Receiver(std::shared_ptr<OneShot> channel) : channel_(std::move(channel)) {}

    // Waits until a value arrives, the sender goes, or the deadline passes.
    Outcome wait_until(std::chrono::steady_clock::time_point deadline, T& out) {
      std::unique_lock lock(channel_->mutex_);
      if (!channel_->ready_.wait_until(lock, deadline, [&] { return channel_->is_closed_; })) {
        return Outcome::TimedOut;
      }
      if (!channel_->value_) return Outcome::Closed;
      out = std::move(*channel_->value_);
      channel_->value_.reset();
      return Outcome::Value;
    }

   private:
    std::shared_ptr<OneShot> channel_;
  };

  static std::pair<Sender, Receiver> make() {
    auto channel = std::make_shared<OneShot>();
    return {Sender(channel), Receiver(channel)};
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::optional<T> value_;
  bool is_closed_ = false;
};

}  // namespace vantorix::cloud
