// The command path end to end on 127.0.0.1: HTTP parse, token and permission checks, the hop to
// the main thread, the dispatcher and the reply, over one kept-alive connection.
#include "app/commands/shell_commands.h"
#include "app/dispatch/command_binding.h"
#include "app/dispatch/main_thread_calls.h"
#include "app/startup/application.h"
#include "app/web_shell/web_server.h"

#include <benchmark/benchmark.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <thread>

namespace {

using namespace vantorix;
using namespace vantorix::app;
namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

std::size_t body_size(CommandRequest& request) {
  auto* raw = std::get_if<RawBytes>(&request.payload);
  return raw == nullptr ? 0 : raw->bytes.size();
}

struct NoHost : Host {
  void window_changed(std::string_view, const WindowRecord&) override {}
  void exiting() override {}
};

std::vector<CommandSpec> rows() {
  auto all = commands::shell_commands();
  all.push_back(in_place("body_size", &body_size, raw_request));
  return all;
}

// One running shell with a window "main" and a client connection to it.
class Shell {
 public:
  Shell() {
    dispatcher_pointer_ = &dispatcher_;
    services_ = std::make_shared<web_shell::ShellServices>(web_shell::ShellServices{
        tokens_,
        events_,
        folders_,
        assets_,
        authority_,
        main_thread_calls(runtime_, dispatcher_pointer_),
        [this](std::string_view name) { return table_.find(name) != nullptr && table_.find(name)->takes_raw_body(); },
        {},
        {}});
    server_ = std::move(*web_shell::WebServer::start(2, 0, services_));
    token_ = tokens_.issue("main").command;
    main_thread_ = std::thread([this] { runtime_.main_loop().run(); });
    socket_.connect({asio::ip::address_v4::loopback(), server_->port()});
  }
  ~Shell() {
    socket_.close();
    keep_running_.reset();
    runtime_.main_loop().stop();
    main_thread_.join();
    server_->stop();
    runtime_.shutdown();
  }

  // One call on the kept-alive connection; returns the reply's body size.
  std::size_t call(std::string_view command, std::string_view content_type, const std::string& body) {
    http::request<http::string_body> request(http::verb::post, "/ipc/" + std::string(command), 11);
    request.set(http::field::host, "127.0.0.1:" + std::to_string(server_->port()));
    request.set("X-Vantorix-Token", token_);
    request.set(http::field::content_type, content_type);
    request.body() = body;
    request.prepare_payload();
    http::write(socket_, request);
    http::response<http::string_body> response;
    http::read(socket_, buffer_, response);
    if (response.result() != http::status::ok) throw std::runtime_error("call failed: " + response.body());
    return response.body().size();
  }

 private:
  Runtime runtime_{Runtime::Sizes{2, 2}};
  asio::executor_work_guard<asio::io_context::executor_type> keep_running_ =
      asio::make_work_guard(runtime_.main_loop());
  context::AssetTable assets_{{}, 0};
  context::PermissionAuthority authority_{{{"bench", {"main"}, true, {}, {"platform_info", "body_size"}, 0}}};
  StateRegistry states_;
  web_shell::WindowTokens tokens_;
  web_shell::EventHub events_;
  web_shell::AssetScope folders_;
  NoHost host_;
  Windows windows_{host_, tokens_, 0};
  Application app_{states_, runtime_, windows_, events_, folders_};
  CommandTable table_{rows()};
  Dispatcher dispatcher_{table_, app_, states_, runtime_};
  Dispatcher* dispatcher_pointer_ = nullptr;
  std::shared_ptr<web_shell::ShellServices> services_;
  std::unique_ptr<web_shell::WebServer> server_;
  std::thread main_thread_;
  std::string token_;
  asio::io_context client_;
  tcp::socket socket_{client_};
  boost::beast::flat_buffer buffer_;
};

void InPlaceCallsOnOneConnection(benchmark::State& state) {
  Shell shell;
  for (auto _ : state) benchmark::DoNotOptimize(shell.call("platform_info", "application/json", "{}"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(InPlaceCallsOnOneConnection)->UseRealTime();

void RawBodyCall(benchmark::State& state) {
  Shell shell;
  const std::string body(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) benchmark::DoNotOptimize(shell.call("body_size", "application/octet-stream", body));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RawBodyCall)->Arg(1)->Arg(100 * 1000 * 1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
