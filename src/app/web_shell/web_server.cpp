#include "app/web_shell/web_server.h"

#include "app/web_shell/http_session.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <array>
#include <chrono>
#include <string>

namespace vantorix::app::web_shell {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

namespace {

// The whole answer to a connection past the cap, written before anything is read.
std::string busy_answer() {
  const std::string body = "\"" + std::string(kTooManyConnections) + "\"";
  return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// How long and how much a refused connection reads and drops, so that its answer is not lost
// to a reset.
constexpr auto kBusyDrainTimeout = std::chrono::milliseconds(500);
constexpr std::size_t kBusyDrainBytes = 64 * 1024;
// After the system refuses an accept (no file descriptors left), the next waits this long, so
// the listener does not spin while nothing can be accepted.
constexpr auto kAcceptPause = std::chrono::milliseconds(50);

// A connection past the cap: answered 503 and closed. Confined to its strand.
class BusyAnswer final : public std::enable_shared_from_this<BusyAnswer> {
 public:
  explicit BusyAnswer(tcp::socket socket) : stream_(std::move(socket)), answer_(busy_answer()) {}

  void start() {
    stream_.expires_after(kBusyDrainTimeout);
    asio::async_write(stream_, asio::buffer(answer_),
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                        beast::error_code ignored;  // the peer may be gone already; the socket closes either way
                        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
                        if (!error) self->drain(kBusyDrainBytes);
                      });
  }

 private:
  void drain(std::size_t budget) {
    stream_.async_read_some(asio::buffer(scratch_),
                            [self = shared_from_this(), budget](beast::error_code error, std::size_t n) {
                              if (error || n >= budget) return self->stream_.close();
                              self->drain(budget - n);
                            });
  }

  beast::tcp_stream stream_;
  const std::string answer_;
  std::array<char, 4096> scratch_;
};

bool is_out_of_descriptors(const beast::error_code& error) {
  return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
         error == asio::error::no_memory;
}

}  // namespace

// Shared with the pending accept, so that stopping and destroying the server are safe while an
// accept is in flight.
struct WebServer::Listener : std::enable_shared_from_this<Listener> {
  Listener(IoThreads& t, tcp::acceptor a, std::shared_ptr<const ShellServices> s, std::uint16_t p,
           std::shared_ptr<RequestBudget> b)
      : threads(t),
        acceptor(std::move(a)),
        pause(acceptor.get_executor()),
        services(std::move(s)),
        port(p),
        budget(std::move(b)) {}

  void accept_next() {
    acceptor.async_accept(threads.next(), [self = shared_from_this()](beast::error_code error, tcp::socket socket) {
      if (error == asio::error::operation_aborted || !self->acceptor.is_open()) return;
      if (!error) self->serve(std::move(socket));
      if (is_out_of_descriptors(error)) return self->accept_after_pause();
      // Any other failed accept affects that one peer only.
      self->accept_next();
    });
  }

  void serve(tcp::socket socket) {
    auto connection = budget->take_free_place();
    RequestBudget::Newcomer newcomer;
    if (!connection) newcomer = budget->admit_newcomer();
    if (!connection && !newcomer) return std::make_shared<BusyAnswer>(std::move(socket))->start();
    std::make_shared<HttpSession>(beast::tcp_stream(std::move(socket)), services, port, budget, std::move(connection),
                                  std::move(newcomer))
        ->start();
  }

  void accept_after_pause() {
    pause.expires_after(kAcceptPause);
    pause.async_wait([self = shared_from_this()](beast::error_code error) {
      if (!error && self->acceptor.is_open()) self->accept_next();
    });
  }

  IoThreads& threads;  // the server's, which outlives the listener's work
  tcp::acceptor acceptor;
  asio::steady_timer pause;
  std::shared_ptr<const ShellServices> services;
  std::uint16_t port;
  std::shared_ptr<RequestBudget> budget;
};

common::Result<std::unique_ptr<WebServer>> WebServer::start(std::size_t threads, std::uint16_t port,
                                                            std::shared_ptr<const ShellServices> services,
                                                            ShellLimits limits) {
  auto loops = std::make_unique<IoThreads>(threads);
  tcp::acceptor acceptor(loops->next());
  beast::error_code error;
  const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error)
    return common::AppError::message("Could not listen on 127.0.0.1:" + std::to_string(port) + ": " + error.message());
  std::unique_ptr<WebServer> server(new WebServer(std::move(loops), std::move(acceptor), std::move(services),
                                                  std::make_shared<RequestBudget>(limits)));
  server->accept_next();
  return server;
}

WebServer::WebServer(std::unique_ptr<IoThreads> threads, tcp::acceptor acceptor,
                     std::shared_ptr<const ShellServices> services, std::shared_ptr<RequestBudget> budget)
    : threads_(std::move(threads)), budget_(std::move(budget)) {
  const std::uint16_t bound = acceptor.local_endpoint().port();
  listener_ = std::make_shared<Listener>(*threads_, std::move(acceptor), std::move(services), bound, budget_);
  port_ = bound;
}

WebServer::~WebServer() { stop(); }

void WebServer::accept_next() { listener_->accept_next(); }

void WebServer::stop() {
  asio::post(listener_->acceptor.get_executor(), [listener = listener_] {
    beast::error_code ignored;  // closing an acceptor that is already closed is harmless
    listener->acceptor.close(ignored);
    listener->pause.cancel();
  });
}

}  // namespace vantorix::app::web_shell
