#include "agents/local_mcp_listener.h"

#include "agents/http_response.h"
#include "agents/mcp_request.h"
#include "agents/request_head.h"
#include "platform/thread_name.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

namespace vantorix::agents {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kAcceptThreadName = "vantorix-local-mcp";
constexpr std::string_view kRequestThreadName = "vantorix-local-mcp-request";
constexpr std::string_view kHeadEnd = "\r\n\r\n";
constexpr int kListenQueue = 128;
constexpr auto kWakeUpConnectTimeout = std::chrono::milliseconds(500);

// One accepted connection on an I/O context of its own, so that its request thread times each
// read and write with a timer: blocking socket calls ignore socket time-outs (Asio polls again
// after EAGAIN), and a timed-out stream of Beast closes its socket, where the endpoint still owes
// the client its 400.
struct Connection {
  asio::io_context io;
  tcp::socket socket{io};
  asio::steady_timer timer{io};
  std::atomic<bool> is_cancelled = false;
  Clock::time_point accepted_at;
  // Among the connections not yet in flight until its token passes.
  common::WaitingHeads::Entry waiting;

  // Runs one asynchronous operation to its end or to `deadline`, whichever comes first; false
  // when it failed, timed out or was cancelled.
  template <class Start>
  bool run_until_done(Clock::time_point deadline, Start start) {
    if (is_cancelled.load()) return false;
    beast::error_code failure;
    timer.expires_at(deadline);
    timer.async_wait([this](beast::error_code error) {
      // Aborted: the operation ended first and stopped the timer.
      if (error != asio::error::operation_aborted) socket.cancel(error);
    });
    start([this, &failure](beast::error_code error, std::size_t) {
      failure = error;
      timer.cancel();
    });
    io.restart();
    io.run();
    return !failure && !is_cancelled.load();
  }

  // Appends up to one chunk; false at a read error, a time-out or the end of the stream.
  bool read_chunk(std::string& buffer, Clock::time_point deadline) {
    std::array<char, kReadChunkBytes> chunk;
    std::size_t received = 0;
    const bool is_read = run_until_done(deadline, [&](auto done) {
      socket.async_read_some(asio::buffer(chunk), [&received, done](beast::error_code error, std::size_t bytes) {
        received = bytes;
        done(error, bytes);
      });
    });
    if (!is_read) return false;
    buffer.append(chunk.data(), received);
    return true;
  }

  void write(std::string_view bytes, Clock::time_point deadline) {
    if (bytes.empty()) return;
    // A client that stopped reading loses its answer; nothing else depends on it.
    (void)run_until_done(deadline, [&](auto done) { asio::async_write(socket, asio::buffer(bytes), done); });
  }

