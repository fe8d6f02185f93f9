#pragma once

#include "app/web_shell/event_hub.h"
#include "app/web_shell/request_budget.h"
#include "app/web_shell/shell_services.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <deque>
#include <memory>
#include <string>

namespace vantorix::app::web_shell {

// One window's event connection: the core's frames out, the interface's emits in.
// Confined to its strand; send() posts there from any thread.
class EventSession final : public EventChannel, public std::enable_shared_from_this<EventSession> {
 public:
  // `connection` is the share of the server's connections that the upgraded session keeps.
  EventSession(boost::beast::tcp_stream&& stream, std::shared_ptr<const ShellServices> services,
               RequestBudget::Connection connection);

  // Attaches to the hub under `label`, then completes the upgrade that `request` asked for.
  // Attaching first means that an event sent once the page sees its socket open always reaches
  // it; frames that arrive before the upgrade is done wait for it.
  void start(boost::beast::http::request<boost::beast::http::string_body> request, std::string label);
  void send(std::shared_ptr<const std::string> frame) override;

 private:
  void read_next();
  void write_next();

  boost::beast::websocket::stream<boost::beast::tcp_stream> socket_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::shared_ptr<const std::string>> outgoing_;
  std::shared_ptr<const ShellServices> services_;
  RequestBudget::Connection connection_;
  std::string label_;
  bool is_open_ = false;  // the upgrade is done: frames may be written
};

}  // namespace vantorix::app::web_shell
