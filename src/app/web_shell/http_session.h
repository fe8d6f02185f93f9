#pragma once

#include "app/dispatch/command_reply.h"
#include "app/web_shell/shell_services.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantorix::app::web_shell {

// One HTTP connection of the loopback server: pages, the local-file protocol, command calls, the
// host's control endpoint, and the upgrade to a window's event connection. Requests are checked
// (Host, Origin, token, permission) before their body is read; a refused request with a body
// closes the connection. Confined to its strand.
class HttpSession final : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::beast::tcp_stream&& stream, std::shared_ptr<const ShellServices> services, std::uint16_t port);
  void start();

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;

  void read_header();
  void on_header(boost::beast::error_code error);
  void route();
  void start_command_call(std::string command, std::string label, bool is_local_page);
  void start_control(std::string act);
  void serve_asset(const std::string& path, const std::string& query);
  void serve_page(const std::string& path);
  // Reads the rest of the body, a chunk at a time, each under the idle timeout; then `done`.
  void read_body(std::uint64_t limit, std::function<void()> done);
  void read_body_directly(std::uint64_t length, std::function<void()> done);

  void answer_reply(Reply reply);
  void refuse(unsigned status, std::string_view text);
  template <class Message>
  void write(std::shared_ptr<Message> response);
  void close();
  void drain(std::size_t budget);

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<const ShellServices> services_;
  std::uint16_t port_;
  bool keep_alive_ = false;
  std::array<char, 16 * 1024> drain_buffer_;
};

}  // namespace vantorix::app::web_shell
