#include "app/web_shell/http_session.h"

#include "app/dispatch/command_errors.h"
#include "app/web_shell/event_session.h"
#include "app/web_shell/file_streamer.h"
#include "app/web_shell/local_file_headers.h"
#include "app/web_shell/page_server.h"
#include "app/web_shell/request_checks.h"
#include "app/web_shell/shell_operations.h"
#include "common/json/json.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <openssl/crypto.h>

#include <chrono>
#include <limits>

namespace vantorix::app::web_shell {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace json = common::json;

namespace {

constexpr std::size_t kHeaderLimit = 16 * 1024;
// A body's buffer starts at this size and doubles as its bytes arrive, up to its length.
constexpr std::size_t kFirstBodyChunkBytes = 256 * 1024;
// Time a peer that has shown a token may take to send a request's header, and to start the next
// on a kept-alive connection; and time for writing an answer.
constexpr auto kIdleTimeout = std::chrono::seconds(30);
// A ranged read of a local file answers at most this much; players ask again for the rest.
constexpr std::uint64_t kMaxRangeBytes = 8 * 1024 * 1024;
// How long and how much a closing connection reads and drops before it closes.
constexpr auto kDrainTimeout = std::chrono::seconds(2);
constexpr std::size_t kMaxDrainBytes = 1024 * 1024;

constexpr std::string_view kBodyTooLarge = "Request body too large";
constexpr std::string_view kServerBusy = "The application is busy receiving other requests; try again";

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

HttpSession::HttpSession(beast::tcp_stream&& stream, std::shared_ptr<const ShellServices> services, std::uint16_t port,
                         std::shared_ptr<RequestBudget> budget, RequestBudget::Connection connection,
                         RequestBudget::Newcomer newcomer)
    : stream_(std::move(stream)),
      services_(std::move(services)),
      port_(port),
      budget_(std::move(budget)),
      connection_(std::move(connection)),
      newcomer_(std::move(newcomer)),
      body_bytes_(budget_->body_bytes()),
      watchdog_(stream_.get_executor()) {}

void HttpSession::start() {
  // Deadlines are the session's own watchdog's: one timer for the connection, re-armed only when
  // a deadline comes earlier, where a timeout on every read and write would cost a timer each.
  stream_.expires_never();
  asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->read_header(); });
}

void HttpSession::set_deadline(std::chrono::steady_clock::time_point deadline) {
  deadline_ = deadline;
  if (!is_watching_ || deadline < watchdog_.expiry()) watch();
}

void HttpSession::watch() {
  is_watching_ = true;
  watchdog_.expires_at(deadline_);
  watchdog_.async_wait([self = shared_from_this()](beast::error_code error) {
    // Re-armed or stopped: the wait that replaced this one, if any, is the live one.
    if (error == asio::error::operation_aborted) return;
    if (std::chrono::steady_clock::now() < self->deadline_) return self->watch();
    self->is_watching_ = false;
    // What the peer was given time for did not happen: its pending read or write fails, and its
    // handler ends the connection.
    beast::error_code ignored;  // a socket already closed has nothing to cancel
    self->stream_.socket().cancel(ignored);
  });
}

void HttpSession::read_header() {
  body_bytes_.release();
  parser_.emplace();
  parser_->header_limit(kHeaderLimit);
  // Each route sets its own limit before it reads a body; the header alone is never refused for it.
  parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
  if (has_shown_token_) {
    set_deadline(std::chrono::steady_clock::now() + kIdleTimeout);
  } else {
    set_deadline(std::chrono::steady_clock::now() + budget_->limits().head_time_limit);
    if (connection_) wait_as_pushable();
  }
  http::async_read_header(
      stream_, buffer_, *parser_,
      [self = shared_from_this()](beast::error_code error, std::size_t) { self->on_header(error); });
}

