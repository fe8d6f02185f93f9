#pragma once

#include "app/dispatch/command_reply.h"
#include "app/web_shell/request_budget.h"
#include "app/web_shell/shell_services.h"
#include "common/waiting_heads.h"

#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantorix::app::web_shell {

// One HTTP connection of the loopback server: pages, the local-file protocol, command calls, the
// host's control endpoint, and the upgrade to a window's event connection. Requests are checked
// (Host, Origin, token, permission) before their body is read; a refused request with a body
// closes the connection. A body is held against the server's budget from its first byte until
// its call is answered, and must arrive by a deadline that only bytes received extend. Until a
// request shows a token, each head must come within the head time limit, and the connection may
// be pushed out to make room for a newcomer while it waits for a head.
// Confined to its strand.
class HttpSession final : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(boost::beast::tcp_stream&& stream, std::shared_ptr<const ShellServices> services, std::uint16_t port,
              std::shared_ptr<RequestBudget> budget, RequestBudget::Connection connection,
              RequestBudget::Newcomer newcomer = {});
  void start();

 private:
  using Request = boost::beast::http::request<boost::beast::http::string_body>;

  void read_header();
  void on_header(boost::beast::error_code error);
  void route();
  void start_command_call(std::string command, std::string label, bool is_local_page);
  void start_control(std::string act);
  void start_shell_operation(std::string name, std::string label, bool is_local_page);
  void answer_control(ControlAnswer answer);
  void serve_asset(const std::string& path, const std::string& query);
  void serve_page(const std::string& path);
  // Reads the rest of the body within `limit` bytes, then runs `done`; refuses or closes otherwise.
  void read_body(std::uint64_t limit, std::function<void()> done);
  // A body of a known length: the bytes buffered with the header, then straight from the socket.
  void start_sized_body(std::uint64_t length);
  void read_sized_body();
  // Makes room for at least `at_least` bytes of the body, charged to the budget; false when the
  // budget is spent.
  bool grow_body(std::size_t at_least);
  // A chunked body, through the parser.
  void read_chunked_body();
  // The time by which the pending read or write must be done; the watchdog cancels it then.
  void set_deadline(std::chrono::steady_clock::time_point deadline);
  void watch();
  // When a body that has `received` bytes so far must be complete.
  std::chrono::steady_clock::time_point body_deadline(std::uint64_t received) const;

  void answer_reply(Reply reply);
  void refuse(unsigned status, std::string_view text);
  // Writes the answer, then reads the next request or closes; then runs `after_sent`, if any.
  template <class Message>
  void write(std::shared_ptr<Message> response, std::function<void()> after_sent = {});
  void close();
  void drain(std::size_t budget);
  // Counts the connection among those that a newcomer may push out, until `waiting_` leaves.
  void wait_as_pushable();
  // A newcomer took the place of wait number `wait`: closes unless that wait is over.
  void on_pushed_out(std::uint64_t wait);
  // For a whole head without a place (let in at the cap, or pushed out while it arrived): a place
  // as a newcomer gets one; false when none can be had.
  bool take_place_with_head();
  // Ends at once: nothing is owed to a peer that sent no whole head, or that was pushed out.
  void close_at_once();

  boost::beast::tcp_stream stream_;
  boost::beast::flat_buffer buffer_;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
  std::shared_ptr<const ShellServices> services_;
  std::uint16_t port_;
  std::shared_ptr<RequestBudget> budget_;
  RequestBudget::Connection connection_;
  // Held instead of a place while a newcomer let in at the cap reads its first head.
  RequestBudget::Newcomer newcomer_;
  RequestBudget::BodyBytes body_bytes_;
  bool keep_alive_ = false;
  // A request proved that a window, the host or a page of ours is at the other end.
  bool has_shown_token_ = false;
  common::WaitingHeads::Entry waiting_;
  // Which wait for a head `waiting_` stands for, and whether it still runs.
  std::uint64_t pushable_waits_ = 0;
  bool is_pushable_ = false;
  // The body being read: its bytes so far, its announced length, when it began and what follows.
  std::string body_;
  std::uint64_t body_length_ = 0;
  std::chrono::steady_clock::time_point body_started_;
  std::function<void()> body_done_;
  boost::asio::steady_timer watchdog_;
  std::chrono::steady_clock::time_point deadline_;
  bool is_watching_ = false;
  // Where bytes land that have no buffer of their own yet, and what a closing connection drops.
  std::array<char, 16 * 1024> scratch_;
};

}  // namespace vantorix::app::web_shell
