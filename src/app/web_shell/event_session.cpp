#include "app/web_shell/event_session.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <cstdio>

namespace vantorix::app::web_shell {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

// Emits carry small payloads; a bigger message is a misbehaving page.
constexpr std::size_t kMaxMessageBytes = 16 * 1024 * 1024;
// Frames waiting for a window that stopped reading; past this the connection is dropped.
constexpr std::size_t kMaxQueuedFrames = 4096;

}  // namespace

EventSession::EventSession(beast::tcp_stream&& stream, std::shared_ptr<const ShellServices> services,
                           RequestBudget::Connection connection)
    : socket_(std::move(stream)), services_(std::move(services)), connection_(std::move(connection)) {}

void EventSession::start(http::request<http::string_body> request, std::string label) {
  label_ = std::move(label);
  beast::get_lowest_layer(socket_).expires_never();
  socket_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
  socket_.read_message_max(kMaxMessageBytes);
  services_->events.attach(label_, shared_from_this());
  socket_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
    // The page went away during the handshake: the session ends, and the hub drops it.
    if (error) return;
    self->is_open_ = true;
    if (!self->outgoing_.empty()) self->write_next();
    self->read_next();
  });
}

void EventSession::read_next() {
  socket_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
    if (error) return;  // closed or failed: the hub drops the expired channel
    if (self->socket_.got_text()) {
      auto relayed =
          self->services_->events.relay_from_interface(self->label_, beast::buffers_to_string(self->buffer_.data()));
      // A page that sends what it may not is told nowhere but here: it gets no answer to act on.
      if (!relayed)
        std::fprintf(stderr, "[events] refused from %s: %s\n", self->label_.c_str(), relayed.error().display().c_str());
    }
    self->buffer_.consume(self->buffer_.size());
    self->read_next();
  });
}

void EventSession::send(std::shared_ptr<const std::string> frame) {
  asio::post(socket_.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
    if (self->outgoing_.size() >= kMaxQueuedFrames) {
      beast::get_lowest_layer(self->socket_).close();
      return;
    }
    self->outgoing_.push_back(std::move(frame));
    if (self->is_open_ && self->outgoing_.size() == 1) self->write_next();
  });
}

void EventSession::write_next() {
  socket_.text(true);
  socket_.async_write(asio::buffer(*outgoing_.front()),
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                        if (error) return;
                        self->outgoing_.pop_front();
                        if (!self->outgoing_.empty()) self->write_next();
                      });
}

}  // namespace vantorix::app::web_shell
