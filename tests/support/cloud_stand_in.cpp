/*
 * Serves HTTP on a loopback port, answering from a handler the test supplies and recording what
 * was asked. One thread accepts connections and gives each a thread of its own, which reads a
 * single request, records it, calls the handler and writes the answer. An answer can be delayed,
 * chunked or broken off part-way to imitate a troubled network. The handler, the record and the
 * list of connection threads are shared under one mutex.
 */
#include "support/cloud_stand_in.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <list>
#include <mutex>
#include <thread>

namespace vantorix::test_support {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

std::string lower(std::string text) {
  // tolower is undefined for negative values, hence the unsigned char. Lower-casing lets tests
  // look up a header whatever case the client sent it in.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

struct CloudStandIn::Server {
  asio::io_context io;
  tcp::acceptor acceptor{io};
  mutable std::mutex mutex;  // guards handler and record
  Handler handler;
  std::vector<Request> record;
  // Also guarded by the mutex: the accepting thread adds to it and the destructor takes it over.
  // Finished threads stay listed until then.
  std::list<std::jthread> connections;
  std::jthread accepting;

  // Records first, so a client that has its answer can rely on the request being in requests().
  // The handler is copied under the lock and called outside it: a slow one does not hold up other
  // connections, and one that calls back into requests() or handle() does not deadlock.
  Answer answer_for(const Request& request) {
    Handler current;
    {
      std::lock_guard lock(mutex);
      record.push_back(request);
      current = handler;
    }
    if (!current) return Answer{404, R"({"message":"not found"})"};
    return current(request);
  }

  void serve(tcp::socket socket) {
    beast::error_code error;
    beast::flat_buffer buffer;
    http::request_parser<http::string_body> parser;
    // Upload parts run to several MiB, past the parser's default limit.
    parser.body_limit(std::uint64_t{64} * 1024 * 1024);
    http::read(socket, buffer, parser, error);
    // A request that cannot be read is neither recorded nor answered; the socket just closes.
    if (error) return;
    const http::request<http::string_body>& incoming = parser.get();
    Request request;
    request.method = std::string(incoming.method_string());
    request.target = std::string(incoming.target());
    for (const auto& field : incoming)
      request.headers[lower(std::string(field.name_string()))] = std::string(field.value());
    request.body = incoming.body();
    const Answer answer = answer_for(request);
    if (answer.delay.count() > 0) std::this_thread::sleep_for(answer.delay);
    http::response<http::string_body> response(static_cast<http::status>(answer.status), incoming.version());
    response.set(http::field::connection, "close");
    if (!answer.content_type.empty()) response.set(http::field::content_type, answer.content_type);
    // insert() adds without replacing, so a name given twice is sent twice.
    for (const auto& [name, value] : answer.headers) response.insert(name, value);
    response.body() = answer.body;
    response.prepare_payload();
    // Switching to chunked drops the Content-Length that prepare_payload() has just set.
    if (answer.is_chunked) response.chunked(true);
    if (answer.cut_after_bytes) {
      // The head as it stands, then the body broken off: a connection lost part-way.
      http::response<http::empty_body> head(response.result(), response.version());
      for (const auto& field : response) head.insert(field.name_string(), field.value());
      http::response_serializer<http::empty_body> serializer(head);
      http::write_header(socket, serializer, error);
      // The head still announces the full length: a 1000-byte body cut after 400 promises 1000 and
      // delivers 400. The minimum keeps a cut beyond the end within the body.
      asio::write(socket, asio::buffer(answer.body.data(), std::min(*answer.cut_after_bytes, answer.body.size())),
                  error);
      // The connection stays open without data for this long, so the client meets a stall before
      // the close.
      if (answer.silence_after_cut.count() > 0) std::this_thread::sleep_for(answer.silence_after_cut);
      socket.shutdown(tcp::socket::shutdown_both, error);
      return;
    }
    http::write(socket, response, error);
    socket.shutdown(tcp::socket::shutdown_send, error);
  }

  void accept_loop() {
    for (;;) {
      beast::error_code error;
      tcp::socket socket(io);
      acceptor.accept(socket, error);
      // This is how the loop ends: the destructor shuts the acceptor down and accept fails.
      if (error) return;
      std::lock_guard lock(mutex);
      connections.emplace_back([this, socket = std::move(socket)]() mutable { serve(std::move(socket)); });
    }
  }
};

CloudStandIn::CloudStandIn() : server_(std::make_unique<Server>()) {
  // Port 0 lets the system choose a free one, which port() reads back, so several servers can run
  // at once. Listening starts before the accepting thread does, so a client may connect as soon as
  // the constructor returns.
  const tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  server_->acceptor.open(endpoint.protocol());
  server_->acceptor.bind(endpoint);
  server_->acceptor.listen();
  server_->accepting = std::jthread([server = server_.get()] { server->accept_loop(); });
}

CloudStandIn::~CloudStandIn() {
  beast::error_code error;
  // A blocking accept does not notice a close from another thread; a shut-down socket wakes it.
  ::shutdown(server_->acceptor.native_handle(), SHUT_RDWR);
  server_->acceptor.close(error);
  server_->accepting.join();
  // With the accepting thread joined, no connection can be added any more. The list is moved out
  // so that the joins happen without the lock: a connection still in answer_for() needs the mutex,
  // and joining it while holding that would deadlock.
  std::list<std::jthread> connections;
  {
    std::lock_guard lock(server_->mutex);
    connections = std::move(server_->connections);
  }
  connections.clear();  // joins each
}

void CloudStandIn::handle(Handler handler) {
  std::lock_guard lock(server_->mutex);
  // Requests already being answered keep the copy of the handler they took.
  server_->handler = std::move(handler);
}

std::uint16_t CloudStandIn::port() const { return server_->acceptor.local_endpoint().port(); }

std::vector<CloudStandIn::Request> CloudStandIn::requests() const {
  std::lock_guard lock(server_->mutex);
  return server_->record;
}

std::vector<CloudStandIn::Request> CloudStandIn::requests_to(const std::string& path) const {
  std::vector<Request> found;
  for (const Request& request : requests()) {
    // Matches by prefix, so "/files" also finds "/files/7" and "/files?page=2".
    if (request.target.starts_with(path)) found.push_back(request);
  }
  return found;
}

void CloudStandIn::forget_requests() {
  std::lock_guard lock(server_->mutex);
  // Only the record is emptied; the handler stays in place.
  server_->record.clear();
}

}  // namespace vantorix::test_support
