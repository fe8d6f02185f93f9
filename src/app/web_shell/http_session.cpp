#include "app/web_shell/http_session.h"

#include "app/dispatch/command_errors.h"
#include "app/web_shell/event_session.h"
#include "app/web_shell/page_server.h"
#include "app/web_shell/request_checks.h"
#include "common/json/json.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/file_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <openssl/crypto.h>

#include <chrono>
#include <fstream>
#include <limits>

namespace vantorix::app::web_shell {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace json = common::json;

namespace {

constexpr std::size_t kHeaderLimit = 16 * 1024;
// The largest export a user makes is some hundreds of MB; a body past this is refused.
constexpr std::uint64_t kMaxCallBodyBytes = 4ull * 1024 * 1024 * 1024;
constexpr std::uint64_t kMaxControlBodyBytes = 1024 * 1024;
// Bodies from this size on are read straight into their final buffer.
constexpr std::uint64_t kDirectBodyBytes = 64 * 1024;
// A big body gets the idle timeout plus one second for each 10 MB.
constexpr std::uint64_t kSlowestBodyBytesPerSecond = 10 * 1000 * 1000;
// Time a peer may stay silent inside a request, and between requests of a kept-alive connection.
constexpr auto kIdleTimeout = std::chrono::seconds(30);
// A ranged read of a local file answers at most this much; players ask again for the rest.
constexpr std::uint64_t kMaxRangeBytes = 8 * 1024 * 1024;
// How long and how much a closing connection reads and drops before it closes.
constexpr auto kDrainTimeout = std::chrono::seconds(2);
constexpr std::size_t kMaxDrainBytes = 1024 * 1024;

constexpr std::string_view kTokenHeader = "X-Vantorix-Token";
constexpr std::string_view kControlHeader = "X-Vantorix-Control";
constexpr std::string_view kCallPrefix = "/ipc/";
constexpr std::string_view kControlPrefix = "/_host/";
constexpr std::string_view kAssetPrefix = "/asset/";
constexpr std::string_view kEventsPath = "/events";

std::string json_string(std::string_view text) { return json::to_compact(std::string(text)); }

std::string not_allowed(std::string_view command, std::string_view label) {
  return "command " + std::string(command) + " not allowed for window " + std::string(label);
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool is_json(std::string_view content_type) { return starts_with(content_type, "application/json"); }

// "bytes=A-B", "bytes=A-" or "bytes=-N" against a file of `size` bytes: the first and last byte.
std::optional<std::pair<std::uint64_t, std::uint64_t>> parse_range(std::string_view header, std::uint64_t size) {
  if (!starts_with(header, "bytes=") || size == 0) return std::nullopt;
  header.remove_prefix(6);
  const std::size_t dash = header.find('-');
  if (dash == std::string_view::npos || header.find(',') != std::string_view::npos) return std::nullopt;
  auto number = [](std::string_view text) -> std::optional<std::uint64_t> {
    if (text.empty() || text.size() > 19) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
  };
  auto first = number(header.substr(0, dash));
  auto last = number(header.substr(dash + 1));
  if (!first) {
    if (!last || *last == 0) return std::nullopt;
    return std::pair{size - std::min(*last, size), size - 1};
  }
  if (*first >= size) return std::nullopt;
  const std::uint64_t end = last ? std::min(*last, size - 1) : size - 1;
  if (end < *first) return std::nullopt;
  return std::pair{*first, end};
}

}  // namespace

HttpSession::HttpSession(beast::tcp_stream&& stream, std::shared_ptr<const ShellServices> services, std::uint16_t port)
    : stream_(std::move(stream)), services_(std::move(services)), port_(port) {}

void HttpSession::start() {
  asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_header(); });
}

void HttpSession::read_header() {
  parser_.emplace();
  parser_->header_limit(kHeaderLimit);
  // Each route sets its own limit before it reads a body; the header alone is never refused for it.
  parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
  stream_.expires_after(kIdleTimeout);
  http::async_read_header(stream_, buffer_, *parser_,
                          [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_header(error); });
}