void HttpSession::wait_as_pushable() {
  const std::uint64_t wait = ++pushable_waits_;
  is_pushable_ = true;
  waiting_ = connection_.wait_for_head([weak = weak_from_this(), executor = stream_.get_executor(), wait] {
    asio::post(executor, [weak, wait] {
      if (auto self = weak.lock()) self->on_pushed_out(wait);
    });
  });
}

void HttpSession::on_pushed_out(std::uint64_t wait) {
  // The head of that wait arrived first and the connection went on with a place of its own.
  if (wait != pushable_waits_ || !is_pushable_) return;
  close_at_once();
}

bool HttpSession::take_place_with_head() {
  if (!stream_.socket().is_open()) return false;
  connection_ = budget_->open_connection();
  if (!connection_) return false;
  newcomer_.release();
  return true;
}

void HttpSession::on_header(beast::error_code error) {
  is_pushable_ = false;
  const bool was_pushed_out = !waiting_.leave();
  if (was_pushed_out || newcomer_) {
    // A head that came whole is a client's, not a peer's holding a place for nothing: it takes a
    // place as a newcomer would. A pushed-out connection gets there when its head was read after
    // the push; one let in at the cap, always.
    if (error) return close_at_once();
    if (!take_place_with_head()) {
      if (was_pushed_out) return close_at_once();
      return refuse(503, kTooManyConnections);
    }
  }
  if (error == http::error::end_of_stream || error == beast::error::timeout ||
      error == asio::error::operation_aborted || error == asio::error::connection_reset || error == asio::error::eof) {
    return close_at_once();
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
    has_shown_token_ = true;
    if (!services_->authority.allows(*label, {}, context::kEventsKey)) {
      return refuse(403, "This window may not listen for events");
    }
    watchdog_.cancel();
    auto session = std::make_shared<EventSession>(std::move(stream_), services_, std::move(connection_));
    session->start(parser_->release(), std::move(*label));
    return;
  }

  if (request.method() == http::verb::post && starts_with(target->path, kCallPrefix)) {
    std::string command = target->path.substr(kCallPrefix.size());
    auto label = services_->tokens.label_for(request[kTokenHeader]);
    if (!label) return refuse(403, "Unknown window token");
    has_shown_token_ = true;
    return start_command_call(std::move(command), std::move(*label), is_local_page);
  }
  if (request.method() == http::verb::post && starts_with(target->path, kShellPrefix)) {
    auto label = services_->tokens.label_for(request[kTokenHeader]);
    if (!label) return refuse(403, "Unknown window token");
    has_shown_token_ = true;
    return start_shell_operation(target->path.substr(kShellPrefix.size()), std::move(*label), is_local_page);
  }
  if (request.method() == http::verb::post && starts_with(target->path, kControlPrefix) && services_->control) {
    const std::string_view given = request[kControlHeader];
    const std::string& expected = services_->control_token;
    if (!is_local_page || given.size() != expected.size() ||
        CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0) {
      return refuse(403, "Unknown control token");
    }
    has_shown_token_ = true;
    return start_control(target->path.substr(kControlPrefix.size()));
  }
  if (request.method() == http::verb::get) {
    if (!is_local_page) return refuse(403, "Forbidden origin");
    if (starts_with(target->path, kAssetPrefix))
      return serve_asset(target->path.substr(kAssetPrefix.size() - 1), target->query);
    return serve_page(target->path);
  }
  refuse(405, "Method not allowed");
}

