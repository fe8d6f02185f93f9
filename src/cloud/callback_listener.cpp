#include "cloud/callback_listener.h"

#include "common/json/utf8.h"
#include "common/waiting_heads.h"
#include "platform/form_encoding.h"
#include "platform/url.h"

#include <openssl/crypto.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <memory>

namespace vantorix::cloud {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

constexpr std::size_t kMaxRequestBytes = 4096;
constexpr std::size_t kMinCodeBytes = 16;
constexpr std::size_t kMaxCodeBytes = 200;
constexpr std::chrono::seconds kReadTimeout{5};
constexpr std::chrono::milliseconds kPollPause{120};
// Connections open at once; past it the oldest is closed unanswered to make room.
constexpr std::size_t kMaxOpenConnections = 32;

constexpr std::string_view kAcceptedPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Vantorix</title></head><body style=\""
    "font-family:-apple-system,system-ui,sans-serif;display:grid;place-items:center;height:100vh;margin:0;"
    "background:#f6f8fc;color:#0f172a\"><div style=\"text-align:center\"><h1 style=\"font-size:20px\">You're signed "
    "in</h1><p style=\"color:#64748b\">Go back to Vantorix. You can close this tab.</p></div></body></html>";
constexpr std::string_view kRefusedPage =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Vantorix</title></head><body style=\""
    "font-family:-apple-system,system-ui,sans-serif;display:grid;place-items:center;height:100vh;margin:0\"><p>"
    "This sign-in didn't come from Vantorix. Start again from the app.</p></body></html>";

bool same_secret(std::string_view a, std::string_view b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// The first two words of the request's first line.
std::pair<std::string_view, std::string_view> method_and_target(std::string_view request) {
  std::string_view line = request.substr(0, request.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::array<std::string_view, 2> words;
  std::size_t found = 0;
  std::size_t at = 0;
  while (found < words.size() && at < line.size()) {
    while (at < line.size() && is_blank(line[at])) ++at;
    const std::size_t start = at;
    while (at < line.size() && !is_blank(line[at])) ++at;
    if (at > start) words[found++] = line.substr(start, at - start);
  }
  return {words[0], words[1]};
}

}  // namespace

bool is_url_safe_code(std::string_view text) {
  for (const char c : text) {
    const bool is_letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!is_letter && !(c >= '0' && c <= '9') && c != '-' && c != '_') return false;
  }
  return true;
}

std::optional<std::string> callback_code(std::string_view request, std::string_view expected_state) {
  const auto [method, target] = method_and_target(request);
  if (method != "GET" || target.empty()) return std::nullopt;
  auto url = platform::parse_url("http://127.0.0.1" + std::string(target));
  if (!url || url->path != "/callback") return std::nullopt;
  std::optional<std::string> code;
  std::optional<std::string> state;
  for (auto& [name, value] : platform::form_decode(url->query.value_or(""))) {
    if (name == "code") code = std::move(value);
    if (name == "state") state = std::move(value);
  }
  if (!state || !same_secret(*state, expected_state) || !code) return std::nullopt;
  if (code->size() < kMinCodeBytes || code->size() > kMaxCodeBytes || !is_url_safe_code(*code)) return std::nullopt;
  return code;
}

std::string callback_response(bool accepted) {
  const std::string_view body = accepted ? kAcceptedPage : kRefusedPage;
  std::string response = accepted ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 400 Bad Request\r\n";
  response += "Content-Type: text/html; charset=utf-8\r\nContent-Length: " + std::to_string(body.size()) +
              "\r\nCache-Control: no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\n\r\n";
  response += body;
  return response;
}

struct CallbackListener::Socket {
  asio::io_context io;
  tcp::acceptor acceptor{io};
};

namespace {

// One connection to the listener, from its accept to its close. Confined to the waiting thread.
struct CallbackConnection {
  explicit CallbackConnection(tcp::socket s) : socket(std::move(s)), timer(socket.get_executor()) {}
  void close() {
    boost::system::error_code ignored;  // the browser may have gone; the socket closes either way
    timer.cancel();
    socket.close(ignored);
  }
  tcp::socket socket;
  asio::steady_timer timer;
  std::array<char, kMaxRequestBytes> bytes;
  std::string response;
  // Among the connections open now, oldest first, until it closes.
  common::WaitingHeads::Entry open;
};

// One wait for the callback: every connection is served at once on its own, each within its read
// time-out, so that none that stays silent keeps the browser's callback from being answered;
// and the attempt is looked at every pause, so the port closes soon after it ends, whatever is
// still open. Runs on the calling thread's io_context: confined to that thread.
class CallbackWait : public std::enable_shared_from_this<CallbackWait> {
 public:
  CallbackWait(tcp::acceptor& acceptor, std::string_view expected_state, const std::function<bool()>& is_current,
               const MonotonicClock& clock, std::chrono::seconds limit)
      : acceptor_(acceptor),
        tick_(acceptor.get_executor()),
        expected_state_(expected_state),
        is_current_(is_current),
        clock_(clock),
        limit_(limit),
        started_(clock.now()),
        open_(std::make_shared<common::WaitingHeads>()) {}

  void start() {
    accept_next();
    look_again();
  }
  // Set once the wait is over.
  const std::optional<common::Result<std::string>>& outcome() const { return outcome_; }