void HttpSession::on_header(beast::error_code error) {
  if (error == http::error::end_of_stream || error == beast::error::timeout || error == asio::error::operation_aborted ||
      error == asio::error::connection_reset || error == asio::error::eof) {
    return close();
  }
  keep_alive_ = false;
  if (error == http::error::header_limit) return refuse(431, "Request header fields too large");
  if (error) return refuse(400, "Bad request");
  route();
}

void HttpSession::route() {
  const Request& request = parser_->get();
  keep_alive_ = request.keep_alive();
  if (!is_own_host(request[http::field::host], port_)) return refuse(403, "Unknown host");
  auto target = parse_target(request.target());
  if (!target) return refuse(400, "Bad request target");
  const std::string_view origin = request[http::field::origin];
  const bool is_local_page = origin.empty() || is_own_origin(origin, port_);

  if (beast::websocket::is_upgrade(request)) {
    if (target->path != kEventsPath) return refuse(404, "Not found");
    if (!is_local_page) return refuse(403, "Events are open only to the application's own pages");
    auto token = query_value(target->query, "token");
    auto label = token ? services_->tokens.label_for(*token) : std::nullopt;
    if (!label) return refuse(403, "Unknown window token");
    if (!services_->authority.allows_shell(*label, {}, context::ShellPermission::CoreDefaults)) {
      return refuse(403, "This window may not listen for events");
    }
    stream_.expires_never();
    auto session = std::make_shared<EventSession>(std::move(stream_), services_);
    session->start(parser_->release(), std::move(*label));
    return;
  }

  if (request.method() == http::verb::post && starts_with(target->path, kCallPrefix)) {
    std::string command = target->path.substr(kCallPrefix.size());
    auto label = services_->tokens.label_for(request[kTokenHeader]);
    if (!label) return refuse(403, "Unknown window token");
    return start_command_call(std::move(command), std::move(*label), is_local_page);
  }
  if (request.method() == http::verb::post && starts_with(target->path, kControlPrefix) && services_->control) {
    const std::string_view given = request[kControlHeader];
    const std::string& expected = services_->control_token;
    if (!is_local_page || given.size() != expected.size() ||
        CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0) {
      return refuse(403, "Unknown control token");
    }
    return start_control(target->path.substr(kControlPrefix.size()));
  }
  if (request.method() == http::verb::get) {
    if (!is_local_page) return refuse(403, "Forbidden origin");
    if (starts_with(target->path, kAssetPrefix)) return serve_asset(target->path.substr(kAssetPrefix.size() - 1), target->query);
    return serve_page(target->path);
  }
  refuse(405, "Method not allowed");
}

void HttpSession::start_command_call(std::string command, std::string label, bool is_local_page) {
  const std::string_view origin = parser_->get()[http::field::origin];
  const context::PageOrigin page{is_local_page, is_local_page ? std::string() : std::string(origin) + "/"};
  if (!services_->authority.allows_command(label, page, command)) {
    // A name that no window may call is outside the command set; one that others may call is refused.
    if (services_->authority.grants_anywhere(command)) return refuse(403, not_allowed(command, label));
    return refuse(404, command_errors::command_not_found(command));
  }
  read_body(kMaxCallBodyBytes, [self = shared_from_this(), command = std::move(command), label = std::move(label)]() mutable {
    Request request = self->parser_->release();
    CommandRequest call;
    call.name = std::move(command);
    call.window_label = std::move(label);
    for (const auto& field : request) call.headers.add(std::string(field.name_string()), std::string(field.value()));
    if (is_json(request[http::field::content_type])) {
      auto arguments = request.body().empty() ? json::ReadResult<json::Value>(json::Value::object()) : json::parse(request.body());
      if (!arguments) return self->refuse(400, "Invalid JSON arguments: " + arguments.error().display());
      call.payload = std::move(*arguments);
    } else {
      call.payload = RawBytes{std::move(request.body())};
    }
    self->services_->call_command(std::move(call), Responder([self](Reply reply) {
      asio::post(self->stream_.get_executor(), [self, reply = std::move(reply)]() mutable { self->answer_reply(std::move(reply)); });
    }));
  });
}