void HttpSession::start_command_call(std::string command, std::string label, bool is_local_page) {
  const std::string_view origin = parser_->get()[http::field::origin];
  const context::PageOrigin page{is_local_page, is_local_page ? std::string() : std::string(origin) + "/"};
  if (!services_->authority.allows(label, page, command)) {
    // A name outside the manifest is no command at all; a command this window may not call is refused.
    if (services_->authority.is_command(command)) return refuse(403, not_allowed(command, label));
    return refuse(404, command_errors::command_not_found(command));
  }
  const ShellLimits& limits = budget_->limits();
  const std::uint64_t limit =
      services_->takes_raw_body(command) ? limits.max_raw_body_bytes : limits.max_argument_body_bytes;
  read_body(limit, [self = shared_from_this(), command = std::move(command), label = std::move(label)]() mutable {
    Request request = self->parser_->release();
    CommandRequest call;
    call.name = std::move(command);
    call.window_label = std::move(label);
    for (const auto& field : request) call.headers.add(std::string(field.name_string()), std::string(field.value()));
    if (is_json(request[http::field::content_type])) {
      auto arguments =
          request.body().empty() ? json::ReadResult<json::Value>(json::Value::object()) : json::parse(request.body());
      if (!arguments) return self->refuse(400, "Invalid JSON arguments: " + arguments.error().display());
      call.payload = std::move(*arguments);
    } else {
      call.payload = RawBytes{std::move(request.body())};
    }
    self->services_->call_command(
        std::move(call), Responder([self](Reply reply) {
          asio::post(self->stream_.get_executor(),
                     [self, reply = std::move(reply)]() mutable { self->answer_reply(std::move(reply)); });
        }));
  });
}

void HttpSession::start_control(std::string act) {
  read_body(budget_->limits().max_control_body_bytes, [self = shared_from_this(), act = std::move(act)]() mutable {
    std::string body = std::move(self->parser_->get().body());
    self->services_->control(std::move(act), std::move(body), [self](ControlAnswer answer) {
      asio::post(self->stream_.get_executor(),
                 [self, answer = std::move(answer)]() mutable { self->answer_control(std::move(answer)); });
    });
  });
}

void HttpSession::start_shell_operation(std::string name, std::string label, bool is_local_page) {
  const std::string_view origin = parser_->get()[http::field::origin];
  context::PageOrigin page{is_local_page, is_local_page ? std::string() : std::string(origin) + "/"};
  read_body(budget_->limits().max_control_body_bytes, [self = shared_from_this(), name = std::move(name),
                                                       label = std::move(label), page = std::move(page)]() mutable {
    auto operation = check_shell_operation(name, self->parser_->get().body(), std::move(label), page,
                                           self->services_->authority, self->services_->opened_folders);
    if (!operation) return self->refuse(operation.error().status, operation.error().text);
    self->services_->shell_operation(std::move(*operation), [self](ControlAnswer answer) {
      asio::post(self->stream_.get_executor(),
                 [self, answer = std::move(answer)]() mutable { self->answer_control(std::move(answer)); });
    });
  });
}

void HttpSession::answer_control(ControlAnswer answer) {
  auto response = std::make_shared<http::response<http::string_body>>(http::status(answer.status), 11);
  response->set(http::field::content_type, "application/json");
  response->body() = std::move(answer.body);
  body_bytes_.release();
  if (answer.after_sent) keep_alive_ = false;
  write(std::move(response), std::move(answer.after_sent));
}

void HttpSession::read_body(std::uint64_t limit, std::function<void()> done) {
  if (parser_->is_done()) return done();
  const auto length = parser_->content_length();
  if (length && *length > limit) return refuse(413, kBodyTooLarge);
  // A body that came whole with its header costs nothing more; any other waits for bytes that
  // the budget no longer has.
  const bool is_buffered = length && *length <= buffer_.size();
  if (budget_->is_body_budget_spent() && !is_buffered) return refuse(503, kServerBusy);
  body_started_ = std::chrono::steady_clock::now();
  body_done_ = std::move(done);
  if (length) return start_sized_body(*length);
  parser_->body_limit(limit);
  read_chunked_body();
}

std::chrono::steady_clock::time_point HttpSession::body_deadline(std::uint64_t received) const {
  const ShellLimits& limits = budget_->limits();
  const auto earned =
      std::chrono::milliseconds(received * 1000 / std::max<std::uint64_t>(limits.min_body_bytes_per_second, 1));
  return body_started_ + limits.body_grace + earned;
}

