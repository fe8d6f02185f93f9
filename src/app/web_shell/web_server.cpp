#include "app/web_shell/web_server.h"

#include "app/web_shell/http_session.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core/tcp_stream.hpp>

namespace vantorix::app::web_shell {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

// Shared with the pending accept, so that stopping and destroying the server are safe while an
// accept is in flight.
struct WebServer::Listener : std::enable_shared_from_this<Listener> {
  Listener(tcp::acceptor a, std::shared_ptr<const ShellServices> s, std::uint16_t p)
      : acceptor(std::move(a)), services(std::move(s)), port(p) {}

  void accept_next() {
    acceptor.async_accept(asio::make_strand(acceptor.get_executor()),
                          [self = shared_from_this()](beast::error_code error, tcp::socket socket) {
                            if (error == asio::error::operation_aborted || !self->acceptor.is_open()) return;
                            if (!error) {
                              std::make_shared<HttpSession>(beast::tcp_stream(std::move(socket)), self->services, self->port)->start();
                            }
                            // A failed accept (no file descriptors left, say) affects that one peer only.
                            self->accept_next();
                          });
  }

  tcp::acceptor acceptor;
  std::shared_ptr<const ShellServices> services;
  std::uint16_t port;
};

common::Result<std::unique_ptr<WebServer>> WebServer::start(asio::thread_pool& workers, std::uint16_t port,
                                                            std::shared_ptr<const ShellServices> services) {
  tcp::acceptor acceptor(asio::make_strand(workers));
  beast::error_code error;
  const tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (error) return common::AppError::message("Could not listen on 127.0.0.1:" + std::to_string(port) + ": " + error.message());
  std::unique_ptr<WebServer> server(new WebServer(std::move(acceptor), std::move(services)));
  server->accept_next();
  return server;
}

WebServer::WebServer(tcp::acceptor acceptor, std::shared_ptr<const ShellServices> services) {
  const std::uint16_t bound = acceptor.local_endpoint().port();
  listener_ = std::make_shared<Listener>(std::move(acceptor), std::move(services), bound);
  port_ = bound;
}

WebServer::~WebServer() { stop(); }

void WebServer::accept_next() { listener_->accept_next(); }

void WebServer::stop() {
  asio::post(listener_->acceptor.get_executor(), [listener = listener_] {
    beast::error_code ignored;  // closing an acceptor that is already closed is harmless
    listener->acceptor.close(ignored);
  });
}

}  // namespace vantorix::app::web_shell
