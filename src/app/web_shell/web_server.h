#pragma once

#include "app/web_shell/io_threads.h"
#include "app/web_shell/request_budget.h"
#include "app/web_shell/shell_limits.h"
#include "app/web_shell/shell_services.h"
#include "common/result.h"

#include <boost/asio/ip/tcp.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vantorix::app::web_shell {

// The loopback server that every window's web view talks to. It listens on 127.0.0.1 only and
// runs its connections on threads of its own (io_threads.h), each connection on one of them.
// Thread-safe: port() and stop() from any thread.
class WebServer {
 public:
  // Listens on 127.0.0.1:port (0 picks a free port) with `threads` threads, within `limits`.
  // Fails with the system's text, for example when the port is taken.
  static common::Result<std::unique_ptr<WebServer>> start(std::size_t threads, std::uint16_t port,
                                                          std::shared_ptr<const ShellServices> services,
                                                          ShellLimits limits = {});
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;
  ~WebServer();

  std::uint16_t port() const { return port_; }
  // What the connections hold now, against the limits.
  const RequestBudget& budget() const { return *budget_; }
  // Stops accepting; open connections end with their peers, or when the server is destroyed.
  void stop();

 private:
  WebServer(std::unique_ptr<IoThreads> threads, boost::asio::ip::tcp::acceptor acceptor,
            std::shared_ptr<const ShellServices> services, std::shared_ptr<RequestBudget> budget);
  void accept_next();

  struct Listener;
  // Declared first, so destroyed last: the loops end after everything that posts to them.
  std::unique_ptr<IoThreads> threads_;
  std::shared_ptr<RequestBudget> budget_;
  std::shared_ptr<Listener> listener_;
  std::uint16_t port_;
};

}  // namespace vantorix::app::web_shell
