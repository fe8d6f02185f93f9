/*
 * Sends handwritten HTTP over a plain loopback socket and keeps the answer byte for byte, so tests
 * can send requests a proper client would refuse to make. exchange_raw connects and writes
 * synchronously, reads until an error or the end, and only then lets split fill the parsed fields.
 */
#include "support/raw_http.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/tcp_stream.hpp>

#include <array>

namespace vantorix::test_support {

namespace asio = boost::asio;
namespace beast = boost::beast;

namespace {

void split(RawAnswer& answer) {
  const std::size_t head_end = answer.bytes.find("\r\n\r\n");
  // Without a complete head the status stays 0 and the other fields stay empty; `bytes` still
  // holds what came.
  if (head_end == std::string::npos) return;
  const std::string head = answer.bytes.substr(0, head_end);
  answer.body = answer.bytes.substr(head_end + 4);
  const std::size_t first_line_end = head.find("\r\n");
  const std::string status_line = head.substr(0, first_line_end);
  // In "HTTP/1.1 404 Not Found" the code starts at offset 9, and 12 characters are the least that
  // hold it.
  if (status_line.size() >= 12) answer.status = static_cast<unsigned>(std::stoul(status_line.substr(9, 3)));
  std::string rest = first_line_end == std::string::npos ? std::string() : head.substr(first_line_end + 2);
  for (std::size_t at = rest.find("\r\n"); at != std::string::npos; at = rest.find("\r\n")) rest.replace(at, 2, "\n");
  answer.header_lines = rest;
}

}  // namespace

RawAnswer exchange_raw(std::uint16_t port, std::string_view request, bool close_sending,
                       std::chrono::milliseconds within) {
  RawAnswer answer;
  asio::io_context io;
  beast::tcp_stream stream(io);
  // Set once, so the reads share one deadline instead of each getting a new one. Beast applies it
  // to asynchronous operations only, hence the asynchronous read below.
  stream.expires_after(within);
  beast::error_code failure;
  stream.socket().connect(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), port), failure);
  if (failure) return answer;
  asio::write(stream.socket(), asio::buffer(request), failure);
  if (close_sending) stream.socket().shutdown(asio::ip::tcp::socket::shutdown_send, failure);
  std::array<char, 8192> chunk;
  bool is_open = true;
  while (is_open) {
    stream.async_read_some(asio::buffer(chunk), [&](beast::error_code error, std::size_t received) {
      answer.bytes.append(chunk.data(), received);
      is_open = !error;
    });
    // run() returns when the read is done and leaves the context stopped; without a restart the
    // next run() would return at once.
    io.restart();
    io.run();
  }
  split(answer);
  return answer;
}

std::string post_request(std::string_view target, std::string_view header_lines, std::string_view body) {
  std::string request = "POST " + std::string(target) + " HTTP/1.1\r\n";
  // Each given line must bring its own CR LF, because Content-Length follows directly. No Host
  // line is added.
  request += header_lines;
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  request += body;
  return request;
}

}  // namespace vantorix::test_support
