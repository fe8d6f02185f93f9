/*
 * Serves prepared answers over TLS from one background thread. Each accepted connection goes
 * through handshake, one request, a lookup that also counts it, and the reply, and only then is
 * the next one accepted. The test's thread changes answers and reads counts under the same mutex
 * as the lookup.
 */
#include "support/https_stand_in.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <mutex>

namespace vantorix::test_support {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

}  // namespace

struct HttpsStandIn::Server {
  asio::io_context io;
  asio::ssl::context tls{asio::ssl::context::tls_server};
  tcp::acceptor acceptor{io};
  mutable std::mutex mutex;  // guards answers and counts
  std::map<std::string, Answer> answers;
  std::map<std::string, int> counts;
  std::jthread thread;

  // Counts the request before any reply is sent, and for unknown paths too. The answer is returned
  // as a copy, so the lock is not held during network writes and a later answer() cannot change a
  // reply under way.
  Answer answer_for(const std::string& path) {
    std::lock_guard lock(mutex);
    ++counts[path];
    auto found = answers.find(path);
    return found == answers.end() ? Answer{404, "not found", true, std::nullopt} : found->second;
  }

  // One connection, one request; runs on the server's thread.
  void serve(tcp::socket socket) {
    beast::error_code error;
    asio::ssl::stream<tcp::socket> stream(std::move(socket), tls);
    stream.handshake(asio::ssl::stream_base::server, error);
    if (error) return;
    beast::flat_buffer buffer;
    http::request<http::empty_body> request;
    http::read(stream, buffer, request, error);
    if (error) return;
    // This is the whole request target, so a query string is part of the key.
    const std::string path(request.target());
    const Answer answer = answer_for(path);
    if (answer.cut_after_bytes) {
      // Promise the whole body, send part of it, and drop the connection.
      std::string head = "HTTP/1.1 " + std::to_string(answer.status) +
                         " OK\r\nContent-Length: " + std::to_string(answer.body.size()) + "\r\nConnection: close\r\n";
      for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
      head += "\r\n";
      asio::write(stream, asio::buffer(head), error);
      // The count must not exceed the body's size, as the buffer is built from it unchecked. With
      // a 1000-byte body and a cut at 400, the client is promised 1000 bytes and gets 400.
      asio::write(stream, asio::buffer(answer.body.data(), *answer.cut_after_bytes), error);
      // Closes the TCP socket under the TLS stream without a TLS shutdown, so the client sees a
      // broken transfer and not an orderly end.
      stream.next_layer().close(error);
      return;
    }
    http::response<http::string_body> response(static_cast<http::status>(answer.status), request.version());
    response.set(http::field::connection, "close");
    for (const auto& [name, value] : answer.headers) response.set(name, value);
    response.body() = answer.body;
    if (answer.sends_length) {
      response.prepare_payload();
    } else {
      response.chunked(true);
    }
    http::write(stream, response, error);
    stream.shutdown(error);
  }

  // serve() blocks, so a slow client holds up those behind it. An accept error ends the chain, and
  // run() then has nothing left to do.
  void accept_next() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
      if (error) return;
      serve(std::move(socket));
      accept_next();
    });
  }
};

HttpsStandIn::HttpsStandIn(const TestCertificates& certificates) : server_(std::make_unique<Server>()) {
  server_->tls.use_certificate_chain_file(certificates.certificate_file.string());
  server_->tls.use_private_key_file(certificates.key_file.string(), asio::ssl::context::pem);
  // Port 0 lets the system choose; port() reads the choice back from the bound socket.
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  server_->acceptor.open(endpoint.protocol());
  server_->acceptor.bind(endpoint);
  server_->acceptor.listen();
  // Queued before the thread starts, so that run() finds work and does not return at once.
  server_->accept_next();
  server_->thread = std::jthread([server = server_.get()] { server->io.run(); });
}

HttpsStandIn::~HttpsStandIn() {
  // This does not interrupt a connection being served; the join waits for it to finish.
  server_->io.stop();
  server_->thread.join();
}

void HttpsStandIn::answer(const std::string& path, Answer answer) {
  std::lock_guard lock(server_->mutex);
  server_->answers[path] = std::move(answer);
}

std::uint16_t HttpsStandIn::port() const { return server_->acceptor.local_endpoint().port(); }

int HttpsStandIn::requests(const std::string& path) const {
  std::lock_guard lock(server_->mutex);
  auto found = server_->counts.find(path);
  return found == server_->counts.end() ? 0 : found->second;
}

}  // namespace vantorix::test_support