void HttpSession::start_sized_body(std::uint64_t length) {
  // The bytes that came with the header are the body's first; the rest is read straight into
  // the buffer that the command receives, which grows only as bytes arrive, never from the
  // length a peer announced.
  body_.clear();
  body_length_ = length;
  const std::size_t buffered = static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size(), length));
  if (buffered > 0) {
    if (!grow_body(buffered)) return refuse(503, kServerBusy);
    body_.resize(buffered);
    asio::buffer_copy(asio::buffer(body_), buffer_.data(), buffered);
    buffer_.consume(buffered);
  }
  read_sized_body();
}

bool HttpSession::grow_body(std::size_t at_least) {
  if (body_.capacity() >= at_least) return true;
  const std::size_t wanted = static_cast<std::size_t>(
      std::min<std::uint64_t>(body_length_, std::max({at_least, kFirstBodyChunkBytes, body_.capacity() * 2})));
  // The account is charged first, so a refusal allocates nothing.
  if (!body_bytes_.grow(wanted - body_.capacity())) return false;
  body_.reserve(wanted);
  // The allocator may round up; what it took is what counts.
  const std::uint64_t charged = body_bytes_.bytes();
  return body_.capacity() <= charged || body_bytes_.grow(body_.capacity() - charged);
}

void HttpSession::read_sized_body() {
  const std::size_t received = body_.size();
  if (received == body_length_) {
    parser_->get().body() = std::move(body_);
    return std::exchange(body_done_, {})();
  }
  set_deadline(body_deadline(received));
  if (received == body_.capacity()) {
    // Nothing is held for bytes that have not come: the next ones land in the session's own
    // buffer, and the body grows once they are there.
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(scratch_.size(), body_length_ - received));
    stream_.async_read_some(asio::buffer(scratch_.data(), wanted),
                            [self = shared_from_this()](beast::error_code error, std::size_t n) {
                              // A body that stops short (closed, reset, slower than the deadline allows): nobody waits.
                              if (error) return self->close();
                              if (!self->grow_body(self->body_.size() + n)) return self->refuse(503, kServerBusy);
                              self->body_.append(self->scratch_.data(), n);
                              self->read_sized_body();
                            });
    return;
  }
  const std::size_t room = static_cast<std::size_t>(std::min<std::uint64_t>(body_.capacity(), body_length_)) - received;
  body_.resize(received + room);
  stream_.async_read_some(asio::buffer(body_.data() + received, room),
                          [self = shared_from_this(), received](beast::error_code error, std::size_t n) {
                            self->body_.resize(received + n);
                            if (error) return self->close();
                            self->read_sized_body();
                          });
}