  void cancel() {
    is_cancelled.store(true);
    asio::post(io, [this] {
      beast::error_code ignored;  // nothing pending, or a socket already closed
      socket.cancel(ignored);
    });
  }
};

void write_response(Connection& connection, const HttpResponse& response, std::chrono::milliseconds timeout) {
  // The head and the body go in two writes; without this the body would wait for the peer to
  // acknowledge the head.
  beast::error_code ignored;  // a socket that refuses the option still answers, only later
  connection.socket.set_option(tcp::no_delay(true), ignored);
  connection.write(response_head(response), Clock::now() + timeout);
  connection.write(response.body, Clock::now() + timeout);
  // The peer may have gone; the socket closes either way.
  connection.socket.shutdown(tcp::socket::shutdown_both, ignored);
  connection.socket.close(ignored);
}

bool take_place(std::atomic<std::size_t>& in_flight, std::size_t limit) {
  std::size_t taken = in_flight.load();
  do {
    if (taken >= limit) return false;
  } while (!in_flight.compare_exchange_weak(taken, taken + 1));
  return true;
}

// The response to what the connection sends, read within the limits; `is_in_flight` tells
// whether the request took a place.
HttpResponse read_and_answer(Connection& connection, const ConnectionContext& context, bool& is_in_flight) {
  const EndpointLimits& limits = context.limits;
  const Clock::time_point request_deadline = connection.accepted_at + limits.request_deadline;
  const Clock::time_point head_deadline = std::min(connection.accepted_at + limits.head_time_limit, request_deadline);
  auto read_deadline = [&](Clock::time_point limit) { return std::min(Clock::now() + limits.socket_timeout, limit); };

  std::string buffer;
  std::size_t head_end = std::string::npos;
  while (true) {
    if (buffer.size() >= kHeadEnd.size()) head_end = buffer.find(kHeadEnd);
    if (head_end != std::string::npos) break;
    if (buffer.size() > kMaxBufferedHeadBytes) return plain_response(431);
    if (!connection.read_chunk(buffer, read_deadline(head_deadline))) return plain_response(400);
  }
  head_end += kHeadEnd.size();
  auto head = parse_request_head(std::string_view(buffer).substr(0, head_end));
  if (!head) return plain_response(400);
  auto length = announced_body_length(*head);
  if (auto* refusal = std::get_if<HttpResponse>(&length)) return std::move(*refusal);
  const std::uint64_t body_length = std::get<std::uint64_t>(length);

  std::string body = buffer.substr(head_end);
  while (body.size() < body_length) {
    if (!connection.read_chunk(body, read_deadline(request_deadline))) return plain_response(400);
  }
  body.resize(body_length);
  const TakePlace take = [&] {
    // Pushed out just now: the connection is cancelled and its answer goes nowhere.
    if (!connection.waiting.leave()) return false;
    is_in_flight = take_place(*context.in_flight, limits.max_in_flight);
    return is_in_flight;
  };
  return answer_request(*head, body, context.port, *context.tokens, take, *context.handler);
}

void handle_local_mcp_connection(Connection& connection, const ConnectionContext& context) {
  platform::name_current_thread(kRequestThreadName);
  bool is_in_flight = false;
  const HttpResponse response = read_and_answer(connection, context, is_in_flight);
  write_response(connection, response, context.limits.socket_timeout);
  // Answered and closed: it waits for nothing now, however long its thread's record keeps it.
  (void)connection.waiting.leave();
  if (is_in_flight) context.in_flight->fetch_sub(1);
}

void refuse_busy(tcp::socket& socket) {
  // Small enough for the socket's send buffer: it never blocks the accept thread.
  const HttpResponse busy = jsonrpc_error_reply(503, kInternalError, kTooManyRequests);
  const std::string bytes = response_head(busy) + busy.body;
  beast::error_code ignored;  // a peer that is gone needs no answer
  asio::write(socket, asio::buffer(bytes), ignored);
  socket.shutdown(tcp::socket::shutdown_both, ignored);
  socket.close(ignored);
}

struct Acceptor {
  asio::io_context io;
  tcp::acceptor acceptor{io};
};

void run_local_mcp_accept_loop(std::unique_ptr<Acceptor> listening, std::shared_ptr<std::atomic<bool>> stop,
                               ConnectionContext context, RequestThreads& threads) {
  platform::name_current_thread(kAcceptThreadName);
  while (true) {
    auto connection = std::make_shared<Connection>();
    beast::error_code failure;
    listening->acceptor.accept(connection->socket, failure);
    if (stop->load()) break;
    if (failure) continue;
    connection->accepted_at = Clock::now();
    if (context.in_flight->load() >= context.limits.max_in_flight) {
      refuse_busy(connection->socket);
      continue;
    }
    // Room for one more that is not yet in flight, the oldest going first.
    context.waiting->keep_at_most(std::max<std::size_t>(context.limits.max_waiting, 1) - 1);
    connection->waiting = context.waiting->enter([weak = std::weak_ptr<Connection>(connection)] {
      if (auto pushed_out = weak.lock()) pushed_out->cancel();
    });
    // A thread that cannot start drops the connection, which closes it and leaves the list.
    (void)threads.start([connection, context] { handle_local_mcp_connection(*connection, context); },
                        [connection] { connection->cancel(); });
  }
  beast::error_code ignored;  // closing what is ending anyway
  listening->acceptor.close(ignored);
}

}  // namespace

ListenerHandle::ListenerHandle(std::uint16_t port, std::shared_ptr<std::atomic<bool>> stop, std::jthread accept_thread)
    : port_(port), stop_(std::move(stop)), accept_thread_(std::move(accept_thread)) {}

ListenerHandle::~ListenerHandle() {
  if (accept_thread_.joinable()) stop_local_mcp_server(*this);
}

common::Result<ListenerHandle, std::string> start_listener(std::uint16_t port, ConnectionContext context,
                                                           RequestThreads& threads) {
  auto listening = std::make_unique<Acceptor>();
  tcp::acceptor& acceptor = listening->acceptor;
  const tcp::endpoint wanted(asio::ip::address_v4::loopback(), port);
  beast::error_code failure;
  acceptor.open(wanted.protocol(), failure);
  if (!failure) acceptor.set_option(asio::socket_base::reuse_address(true), failure);
  if (!failure) acceptor.bind(wanted, failure);
  if (!failure) acceptor.listen(kListenQueue, failure);
  tcp::endpoint bound;
  if (!failure) bound = acceptor.local_endpoint(failure);
  if (failure == asio::error::address_in_use) {
    return "Port " + std::to_string(port) + " is in use by another app. Choose another port.";
  }
  if (failure) return "The local MCP server could not start: " + failure.message();

  context.port = bound.port();
  auto stop = std::make_shared<std::atomic<bool>>(false);
  try {
    std::jthread accept_thread(
        [listening = std::move(listening), stop, context = std::move(context), &threads]() mutable {
          run_local_mcp_accept_loop(std::move(listening), std::move(stop), std::move(context), threads);
        });
    return ListenerHandle(bound.port(), std::move(stop), std::move(accept_thread));
  } catch (const std::system_error& error) {
    return "The local MCP server could not start: " + std::string(error.what());
  }
}

void stop_local_mcp_server(ListenerHandle& listener) {
  listener.stop_->store(true);
  {
    asio::io_context io;
    beast::tcp_stream wake_up(io);
    wake_up.expires_after(kWakeUpConnectTimeout);
    // Any outcome will do: the stop flag is set, and a refused connection means no loop waits.
    wake_up.async_connect(tcp::endpoint(asio::ip::address_v4::loopback(), listener.port_), [](beast::error_code) {});
    io.run();
    beast::error_code ignored;
    wake_up.socket().close(ignored);
  }
  if (listener.accept_thread_.joinable()) listener.accept_thread_.join();
}

}  // namespace vantorix::agents
