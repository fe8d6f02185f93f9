// The command path end to end on 127.0.0.1: HTTP parse, token and permission checks, the hop to
// the main thread, the dispatcher and the reply, over one kept-alive connection.
#include "app/commands/application_commands.h"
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
  std::optional<MonitorInfo> primary_monitor() const override { return std::nullopt; }
  void exiting() override {}
};

std::vector<CommandSpec> rows() {
  auto all = commands::shell_commands();
  all.push_back(in_place("body_size", &body_size, raw_request));
  return all;
}

// The application's own grant table: the manifest of every command, the fixed capabilities,
// and the benchmark's raw-body command granted to main beside them.
std::unique_ptr<context::PermissionAuthority> application_authority() {
  std::vector<std::string_view> names{"body_size"};
  for (const auto& row : commands::application_commands()) names.push_back(row.name);
  std::vector<context::PermissionManifest> manifests{context::application_manifest(names)};
  for (auto& manifest : context::shell_manifests()) manifests.push_back(std::move(manifest));
  auto capabilities = context::fixed_capabilities(context::DevelopmentServer::Refused);
  capabilities.push_back({"bench", {"main"}, true, {}, {"allow-body-size"}});
  return std::move(*context::PermissionAuthority::resolve(std::move(manifests), std::move(capabilities)));
}

// The least check that can pass: one grant of the two commands to any window, in a table of
// nothing else. Against it, the full table's cost is what the grant lookup adds to a call.
std::unique_ptr<context::PermissionAuthority> bypassing_authority() {
  const std::string_view names[] = {"platform_info", "body_size"};
  return std::move(*context::PermissionAuthority::resolve(
      {context::application_manifest(names)}, {{"any", {"*"}, true, {}, {"allow-platform-info", "allow-body-size"}}}));
}

// One running shell with a window "main", the given grant table, and a client connection to it.
class Shell {
 public:
  explicit Shell(std::unique_ptr<context::PermissionAuthority> authority) : authority_(std::move(authority)) {
    dispatcher_pointer_ = &dispatcher_;
    services_ = std::make_shared<web_shell::ShellServices>(web_shell::ShellServices{
        tokens_,
        events_,
        folders_,
        assets_,
        *authority_,
        main_thread_calls(runtime_, dispatcher_pointer_),
        [this](std::string_view name) { return table_.find(name) != nullptr && table_.find(name)->takes_raw_body(); },
        {},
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
  std::unique_ptr<context::PermissionAuthority> authority_;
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

void InPlaceCalls(benchmark::State& state, std::unique_ptr<context::PermissionAuthority> authority) {
  Shell shell(std::move(authority));
  for (auto _ : state) benchmark::DoNotOptimize(shell.call("platform_info", "application/json", "{}"));
  state.SetItemsProcessed(state.iterations());
}
// Same run, same calls: the application's grant table against the check all but bypassed.
void InPlaceCallsWithTheGrantTable(benchmark::State& state) { InPlaceCalls(state, application_authority()); }
void InPlaceCallsWithTheCheckBypassed(benchmark::State& state) { InPlaceCalls(state, bypassing_authority()); }
BENCHMARK(InPlaceCallsWithTheGrantTable)->UseRealTime();
BENCHMARK(InPlaceCallsWithTheCheckBypassed)->UseRealTime();

void RawBodyCall(benchmark::State& state) {
  Shell shell(application_authority());
  const std::string body(static_cast<std::size_t>(state.range(0)), 'x');
  for (auto _ : state) benchmark::DoNotOptimize(shell.call("body_size", "application/octet-stream", body));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RawBodyCall)->Arg(1)->Arg(100 * 1000 * 1000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