void HttpSession::read_chunked_body() {
  if (parser_->is_done()) return std::exchange(body_done_, {})();
  const std::string& body = parser_->get().body();
  set_deadline(body_deadline(body.size()));
  http::async_read_some(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code error, std::size_t) {
    if (error == http::error::body_limit) return self->refuse(413, kBodyTooLarge);
    // A body that stops short (closed, reset, slower than the deadline allows): nobody waits.
    if (error) return self->close();
    const std::size_t held = self->parser_->get().body().capacity();
    if (held > self->body_bytes_.bytes() && !self->body_bytes_.grow(held - self->body_bytes_.bytes())) {
      return self->refuse(503, kServerBusy);
    }
    self->read_chunked_body();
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
  const auto refuse_file = [this](http::status status, std::string_view text) {
    keep_alive_ = false;
    auto response = std::make_shared<http::response<http::string_body>>(status, 11);
    set_local_file_policy(*response);
    response->set(http::field::content_type, "application/json");
    response->body() = json_string(text);
    write(std::move(response));
  };
  auto token = query_value(query, kFileTokenParameter);
  if (!token || !services_->tokens.label_for_file_reads(*token))
    return refuse_file(http::status::forbidden, "Unknown window token");
  has_shown_token_ = true;
  auto file = services_->opened_folders.resolve(path);
  if (!file) return refuse_file(http::status::not_found, file.error().display());
  const std::string file_name = file->string();

  beast::file opened;
  beast::error_code error;
  opened.open(file_name.c_str(), beast::file_mode::scan, error);
  const std::uint64_t size = error ? 0 : opened.size(error);
  if (error) return refuse_file(http::status::not_found, kNotAnOpenedFile);

  http::response<http::empty_body> header(http::status::ok, 11);
  set_local_file_headers(header, local_file_type(file_name));
  header.set(http::field::accept_ranges, "bytes");
  std::uint64_t first = 0;
  std::uint64_t length = size;
  const std::string_view range_header = parser_->get()[http::field::range];
  if (!range_header.empty()) {
    auto range = parse_range(range_header, size);
    if (!range) {
      auto response = std::make_shared<http::response<http::string_body>>(http::status::range_not_satisfiable, 11);
      set_local_file_policy(*response);
      response->set(http::field::content_range, "bytes */" + std::to_string(size));
      return write(std::move(response));
    }
    first = range->first;
    const std::uint64_t last = std::min(range->second, range->first + kMaxRangeBytes - 1);
    length = last - first + 1;
    header.result(http::status::partial_content);
    header.set(http::field::content_range,
               "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
  }
  header.keep_alive(keep_alive_);
  // The file is sent under timeouts of its own, chunk by chunk, however long it takes.
  set_deadline(std::chrono::steady_clock::time_point::max());
  send_file_part(stream_, std::move(header), std::move(opened), first, length,
                 [self = shared_from_this()](beast::error_code failed) {
                   if (failed || !self->keep_alive_) return self->close();
                   self->read_header();
                 });
}

void HttpSession::answer_reply(Reply reply) {
  body_bytes_.release();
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
  body_bytes_.release();
  auto response = std::make_shared<http::response<http::string_body>>(http::int_to_status(status), 11);
  response->set(http::field::content_type, "application/json");
  response->body() = json_string(text);
  write(std::move(response));
}

template <class Message>
void HttpSession::write(std::shared_ptr<Message> response, std::function<void()> after_sent) {
  response->keep_alive(keep_alive_);
  response->prepare_payload();
  set_deadline(std::chrono::steady_clock::now() + kIdleTimeout);
  http::async_write(
      stream_, *response,
      [self = shared_from_this(), response, after_sent = std::move(after_sent)](beast::error_code error, std::size_t) {
        if (error || !self->keep_alive_) {
          self->close();
        } else {
          self->read_header();
        }
        if (after_sent) after_sent();
      });
}

void HttpSession::close() {
  // What follows a body and the watchdog's wait hold this session: dropping them lets the
  // session end with its peer.
  body_done_ = nullptr;
  body_bytes_.release();
  watchdog_.cancel();
  beast::error_code ignored;  // the peer may be gone already; the socket closes either way
  stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
  // Closing with unread input makes the system send a reset, which can destroy the answer before
  // the peer reads it; so what is still arriving is read and dropped, briefly, first. A peer
  // without a token may not hold its place that way while others wait for one.
  if (!has_shown_token_) wait_as_pushable();
  drain(kMaxDrainBytes);
}

void HttpSession::close_at_once() {
  body_done_ = nullptr;
  body_bytes_.release();
  watchdog_.cancel();
  // Pending reads fail with it, and their handlers let the session go.
  stream_.close();
}

void HttpSession::drain(std::size_t budget) {
  stream_.expires_after(kDrainTimeout);
  stream_.async_read_some(asio::buffer(scratch_),
                          [self = shared_from_this(), budget](beast::error_code error, std::size_t n) {
                            if (error || n >= budget) return self->stream_.close();
                            self->drain(budget - n);
                          });
}

}  // namespace vantorix::app::web_shell