void HttpSession::start_control(std::string act) {
  read_body(kMaxControlBodyBytes, [self = shared_from_this(), act = std::move(act)]() mutable {
    std::string body = std::move(self->parser_->get().body());
    self->services_->control(std::move(act), std::move(body), [self](ControlAnswer answer) {
      asio::post(self->stream_.get_executor(), [self, answer = std::move(answer)]() mutable {
        auto response = std::make_shared<http::response<http::string_body>>(http::status(answer.status), 11);
        response->set(http::field::content_type, "application/json");
        response->body() = std::move(answer.body);
        self->write(std::move(response));
      });
    });
  });
}

void HttpSession::read_body(std::uint64_t limit, std::function<void()> done) {
  if (parser_->is_done()) return done();
  const auto length = parser_->content_length();
  if (length && *length > limit) {
    keep_alive_ = false;
    return refuse(413, "Request body too large");
  }
  if (length && *length >= kDirectBodyBytes) return read_body_directly(*length, std::move(done));
  parser_->body_limit(limit);
  stream_.expires_after(kIdleTimeout);
  http::async_read_some(stream_, buffer_, *parser_,
                        [self = shared_from_this(), limit, done = std::move(done)](beast::error_code error, std::size_t) mutable {
                          if (error == http::error::body_limit) {
                            self->keep_alive_ = false;
                            return self->refuse(413, "Request body too large");
                          }
                          // A body that stops short (closed, reset, silent past the timeout): nobody waits.
                          if (error) return self->close();
                          self->read_body(limit, std::move(done));
                        });
}

void HttpSession::read_body_directly(std::uint64_t length, std::function<void()> done) {
  // Straight from the socket into the one buffer that the command receives: no parser copy and
  // no per-chunk round trip, which is what a body of hundreds of MB costs otherwise.
  auto body = std::make_shared<std::string>();
  body->resize(static_cast<std::size_t>(length));
  const std::size_t buffered = std::min<std::size_t>(buffer_.size(), body->size());
  asio::buffer_copy(asio::buffer(*body), buffer_.data(), buffered);
  buffer_.consume(buffered);
  stream_.expires_after(kIdleTimeout + std::chrono::seconds(length / kSlowestBodyBytesPerSecond));
  asio::async_read(stream_, asio::buffer(body->data() + buffered, body->size() - buffered),
                   [self = shared_from_this(), body, done = std::move(done)](beast::error_code error, std::size_t) {
                     // A body that stops short (closed, reset, past its deadline): nobody waits.
                     if (error) return self->close();
                     self->parser_->get().body() = std::move(*body);
                     done();
                   });
}

void HttpSession::serve_page(const std::string& path) {
  auto page = web_shell::serve_page(services_->assets, path);
  if (!page) return refuse(404, "Not found");
  auto response = std::make_shared<http::response<http::string_body>>(http::status::ok, 11);
  response->set(http::field::content_type, page->content_type);
  response->set(http::field::cache_control, "no-cache");
  response->body() = std::move(page->body);
  write(std::move(response));
}