 private:
  void accept_next() {
    acceptor_.async_accept([self = shared_from_this()](boost::system::error_code error, tcp::socket socket) {
      if (self->outcome_) return;
      if (error) return self->finish(common::AppError::message("Sign-in listener failed: " + error.message()));
      self->serve(std::make_shared<CallbackConnection>(std::move(socket)));
      self->accept_next();
    });
  }

  void serve(std::shared_ptr<CallbackConnection> connection) {
    // Room for one more: the oldest goes, unanswered, as it has had the longest to speak.
    open_->keep_at_most(kMaxOpenConnections - 1);
    connection->open = open_->enter([weak = std::weak_ptr<CallbackConnection>(connection)] {
      if (auto dropped = weak.lock()) dropped->close();
    });
    connection->timer.expires_after(kReadTimeout);
    connection->timer.async_wait([connection](boost::system::error_code error) {
      boost::system::error_code ignored;  // a socket closed already has nothing to cancel
      // Cancelled: the read or the answer ended first. Else what is pending fails now.
      if (error != asio::error::operation_aborted) connection->socket.cancel(ignored);
    });
    connection->socket.async_read_some(
        asio::buffer(connection->bytes),
        [self = shared_from_this(), connection](boost::system::error_code error, std::size_t read) {
          if (self->outcome_ || !connection->socket.is_open()) return;
          // A failed read (the time-out included) counts as nothing received.
          self->answer(std::move(connection), error ? 0 : read);
        });
  }

  void answer(std::shared_ptr<CallbackConnection> connection, std::size_t read) {
    const std::string request = common::json::utf8_lossy(std::string_view(connection->bytes.data(), read));
    std::optional<std::string> code = callback_code(request, expected_state_);
    // One callback only is accepted, even when two good ones come at once.
    if (code && has_code_) code.reset();
    has_code_ = has_code_ || code.has_value();
    connection->response = callback_response(code.has_value());
    asio::async_write(connection->socket, asio::buffer(connection->response),
                      [self = shared_from_this(), connection, code = std::move(code)](boost::system::error_code,
                                                                                      std::size_t) mutable {
                        // The browser may have gone; the answer is a courtesy.
                        connection->close();
                        (void)connection->open.leave();
                        if (code && !self->outcome_) self->finish(std::move(*code));
                      });
  }

  // Looks at the attempt and the time every pause.
  void look_again() {
    if (!is_current_()) return finish(common::AppError::message(std::string(kSignInCancelled)));
    if (clock_.now() - started_ > limit_) return finish(common::AppError::message(std::string(kSignInTimedOut)));
    tick_.expires_after(kPollPause);
    tick_.async_wait([self = shared_from_this()](boost::system::error_code error) {
      if (!error && !self->outcome_) self->look_again();
    });
  }

  // Closes the port and every connection: what is pending then ends, and the loop runs out.
  void finish(common::Result<std::string> outcome) {
    outcome_ = std::move(outcome);
    boost::system::error_code ignored;  // closing what is ending anyway
    acceptor_.close(ignored);
    tick_.cancel();
    open_->keep_at_most(0);
  }

  tcp::acceptor& acceptor_;  // the listener's, which outlives the wait
  asio::steady_timer tick_;
  std::string_view expected_state_;          // the caller's, for the length of the wait
  const std::function<bool()>& is_current_;  // the caller's, for the length of the wait
  const MonotonicClock& clock_;              // the caller's, for the length of the wait
  std::chrono::seconds limit_;
  std::chrono::steady_clock::time_point started_;
  std::shared_ptr<common::WaitingHeads> open_;
  bool has_code_ = false;
  std::optional<common::Result<std::string>> outcome_;
};

}  // namespace

CallbackListener::CallbackListener(std::unique_ptr<Socket> socket) : socket_(std::move(socket)) {}

CallbackListener::~CallbackListener() = default;

common::Result<std::unique_ptr<CallbackListener>> CallbackListener::open() {
  auto socket = std::make_unique<Socket>();
  boost::system::error_code error;
  const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), 0);
  socket->acceptor.open(endpoint.protocol(), error);
  if (!error) socket->acceptor.bind(endpoint, error);
  if (!error) socket->acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) return common::AppError::message("Could not start signing in: " + error.message());
  socket->acceptor.non_blocking(true, error);
  if (error) return common::AppError::message(error.message());
  const tcp::endpoint bound = socket->acceptor.local_endpoint(error);
  if (error) return common::AppError::message(error.message());
  std::unique_ptr<CallbackListener> listener(new CallbackListener(std::move(socket)));
  listener->port_ = bound.port();
  return listener;
}

common::Result<std::string> CallbackListener::wait_for_code(std::string_view expected_state,
                                                            const std::function<bool()>& is_current,
                                                            const MonotonicClock& clock, std::chrono::seconds limit) {
  if (!is_current()) return common::AppError::message(std::string(kSignInCancelled));
  auto wait = std::make_shared<CallbackWait>(socket_->acceptor, expected_state, is_current, clock, limit);
  wait->start();
  socket_->io.restart();
  socket_->io.run();
  if (!wait->outcome()) return common::AppError::message(std::string(kSignInCancelled));
  return *wait->outcome();
}

}  // namespace vantorix::cloud
