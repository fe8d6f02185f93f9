#pragma once

#include "agents/mcp_outcome.h"
#include "agents/request_threads.h"
#include "agents/token_store.h"
#include "common/result.h"
#include "common/waiting_heads.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

// The loopback listener of the local MCP endpoint: one accept thread, one thread per request.
namespace vantorix::agents {

struct EndpointLimits {
  // Each read and each write of a request's socket.
  std::chrono::milliseconds socket_timeout = std::chrono::seconds(15);
  // The whole head and body: a client that drips a byte now and then still ends within it.
  std::chrono::milliseconds request_deadline = std::chrono::seconds(30);
  // Requests in flight: those whose token passed, up to their answer. While all are taken, the
  // next connection is answered 503 without being read, and a request whose token passes then
  // gets the same 503.
  std::size_t max_in_flight = 16;
  // Connections not yet in flight (their head and body being read and checked); past it, the
  // oldest is closed to make room, so that clients without a token never keep out one with.
  std::size_t max_waiting = 64;
  // From the accept to the end of the head.
  std::chrono::milliseconds head_time_limit = common::kHeadTimeLimit;
};

inline constexpr std::size_t kReadChunkBytes = 8192;
inline constexpr std::size_t kMaxBufferedHeadBytes = 16384;

// What every request thread of one listener shares (each part kept alive by whoever holds it).
struct ConnectionContext {
  std::uint16_t port = 0;
  std::shared_ptr<TokenStore> tokens;
  std::shared_ptr<const MessageHandler> handler;
  std::shared_ptr<std::atomic<std::size_t>> in_flight;
  std::shared_ptr<common::WaitingHeads> waiting;
  EndpointLimits limits;
};

// A running listener: stopping it ends its accept thread; requests already running finish.
// Main thread (or whichever thread holds the listener lock).
class ListenerHandle {
 public:
  ListenerHandle(ListenerHandle&&) noexcept = default;
  ListenerHandle& operator=(ListenerHandle&&) noexcept = default;
  ListenerHandle(const ListenerHandle&) = delete;
  ListenerHandle& operator=(const ListenerHandle&) = delete;
  ~ListenerHandle();

  std::uint16_t port() const { return port_; }

 private:
  friend common::Result<ListenerHandle, std::string> start_listener(std::uint16_t, ConnectionContext, RequestThreads&);
  friend void stop_local_mcp_server(ListenerHandle&);
  ListenerHandle(std::uint16_t port, std::shared_ptr<std::atomic<bool>> stop, std::jthread accept_thread);

  std::uint16_t port_ = 0;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::jthread accept_thread_;
};

// Binds 127.0.0.1:`port` (address reuse, never port sharing: another program on the port could
// take agents' tokens) and starts the accept thread, whose request threads `threads` keeps (it
// outlives them). Fails with the sentence for the settings screen.
common::Result<ListenerHandle, std::string> start_listener(std::uint16_t port, ConnectionContext context,
                                                           RequestThreads& threads);

// Sets the stop flag, wakes the accept loop with a connection of its own and waits for its end.
void stop_local_mcp_server(ListenerHandle& listener);

}  // namespace vantorix::agents