void HttpSession::serve_asset(const std::string& path, const std::string& query) {
  auto token = query_value(query, "token");
  if (!token || !services_->tokens.label_for(*token)) return refuse(403, "Unknown window token");
  auto file = services_->opened_folders.resolve(path);
  if (!file) return refuse(404, file.error().display());
  const std::string file_name = file->string();
  const std::string_view type = content_type_for(file_name);

  std::error_code size_error;
  const std::uint64_t size = std::filesystem::file_size(*file, size_error);
  if (size_error) return refuse(404, std::string(kNotAnOpenedFile));
  const std::string_view range_header = parser_->get()[http::field::range];
  if (!range_header.empty()) {
    auto range = parse_range(range_header, size);
    if (!range) {
      auto response = std::make_shared<http::response<http::string_body>>(http::status::range_not_satisfiable, 11);
      response->set(http::field::content_range, "bytes */" + std::to_string(size));
      return write(std::move(response));
    }
    const std::uint64_t last = std::min(range->second, range->first + kMaxRangeBytes - 1);
    std::string bytes(static_cast<std::size_t>(last - range->first + 1), '\0');
    std::ifstream in(*file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(range->first));
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) return refuse(404, std::string(kNotAnOpenedFile));
    auto response = std::make_shared<http::response<http::string_body>>(http::status::partial_content, 11);
    response->set(http::field::content_type, type);
    response->set(http::field::accept_ranges, "bytes");
    response->set(http::field::content_range, "bytes " + std::to_string(range->first) + "-" + std::to_string(last) + "/" +
                                                   std::to_string(size));
    response->body() = std::move(bytes);
    return write(std::move(response));
  }

  http::file_body::value_type body;
  beast::error_code open_error;
  body.open(file_name.c_str(), beast::file_mode::scan, open_error);
  if (open_error) return refuse(404, std::string(kNotAnOpenedFile));
  auto response = std::make_shared<http::response<http::file_body>>(
      std::piecewise_construct, std::make_tuple(std::move(body)), std::make_tuple(http::status::ok, 11));
  response->set(http::field::content_type, type);
  response->set(http::field::accept_ranges, "bytes");
  response->prepare_payload();
  write(std::move(response));
}

void HttpSession::answer_reply(Reply reply) {
  auto response = std::make_shared<http::response<http::string_body>>(http::status::ok, 11);
  std::visit(
      [&](auto& value) {
        using Kind = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<Kind, JsonReply>) {
          response->set(http::field::content_type, "application/json");
          response->body() = std::move(value.text);
        } else if constexpr (std::is_same_v<Kind, BytesReply>) {
          response->set(http::field::content_type, "application/octet-stream");
          response->body() = std::move(value.bytes);
        } else {
          response->result(std::is_same_v<Kind, NotFoundReply> ? http::status::not_found : http::status::bad_request);
          response->set(http::field::content_type, "application/json");
          response->body() = json_string(value.text);
        }
      },
      reply);
  write(std::move(response));
}

void HttpSession::refuse(unsigned status, std::string_view text) {
  // A refused peer gets no second request on this connection: a body that was not read would
  // leave the stream in an unknown place, and a misbehaving page should reconnect to be heard.
  keep_alive_ = false;
  auto response = std::make_shared<http::response<http::string_body>>(http::int_to_status(status), 11);
  response->set(http::field::content_type, "application/json");
  response->body() = json_string(text);
  write(std::move(response));
}

template <class Message>
void HttpSession::write(std::shared_ptr<Message> response) {
  response->keep_alive(keep_alive_);
  response->prepare_payload();
  stream_.expires_after(kIdleTimeout);
  http::async_write(stream_, *response, [self = shared_from_this(), response](beast::error_code error, std::size_t) {
    if (error || !self->keep_alive_) return self->close();
    self->read_header();
  });
}

void HttpSession::close() {
  beast::error_code ignored;  // the peer may be gone already; the socket closes either way
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  // Closing with unread input makes the system send a reset, which can destroy the answer before
  // the peer reads it; so what is still arriving is read and dropped, briefly, first.
  drain(kMaxDrainBytes);
}

void HttpSession::drain(std::size_t budget) {
  stream_.expires_after(kDrainTimeout);
  stream_.async_read_some(asio::buffer(drain_buffer_), [self = shared_from_this(), budget](beast::error_code error, std::size_t n) {
    if (error || n >= budget) return self->stream_.close();
    self->drain(budget - n);
  });
}

}  // namespace vantorix::app::web_shell
