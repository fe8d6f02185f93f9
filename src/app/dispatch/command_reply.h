#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace vantorix::app {

// A command's success value as compact JSON text.
struct JsonReply {
  std::string text;
};
// The success value of a byte-reply command: the bytes themselves.
struct BytesReply {
  std::string bytes;
};
// A failure: the sentence the user reads. The transport sends it as a JSON string.
struct FailureReply {
  std::string text;
};

// The shell's own answer for a name outside the command set; commands never give it.
struct NotFoundReply {
  std::string text;
};

using Reply = std::variant<JsonReply, BytesReply, FailureReply, NotFoundReply>;

// Text of a responder dropped without an answer (its task was abandoned at shutdown).
inline constexpr std::string_view kCommandAbandoned = "The command was stopped before it finished.";

// The reply channel of one request: it delivers exactly one reply. Copies share one channel; the
// first reply wins, and when the last copy goes away unanswered it answers kCommandAbandoned, so a
// request is never left without an answer.
// Thread-safe: reply() may be called from any thread.
class Responder {
 public:
  using Sink = std::function<void(Reply)>;

  explicit Responder(Sink sink) : channel_(std::make_shared<Channel>(std::move(sink))) {}

  // Delivers the reply unless one was delivered already; returns whether this one was.
  bool reply(Reply reply) const { return channel_->deliver(std::move(reply)); }

 private:
  class Channel {
   public:
    explicit Channel(Sink sink) : sink_(std::move(sink)) {}
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel() { deliver(FailureReply{std::string(kCommandAbandoned)}); }

    bool deliver(Reply reply) {
      if (answered_.exchange(true)) return false;
      sink_(std::move(reply));
      return true;
    }

   private:
    Sink sink_;
    std::atomic<bool> answered_ = false;
  };

  std::shared_ptr<Channel> channel_;
};

}  // namespace vantorix::app
