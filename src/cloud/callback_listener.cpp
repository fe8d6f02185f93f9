#include "cloud/callback_listener.h"

#include "common/json/utf8.h"
#include "platform/form_encoding.h"
#include "platform/url.h"

#include <openssl/crypto.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <thread>

namespace vantorix::cloud {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

constexpr std::size_t kMaxRequestBytes = 4096;
constexpr std::size_t kMinCodeBytes = 16;
constexpr std::size_t kMaxCodeBytes = 200;
constexpr std::chrono::seconds kReadTimeout{5};
constexpr std::chrono::milliseconds kPollPause{120};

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
  const auto started = clock.now();
  if (!is_current()) return common::AppError::message(std::string(kSignInCancelled));
  for (;;) {
    if (clock.now() - started > limit) return common::AppError::message(std::string(kSignInTimedOut));
    boost::system::error_code error;
    tcp::socket connection(socket_->io);
    socket_->acceptor.accept(connection, error);
    if (error == asio::error::would_block || error == asio::error::try_again) {
      std::this_thread::sleep_for(kPollPause);
    } else if (error) {
      return common::AppError::message("Sign-in listener failed: " + error.message());
    } else {
      // The connection reads in blocking mode with a time-out of its own; failing to set it
      // leaves a read that the client ends by closing.
      connection.non_blocking(false, error);
      const timeval timeout{static_cast<time_t>(kReadTimeout.count()), 0};
      (void)::setsockopt(connection.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
      std::array<char, kMaxRequestBytes> bytes;
      const std::size_t read = connection.read_some(asio::buffer(bytes), error);
      const std::string request = common::json::utf8_lossy(std::string_view(bytes.data(), error ? 0 : read));
      const std::optional<std::string> code = callback_code(request, expected_state);
      // The browser may have gone; the answer is a courtesy.
      (void)asio::write(connection, asio::buffer(callback_response(code.has_value())), error);
      connection.close(error);
      if (code) return *code;
    }
    if (!is_current()) return common::AppError::message(std::string(kSignInCancelled));
  }
}

}  // namespace vantorix::cloud
