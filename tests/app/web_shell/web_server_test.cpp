/*
 * Exercises a running WebServer through real loopback sockets, with Beast and Asio as the clients,
 * and checks statuses, bodies, headers and connection limits. The fixture builds the application
 * objects, hands them to the server as ShellServices, issues window tokens and runs the runtime's
 * main loop on its own thread while the test thread plays the browser. Calls go through connect()
 * and send(), or through exchange() where the bytes must be malformed or the server must be seen
 * to close. Tests about limits call restart_server() before opening sockets, then watch the
 * server's budget() counters to know when a state has been reached.
 */
#include "app/web_shell/web_server.h"

#include "app/commands/shell_commands.h"
#include "app/dispatch/command_binding.h"
#include "app/dispatch/main_thread_calls.h"
#include "app/startup/application.h"
#include "app/web_shell/test_assets.h"
#include "support/headless_peers.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

namespace vantorix::app::web_shell {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// Tells the two kinds of call apart: the payload is a variant, and a call that did not arrive as
// raw bytes yields 0 and not an error. The raw-body test relies on that for its JSON case.
std::size_t body_size(CommandRequest& request) {
  auto* raw = std::get_if<RawBytes>(&request.payload);
  return raw == nullptr ? 0 : raw->bytes.size();
}

// Adds two probe commands to the application's own rows. Both take the whole CommandRequest, so a
// test can see what the server passed on: the size of the body and the value of a header.
std::vector<CommandSpec> rows() {
  auto all = commands::shell_commands();
  all.push_back(in_place("body_size", &body_size, raw_request));
  // The header must be present, since the result of find is dereferenced directly. The lookup is
  // in lower case while the test sends "X-Thing".
  all.push_back(in_place(
      "echo_header", [](CommandRequest& r) { return *r.headers.find("x-thing"); }, raw_request));
  return all;
}

// "not_in_table" has permissions but no row: the dispatcher knows no such command.
std::unique_ptr<context::PermissionAuthority> test_authority() {
  // A command must be named here for an "allow-..." permission to be granted below: body_size is
  // matched by "allow-body-size". The shell's own manifests are added after these, for permissions
  // such as start-dragging.
  const std::string_view names[] = {"platform_info", "body_size", "echo_header", "not_in_table", "hide_recorder"};
  std::vector<context::PermissionManifest> manifests{context::application_manifest(names)};
  for (auto& manifest : context::shell_manifests()) manifests.push_back(std::move(manifest));
  // Two grants with little in common: the main window and the picker share one, the mask has only
  // allow-hide-recorder. So a mask token is valid yet refused platform_info, dragging, opening
  // addresses and events, which lets tests separate "unknown token" from "not allowed".
  return std::move(*context::PermissionAuthority::resolve(
      std::move(manifests), {{"test-main",
                              {"main", "area-picker-1"},
                              true,
                              {},
                              {"allow-platform-info", "allow-body-size", "allow-echo-header", "allow-not-in-table",
                               std::string(context::kCoreDefaults), std::string(context::kOpenerDefaults),
                               std::string(context::kStartDragging)}},
                             {"test-mask", {"mask"}, true, {}, {"allow-hide-recorder"}}}));
}

// Stands in for a desktop: window changes and exit are ignored, and there is no primary monitor,
// so the tests need no display.
struct SilentHost : Host {
  void window_changed(std::string_view, const WindowRecord&) override {}
  std::optional<app::MonitorInfo> primary_monitor() const override { return std::nullopt; }
  void exiting() override {}
};

// Owns the whole application around the server. Members are built in the order they are declared,
// not the order of the initializer list, and later ones are constructed from earlier ones: assets_
// before table_, host_ and tokens_ before windows_, commands_ and app_ before dispatcher_. Moving
// a declaration can hand a constructor an object that does not exist yet.
class WebServerTest : public ::testing::Test {
 protected:
  WebServerTest()
      : assets_(std::map<std::string, std::string>{{"/index.html", "<title>Vantorix</title>"}, {"/app.js", "js"}}),
        table_(assets_.table()),
        windows_(host_, tokens_, 0),
        app_(states_, runtime_, windows_, events_, folders_),
        commands_(rows()),
        dispatcher_(commands_, app_, states_, runtime_) {
    // Must be set before the services are built, because main_thread_calls receives this pointer
    // along with the runtime.
    dispatcher_pointer_ = &dispatcher_;
    // The fields are filled by position, so the order here has to follow the declaration of
    // ShellServices.
    services_ = std::make_shared<ShellServices>(ShellServices{tokens_,
                                                              events_,
                                                              folders_,
                                                              table_,
                                                              *authority_,
                                                              main_thread_calls(runtime_, dispatcher_pointer_),
                                                              [this](std::string_view name) {
                                                                // Answers whether a command takes a raw body. The
                                                                // null check comes first because names without a row
                                                                // are asked about as well, and they count as not
                                                                // raw.
                                                                return commands_.find(name) != nullptr &&
                                                                       commands_.find(name)->takes_raw_body();
                                                              },
                                                              [this](ShellOperation operation, auto answer) {
                                                                // Records the operation in place of performing it.
                                                                // It is stored before the answer goes out, so a test
                                                                // that has received its response is certain to find
                                                                // the operation in take_operations(). The lock is
                                                                // needed because the callback and the test body may
                                                                // run on different threads.
                                                                std::lock_guard lock(operations_mutex_);
                                                                operations_.push_back(std::move(operation));
                                                                answer(ControlAnswer{});
                                                              },
                                                              {},
                                                              {}});
    // Clients never assume a port number: connect() and host() ask the running server for it.
    auto server = WebServer::start(2, 0, services_);
    EXPECT_TRUE(server);
    server_ = std::move(*server);
    // The main window keeps two separate secrets, one for commands and events and one for file
    // reads. Tests swap them to show that neither works in place of the other.
    const WindowSecrets main = tokens_.issue("main");
    main_token_ = main.command;
    main_file_token_ = main.file_reads;
    mask_token_ = tokens_.issue("mask").command;
    picker_token_ = tokens_.issue("area-picker-1").command;
    // Started last, once the objects that work on the main loop may touch have been built. The
    // work guard keeps run() from returning while the loop is idle between calls.
    main_thread_ = std::thread([this] { runtime_.main_loop().run(); });
  }
  // The order matters. Dropping the work guard and stopping the loop make run() return, and only
  // then can the join finish; destroying a thread that is still joinable would end the process.
  // The server and the runtime are shut down afterwards, while the members they refer to are still
  // alive.
  ~WebServerTest() override {
    keep_running_.reset();
    runtime_.main_loop().stop();
    main_thread_.join();
    server_->stop();
    runtime_.shutdown();
  }

  // The server again, within other limits.
  void restart_server(ShellLimits limits) {
    // Keeps the same services, so tokens issued in the constructor stay valid. Sockets and host()
    // strings made earlier belong to the old server, which is why tests call this first. A failed
    // assertion leaves only this helper, not the calling test.
    server_->stop();
    auto server = WebServer::start(2, 0, services_, limits);
    ASSERT_TRUE(server);
    server_ = std::move(*server);
  }
  // Waits for the condition, up to a deadline generous enough for a loaded machine.
  static bool eventually(const std::function<bool()>& condition) {
    // The condition is tested before the deadline, so it is evaluated at least once. It is polled
    // every 5 ms and the wait ends as soon as it holds; the 30 seconds are spent only by a failing
    // test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // The head of a raw-body call to body_size that announces `length` bytes.
  std::string body_size_head(std::uint64_t length) const {
    // Only the head is built. The caller decides how much of the announced body follows, which is
    // how tests make bodies that stall, trickle or outgrow a limit.
    return "POST /ipc/body_size HTTP/1.1\r\nHost: " + host() + "\r\nX-Vantorix-Token: " + main_token_ +
           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
  }

  tcp::socket connect() {
    // Blocking operations do not need client_ to run, so no thread serves it. The one test with
    // asynchronous reads polls it itself.
    tcp::socket socket(client_);
    socket.connect({asio::ip::address_v4::loopback(), server_->port()});
    return socket;
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(server_->port()); }

  // Takes the request by value, so a caller can send the same one again. Host is overwritten here,
  // so tests of foreign hosts have to write their bytes through exchange(). The read buffer lives
  // for one response, which suits one request at a time per socket. Failures to write or read
  // throw.
  http::response<http::string_body> send(tcp::socket& socket, http::request<http::string_body> request) {
    request.set(http::field::host, host());
    request.prepare_payload();
    http::write(socket, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(socket, buffer, response);
    return response;
  }
  // Uses a new connection that closes on return, so each call also passes through the server's
  // admission of connections. Tests that need a kept-alive connection use connect() and send()
  // themselves.
  http::response<http::string_body> call(std::string_view command, std::string body, std::string token,
                                         std::string_view content_type = "application/json") {
    auto socket = connect();
    http::request<http::string_body> request(http::verb::post, "/ipc/" + std::string(command), 11);
    request.set("X-Vantorix-Token", token);
    request.set(http::field::content_type, content_type);
    request.body() = std::move(body);
    return send(socket, std::move(request));
  }
  // A call of the main window that a kept-alive connection can send again and again.
  http::request<http::string_body> platform_info_call() const {
    http::request<http::string_body> request(http::verb::post, "/ipc/platform_info", 11);
    request.set("X-Vantorix-Token", main_token_);
    request.set(http::field::content_type, "application/json");
    request.body() = "{}";
    return request;
  }
  http::response<http::string_body> shell(std::string_view operation, std::string body, std::string token) {
    auto socket = connect();
    http::request<http::string_body> request(http::verb::post, "/_shell/" + std::string(operation), 11);
    request.set("X-Vantorix-Token", token);
    request.set(http::field::content_type, "application/json");
    request.body() = std::move(body);
    return send(socket, std::move(request));
  }
  std::vector<ShellOperation> take_operations() {
    std::lock_guard lock(operations_mutex_);
    // Swaps in an empty list under the lock, so a second call returns only what was recorded since
    // the first.
    return std::exchange(operations_, {});
  }
  // The target is sent as given: percent-encoding and the token query are the caller's part. With
  // no origin given the header is left out entirely, which is a different case from an empty one.
  http::response<http::string_body> get(std::string target, std::string_view origin = {}) {
    auto socket = connect();
    http::request<http::string_body> request(http::verb::get, target, 11);
    if (!origin.empty()) request.set(http::field::origin, origin);
    return send(socket, std::move(request));
  }
  // Whatever the server answers to raw bytes, up to its close.
  std::string exchange(const std::string& bytes) {
    auto socket = connect();
    beast::error_code error;
    // The server may refuse and stop reading before all is written; its answer still arrives.
    asio::write(socket, asio::buffer(bytes), error);
    std::string answer;
    char chunk[4096];
    while (true) {
      // Reads until the connection ends, so this returns only once the server closes it. A request
      // that would be kept alive has to ask for "Connection: close", or the loop waits until the
      // server gives the connection up.
      std::size_t n = socket.read_some(asio::buffer(chunk), error);
      if (error) break;
      answer.append(chunk, n);
    }
    return answer;
  }
  void expect_still_serving() {
    // Goes over a fresh connection, so it shows both that new connections are accepted and that
    // commands still reach the main loop.
    auto response = call("platform_info", "{}", main_token_);
    EXPECT_EQ(response.result(), http::status::ok);
  }

  // Declared first and therefore destroyed last, after the objects that were built on it.
  Runtime runtime_{Runtime::Sizes{2, 2}};
  asio::executor_work_guard<asio::io_context::executor_type> keep_running_ =
      asio::make_work_guard(runtime_.main_loop());
  test_support::TestAssets assets_;
  context::AssetTable table_;
  std::unique_ptr<context::PermissionAuthority> authority_ = test_authority();
  std::mutex operations_mutex_;
  std::vector<ShellOperation> operations_;
  StateRegistry states_;
  WindowTokens tokens_;
  EventHub events_;
  AssetScope folders_;
  SilentHost host_;
  Windows windows_;
  Application app_;
  CommandTable commands_;
  Dispatcher dispatcher_;
  Dispatcher* dispatcher_pointer_ = nullptr;
  std::shared_ptr<ShellServices> services_;
  std::unique_ptr<WebServer> server_;
  std::thread main_thread_;
  std::string main_token_;
  std::string main_file_token_;
  std::string mask_token_;
  std::string picker_token_;
  asio::io_context client_;
};

TEST_F(WebServerTest, AnswersCallsWithTheirStatus) {
  auto ok = call("platform_info", "{}", main_token_);
  EXPECT_EQ(ok.result(), http::status::ok);
  // Compared as exact text, so a change in key order, a new feature flag or another operating
  // system name fails here.
  EXPECT_EQ(
      ok.body(),
      R"({"os":"linux","features":{"recording":true,"screenshots":true,"scrollCapture":true,"textRecognition":true,)"
      R"("localTranscription":true,"keystrokes":true,"sopCapture":true}})");

  struct Case {
    std::string command;
    std::string token;
    http::status status;
    std::string body;
  };
  // The cases fix the order of the checks. An unknown or empty token is refused before the command
  // matters; a known token without permission gets 403. Names without a row give 404, whether they
  // have a permission (not_in_table) or not (no_such_command). "Platform_info" shows that names
  // are matched by case.
  const std::vector<Case> cases = {
      {"platform_info", "wrong", http::status::forbidden, R"("Unknown window token")"},
      {"platform_info", "", http::status::forbidden, R"("Unknown window token")"},
      {"platform_info", mask_token_, http::status::forbidden, R"("command platform_info not allowed for window mask")"},
      {"no_such_command", main_token_, http::status::not_found, R"("command no_such_command not found")"},
      {"not_in_table", main_token_, http::status::not_found, R"("command not_in_table not found")"},
      {"Platform_info", main_token_, http::status::not_found, R"("command Platform_info not found")"},
  };
  for (const auto& c : cases) {
    auto response = call(c.command, "{}", c.token);
    EXPECT_EQ(response.result(), c.status) << c.command;
    EXPECT_EQ(response.body(), c.body) << c.command;
  }
}

TEST_F(WebServerTest, ShellOperationsAreCheckedPerWindowAndAddress) {
  struct Case {
    const char* operation;
    std::string body;
    std::string token;
    http::status status;
  };
  // Four rows expect 204, and they are the ones counted below: three addresses and one drag. The
  // others must be refused without an operation being recorded. The javascript row uses the
  // delimiter j because its text contains a parenthesis followed by a quote, which would end a
  // plain raw string early.
  const std::vector<Case> cases = {
      {"open-url", R"({"url":"https://vantorix.com/help"})", main_token_, http::status::no_content},
      {"open-url", R"({"url":"mailto:help@vantorix.com"})", main_token_, http::status::no_content},
      {"open-url", R"({"url":"\tHTTPS://Example.com/a b"})", main_token_, http::status::no_content},
      {"open-url", R"({"url":"ftp://example.com/file"})", main_token_, http::status::forbidden},
      {"open-url", R"({"url":"file:///etc/passwd"})", main_token_, http::status::forbidden},
      {"open-url", R"j({"url":"javascript:alert(1)"})j", main_token_, http::status::forbidden},
      {"open-url", R"({"url":"https://vantorix.com"})", mask_token_, http::status::forbidden},
      {"open-url", R"({"url":7})", main_token_, http::status::bad_request},
      {"open-url", "[", main_token_, http::status::bad_request},
      {"start-dragging", "{}", main_token_, http::status::no_content},
      {"start-dragging", "{}", mask_token_, http::status::forbidden},
      {"close-window", "{}", main_token_, http::status::forbidden},
      {"reveal", R"({"paths":["/etc/passwd"]})", main_token_, http::status::forbidden},
      {"fly", "{}", main_token_, http::status::not_found},
      {"start-dragging", "{}", "wrong", http::status::forbidden},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell(c.operation, c.body, c.token).result(), c.status) << c.operation << " " << c.body;
  }
  const auto done = take_operations();
  // The list keeps the order of the calls, so indexes 0 to 2 are the accepted addresses and 3 is
  // the drag. A refused row that still went through would make the count larger than 4.
  ASSERT_EQ(done.size(), 4u);
  EXPECT_EQ(done[0].url, "https://vantorix.com/help");
  EXPECT_EQ(done[2].url, "https://example.com/a%20b") << "the parsed address goes out, not the text";
  EXPECT_EQ(done[3].kind, ShellOperationKind::StartDragging);
  EXPECT_EQ(done[3].window_label, "main");
}

TEST_F(WebServerTest, HandsRawBodiesAndHeadersToTheCommand) {
  auto socket = connect();
  http::request<http::string_body> request(http::verb::post, "/ipc/echo_header", 11);
  request.set("X-Vantorix-Token", main_token_);
  request.set(http::field::content_type, "application/octet-stream");
  // The value must come back still encoded: the server hands headers over as they are and does not
  // turn %20 into a space.
  request.set("X-Thing", "a%20b");
  EXPECT_EQ(send(socket, request).body(), R"("a%20b")");

  // 100,000,003 bytes under the default limits. The answer is compared with the exact size, so a
  // piece lost or counted twice on the way would show.
  const std::string big(100 * 1000 * 1000 + 3, 'x');
  EXPECT_EQ(call("body_size", big, main_token_, "application/octet-stream").body(), std::to_string(big.size()));
  EXPECT_EQ(call("body_size", "{}", main_token_).body(), "0") << "a JSON call carries no bytes";
}

// A request has to name this server in Host and, if it sends an Origin, in that too. Requests
// without an Origin pass.
TEST_F(WebServerTest, RefusesForeignHostsAndOrigins) {
  EXPECT_EQ(get("/").result(), http::status::ok);
  EXPECT_EQ(get("/", "http://" + host()).result(), http::status::ok);
  EXPECT_EQ(get("/", "http://evil.example").result(), http::status::forbidden);
  EXPECT_EQ(get("/", "http://127.0.0.1:1").result(), http::status::forbidden);

  // Each name comes close in its own way: a different host, the right address without a port, the
  // right address with another port, and the right port on a name that merely begins with
  // "localhost". A check by prefix or by address alone would let one of them through.
  const std::vector<std::string> foreign = {"evil.example", "127.0.0.1", "127.0.0.1:1",
                                            "localhost.evil:" + std::to_string(server_->port())};
  for (const auto& name : foreign) {
    auto answer = exchange("GET / HTTP/1.1\r\nHost: " + name + "\r\n\r\n");
    EXPECT_EQ(answer.substr(0, 12), "HTTP/1.1 403") << name;
  }
  // The name localhost is accepted as well as the address, given the right port. "Connection:
  // close" is needed because exchange() reads until the server closes.
  auto localhost = exchange("GET / HTTP/1.1\r\nHost: localhost:" + std::to_string(server_->port()) +
                            "\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(localhost.substr(0, 12), "HTTP/1.1 200");

  // The token is valid here, so the refusal comes from the origin alone.
  auto socket = connect();
  http::request<http::string_body> request(http::verb::post, "/ipc/platform_info", 11);
  request.set("X-Vantorix-Token", main_token_);
  request.set(http::field::origin, "https://evil.example");
  EXPECT_EQ(send(socket, request).result(), http::status::forbidden);
}

TEST_F(WebServerTest, RefusesBrokenRequestsAndKeepsServing) {
  // Twelve characters cover "HTTP/1.1 " and the three digits of the status, so the reason phrase
  // plays no part in these comparisons.
  EXPECT_EQ(exchange("GARBAGE\r\n\r\n").substr(0, 12), "HTTP/1.1 400");
  EXPECT_EQ(exchange("GET / HTTP/9.9\r\nHost: " + host() + "\r\n\r\n").substr(0, 12), "HTTP/1.1 400");
  EXPECT_EQ(exchange("GET / HTTP/1.1\r\nHost: " + host() + "\r\nX-Big: " + std::string(64 * 1024, 'a') + "\r\n\r\n")
                .substr(0, 12),
            "HTTP/1.1 431");
  // A body that stops short: the peer closes after half of it; nobody is answered and nothing runs.
  {
    auto socket = connect();
    const std::string head =
        "POST /ipc/body_size HTTP/1.1\r\nHost: " + host() + "\r\nX-Vantorix-Token: " + main_token_ +
        "\r\nContent-Type: application/octet-stream\r\nContent-Length: 1000\r\n\r\n" + std::string(500, 'x');
    asio::write(socket, asio::buffer(head));
    // Closes only the sending side. The socket can still read, so the next read can tell a close
    // without an answer, 0 bytes, from an error response. 500 of the announced 1000 bytes were
    // sent.
    socket.shutdown(tcp::socket::shutdown_send);
    beast::error_code error;
    char byte;
    EXPECT_EQ(socket.read_some(asio::buffer(&byte, 1), error), 0u);
  }
  // A refused call is not read: its announced body never arrives.
  auto refused = exchange("POST /ipc/platform_info HTTP/1.1\r\nHost: " + host() +
                          "\r\nX-Vantorix-Token: nope\r\nContent-Length: 999999999\r\n\r\n");
  // The exchange can finish only because the server answers from the head and closes. Waiting for
  // the 999,999,999 announced bytes would hang, as none are sent.
  EXPECT_EQ(refused.substr(0, 12), "HTTP/1.1 403");
  EXPECT_EQ(exchange("DELETE / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n").substr(0, 12), "HTTP/1.1 405");
  expect_still_serving();
}

// The resident memory of this process, where the server runs.
std::uint64_t resident_bytes() {
  // The first two numbers in statm are the total and the resident size, both in pages, hence the
  // multiplication: 1,000 resident pages of 4,096 bytes are 4,096,000 bytes. If the file cannot be
  // read the result is 0.
  std::ifstream statm("/proc/self/statm");
  std::uint64_t size = 0;
  std::uint64_t resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(WebServerTest, BodiesTakeMemoryOnlyAsTheirBytesArrive) {
  const std::uint64_t before = resident_bytes();
  // Two peers announce 300 MB each and send a little of it, then stall.
  const std::string some(300 * 1024, 'x');
  std::vector<tcp::socket> stalled;
  for (int i = 0; i < 2; ++i) {
    stalled.push_back(connect());
    asio::write(stalled.back(), asio::buffer(body_size_head(300'000'000) + some));
  }
  // Each holds at least what it sent; one alone could not hold this much.
  ASSERT_TRUE(eventually([&] { return server_->budget().body_bytes_in_flight() >= 2 * some.size(); }));
  // The peers announced 600 MB between them, so memory set aside by announced length would be far
  // over these 16 MiB. The limit leaves room for buffers larger than what has arrived.
  EXPECT_LT(server_->budget().body_bytes_in_flight(), 16u * 1024 * 1024);
  EXPECT_LT(resident_bytes() - std::min(before, resident_bytes()), 16u * 1024 * 1024);
  // Destroying the sockets closes them, and the server must then return what their unfinished
  // bodies held.
  stalled.clear();
  EXPECT_TRUE(eventually([&] { return server_->budget().body_bytes_in_flight() == 0; }))
      << "closed bodies give their bytes back";
  expect_still_serving();
}

TEST_F(WebServerTest, BodiesThatTrickleAreCutOffByTheirDeadline) {
  ShellLimits limits;
  // A peer sends one byte about every 100 ms, roughly 10 bytes a second against the required
  // 65,536, so each one falls behind as soon as its grace has passed.
  limits.body_grace = std::chrono::milliseconds(300);
  limits.min_body_bytes_per_second = 64 * 1024;
  restart_server(limits);
  // 25 peers announce a body each and send it a byte at a time: the deadline, not the pace of the
  // bytes, decides when they end.
  constexpr int kPeers = 25;
  std::vector<tcp::socket> peers;
  // Sized in advance, as are the bytes, because the read handlers keep references into them. The
  // handlers run only inside client_.poll() on this thread, so no lock is needed.
  std::vector<bool> closed(kPeers, false);
  std::vector<char> bytes(kPeers);
  for (int i = 0; i < kPeers; ++i) {
    peers.push_back(connect());
    asio::write(peers.back(), asio::buffer(body_size_head(1'000'000)));
    // A pending read notices the close. It is armed once: if the server sent an answer, the read
    // would end without an error and the peer would stay marked as open, so the test also requires
    // that the cut comes without a response.
    peers.back().async_read_some(asio::buffer(&bytes[i], 1), [&closed, i](beast::error_code error, std::size_t) {
      closed[i] = static_cast<bool>(error);
    });
  }
  const auto started = std::chrono::steady_clock::now();
  const auto all_closed = [&] { return std::all_of(closed.begin(), closed.end(), [](bool c) { return c; }); };
  while (!all_closed() && std::chrono::steady_clock::now() - started < std::chrono::seconds(30)) {
    for (int i = 0; i < kPeers; ++i) {
      beast::error_code ignored;  // a peer the server closed fails to write; that is the point
      if (!closed[i]) asio::write(peers[i], asio::buffer("x", 1), ignored);
    }
    // A context that has run out of work stays stopped until it is restarted, and poll() would
    // then do nothing. poll() runs the handlers that are ready and returns without waiting, which
    // keeps the trickle going.
    client_.restart();
    client_.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the trickle's pace, not a wait for the server
  }
  EXPECT_TRUE(all_closed());
  // At 65,536 bytes a second the announced 1,000,000 bytes alone would take about 15.3 seconds.
  // Ending sooner shows that a peer is not granted the time for its whole announced body.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
  expect_still_serving();
}

TEST_F(WebServerTest, BodiesPastTheirCommandsLimitAreRefused) {
  ShellLimits limits;
  // Two limits apply, chosen by the kind of command: 1,024 bytes for JSON arguments and 65,536 for
  // raw bodies. The JSON below is 2,014 bytes long and too large, while 2,000 raw bytes are
  // accepted.
  limits.max_argument_body_bytes = 1024;
  limits.max_raw_body_bytes = 64 * 1024;
  restart_server(limits);
  const std::string arguments = R"({"padding":")" + std::string(2000, 'x') + R"("})";
  auto too_long = call("platform_info", arguments, main_token_);
  EXPECT_EQ(too_long.result(), http::status::payload_too_large);
  EXPECT_EQ(too_long.body(), R"("Request body too large")");
  EXPECT_EQ(call("body_size", std::string(2000, 'x'), main_token_, "application/octet-stream").body(), "2000")
      << "a raw-body command takes more";
  // One byte past the raw limit, 65,537 against 65,536.
  EXPECT_EQ(call("body_size", std::string(64 * 1024 + 1, 'x'), main_token_, "application/octet-stream").result(),
            http::status::payload_too_large);
  expect_still_serving();
}

TEST_F(WebServerTest, ABodyPastTheBudgetIsRefusedAtOnceAndOthersStillServed) {
  ShellLimits limits;
  limits.max_body_bytes_in_flight = 1024 * 1024;
  restart_server(limits);
  auto holder = connect();
  // 614,400 bytes are sent of the 2,097,152 announced, which is less than the budget of 1,048,576.
  // The budget therefore counts as spent before that many body bytes have arrived, and the test
  // waits for the counter instead of working the moment out.
  asio::write(holder, asio::buffer(body_size_head(2 * 1024 * 1024) + std::string(600 * 1024, 'x')));
  ASSERT_TRUE(eventually([&] { return server_->budget().is_body_budget_spent(); }));

  // Refused before its body is sent; a call whose arguments came with its header is still served.
  auto latecomer = connect();
  // Announces ten bytes and sends none of them, so the answer read below cannot depend on the
  // body.
  asio::write(latecomer, asio::buffer(body_size_head(10)));
  beast::flat_buffer latecomer_buffer;
  http::response<http::string_body> refused;
  http::read(latecomer, latecomer_buffer, refused);
  EXPECT_EQ(refused.result(), http::status::service_unavailable);
  EXPECT_EQ(refused.body(), R"("The application is busy receiving other requests; try again")");
  expect_still_serving();

  // The holder's body cannot grow past the budget either: it is refused, and gives its bytes back.
  beast::error_code error;
  // Together with the first part this makes 1,228,800 bytes, past the budget but still short of
  // the announced length, so the body can only end in a refusal. The write may fail if the server
  // closes midway, and that is tolerated.
  asio::write(holder, asio::buffer(std::string(600 * 1024, 'x')), error);
  beast::flat_buffer buffer;
  http::response<http::string_body> answer;
  http::read(holder, buffer, answer, error);
  EXPECT_EQ(answer.result(), http::status::service_unavailable);
  holder.close();
  // The last call sends a raw body that needs room in the budget, so it must wait until the
  // holder's bytes have been returned; otherwise it could be refused too.
  ASSERT_TRUE(eventually([&] { return server_->budget().body_bytes_in_flight() == 0; }));
  EXPECT_EQ(call("body_size", "0123456789", main_token_, "application/octet-stream").body(), "10");
}

TEST_F(WebServerTest, AConnectionPastTheCapIsAnsweredCleanly) {
  ShellLimits limits;
  limits.max_connections = 3;
  restart_server(limits);
  std::vector<tcp::socket> open;
  // Each connection completes a call with a valid token and then stays open, so the three places
  // are held by served connections and not by peers that have yet to send a head.
  for (int i = 0; i < 3; ++i) {
    open.push_back(connect());
    http::request<http::string_body> request(http::verb::post, "/ipc/platform_info", 11);
    request.set("X-Vantorix-Token", main_token_);
    request.set(http::field::content_type, "application/json");
    request.body() = "{}";
    ASSERT_EQ(send(open.back(), request).result(), http::status::ok) << i;
  }
  // Even the connection that gets no place receives a complete 503 with its message before the
  // close, not a bare reset.
  const std::string busy = exchange("GET / HTTP/1.1\r\nHost: " + host() + "\r\n\r\n");
  EXPECT_TRUE(busy.starts_with("HTTP/1.1 503")) << busy;
  EXPECT_TRUE(busy.ends_with(R"("The application has too many connections; try again")")) << busy;

  // Destroying the socket closes it, but the server notices that a little later. Without the wait
  // for the count to drop, the next call could still meet a full house.
  open.pop_back();
  ASSERT_TRUE(eventually([&] { return server_->budget().open_connections() == 2; }));
  expect_still_serving();
}

TEST_F(WebServerTest, HeadsMustComeWithinTheirLimitUnlessATokenWasShown) {
  ShellLimits limits;
  limits.head_time_limit = std::chrono::milliseconds(300);
  restart_server(limits);
  // This connection shows its token before the clock starts, which is what exempts it from the
  // limit on heads.
  auto window = connect();
  const auto request = platform_info_call();
  ASSERT_EQ(send(window, request).result(), http::status::ok);

  // A silent peer, one that drips its head and a page that stays after its answer: each is
  // closed once its head is late, without an answer.
  const auto started = std::chrono::steady_clock::now();
  // Empty input makes exchange() connect and only read, so the result is empty exactly when the
  // server closes without sending anything.
  auto silent = std::async(std::launch::async, [&] { return exchange(""); });
  auto page = std::async(std::launch::async, [&] {
    auto socket = connect();
    // Served without a token, so once its answer is out the connection is again subject to the
    // limit. The read that follows must end with an error, which is the server's close.
    http::request<http::string_body> get(http::verb::get, "/", 11);
    const bool is_served = send(socket, get).result() == http::status::ok;
    char byte;
    beast::error_code error;
    socket.read_some(asio::buffer(&byte, 1), error);
    return is_served && error;
  });
  auto dripping = std::async(std::launch::async, [&] {
    auto socket = connect();
    beast::error_code error;
    // The 224 bytes at 20 ms each would take about 4.5 seconds and never complete a head. A result
    // under 3 seconds therefore means the server cut the peer off midway; if all bytes could be
    // written, the maximum duration comes back and the check fails.
    for (char byte : std::string("GET / HTTP/1.1\r\nX-Drip: ") + std::string(200, 'a')) {
      asio::write(socket, asio::buffer(&byte, 1), error);
      if (error) return std::chrono::steady_clock::now() - started;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the peer's own pace
    }
    return std::chrono::steady_clock::duration::max();
  });
  EXPECT_EQ(silent.get(), "");
  EXPECT_TRUE(page.get());
  EXPECT_LT(dripping.get(), std::chrono::seconds(3));
  // The window's connection outlived them all, and is served again.
  EXPECT_GT(std::chrono::steady_clock::now() - started, limits.head_time_limit);
  EXPECT_EQ(send(window, request).result(), http::status::ok);
}

TEST_F(WebServerTest, AtTheCapANewcomerPushesNoOneOutBeforeItsWholeHead) {
  ShellLimits limits;
  limits.max_connections = 4;
  // Long enough that no place falls free by timeout during the test. What changes in the counts
  // then comes from the newcomers.
  limits.head_time_limit = std::chrono::seconds(20);
  restart_server(limits);
  std::vector<tcp::socket> silent;
  for (int i = 0; i < 4; ++i) silent.push_back(connect());
  ASSERT_TRUE(eventually([&] { return server_->budget().connections_waiting_for_heads() == 4; }));

  // Newcomers that send nothing, or only part of a head, wait beside the full places.
  auto quiet = connect();
  auto partial = connect();
  asio::write(partial, asio::buffer(std::string("POST /ipc/platform_info HTTP/1.1\r\nHost: ")));
  ASSERT_TRUE(eventually([&] { return server_->budget().waiting_newcomers() == 2; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // time for a wrong push to happen
  EXPECT_EQ(server_->budget().connections_waiting_for_heads(), 4u);

  // A whole head takes a silent peer's place and is served.
  auto window = connect();
  const auto request = platform_info_call();
  // The call succeeds although the four places were taken and two newcomers were already waiting:
  // a complete head counts, not the order of arrival.
  EXPECT_EQ(send(window, request).result(), http::status::ok);
  EXPECT_EQ(send(window, request).result(), http::status::ok) << "kept alive in its place";
  // The four places are now three silent peers and this window. The two incomplete newcomers are
  // counted apart from the open connections and are still waiting.
  EXPECT_EQ(server_->budget().open_connections(), 4u);
  EXPECT_EQ(server_->budget().connections_waiting_for_heads(), 3u) << "one silent peer gave its place up";
  EXPECT_EQ(server_->budget().waiting_newcomers(), 2u);
}

TEST_F(WebServerTest, PeersThatFillTheCapWithoutHeadsNeverLockTheWindowsOut) {
  constexpr std::size_t kCap = 32;
  ShellLimits limits;
  limits.max_connections = kCap;
  limits.head_time_limit = std::chrono::milliseconds(500);
  restart_server(limits);
  // The window's event socket and its kept-alive connection are opened before the crowd arrives.
  // Both have shown a token, and both must survive the rounds below.
  websocket::stream<tcp::socket> page(connect());
  page.handshake(host(), "/events?token=" + main_token_);
  auto window = connect();
  const auto request = platform_info_call();
  ASSERT_EQ(send(window, request).result(), http::status::ok);

  // Only the watcher writes this, so loading and then storing it loses no update. It is atomic
  // because the test thread reads it as well.
  std::atomic<std::size_t> most_held = 0;
  // Stopped and joined on every way out, a failed assertion among them.
  std::jthread watcher([&](std::stop_token stop) {
    while (!stop.stop_requested()) {
      most_held = std::max(most_held.load(), server_->budget().open_connections());
      std::this_thread::yield();
    }
  });
  {
    // With the window's two connections, they fill every place.
    test_support::HeadlessPeers peers(server_->port(), kCap / 2 - 1, kCap / 2 - 1);
    ASSERT_TRUE(eventually([&] { return server_->budget().open_connections() == kCap; }));
    for (int round = 0; round < 12; ++round) {
      const auto started = std::chrono::steady_clock::now();
      // A new connection of a window, one kept alive, and the open event socket.
      EXPECT_EQ(call("platform_info", "{}", main_token_).result(), http::status::ok) << round;
      EXPECT_EQ(send(window, request).result(), http::status::ok) << round;
      // The read blocks, so it runs on another thread and the test can put a time limit on the
      // frame's arrival. Only this task reads from the page during the round.
      auto frame = std::async(std::launch::async, [&] {
        beast::flat_buffer buffer;
        page.read(buffer);
        return beast::buffers_to_string(buffer.data());
      });
      events_.emit_to("main", "probe", common::json::Value(round));
      ASSERT_EQ(frame.wait_for(std::chrono::seconds(1)), std::future_status::ready) << round;
      EXPECT_NE(frame.get().find(R"("payload":)" + std::to_string(round)), std::string::npos);
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << round;
      // Served across the peers' reconnections, not only before them.
      if (round == 5) {
        const std::size_t made = peers.connections_made();
        ASSERT_TRUE(eventually([&] { return peers.connections_made() > made + kCap; }));
      }
    }
  }
  // Joined before the result is read, so the last sample is included. The equality says two
  // things: the places were really full, and no sample went over the cap.
  watcher.request_stop();
  watcher.join();
  EXPECT_EQ(most_held.load(), kCap);
}

TEST_F(WebServerTest, KeepsOneConnectionForManyCalls) {
  auto socket = connect();
  // send() throws if the server has closed the socket, so twenty answers on one socket show that
  // it is kept open between calls.
  for (int i = 0; i < 20; ++i) {
    http::request<http::string_body> request(http::verb::post, "/ipc/platform_info", 11);
    request.set("X-Vantorix-Token", main_token_);
    request.set(http::field::content_type, "application/json");
    request.body() = "{}";
    ASSERT_EQ(send(socket, request).result(), http::status::ok) << i;
  }
}

TEST_F(WebServerTest, ServesLocalFilesOnlyInsideOpenedFolders) {
  test_support::TemporaryFolder root;
  const auto opened = root.path() / "library";
  const auto outside = root.path() / "private";
  std::filesystem::create_directories(opened / "sub");
  std::filesystem::create_directories(outside);
  // The temporary stream is closed at the end of the statement, so the content is on disk before
  // it is requested. The name holds a space, which the request writes as %20.
  std::ofstream(opened / "sub" / "clip one.mp4") << "0123456789";
  std::ofstream(outside / "secret.txt") << "secret";
  // The link lies inside the opened folder but its target does not, so checking the path of the
  // link alone would not be enough.
  std::filesystem::create_symlink(outside / "secret.txt", opened / "link.txt");
  // Its path begins with the same characters as the opened "library". A comparison of plain text
  // would take it for a part of that folder.
  std::filesystem::create_directories(root.path() / "library2");
  std::ofstream(root.path() / "library2" / "x.txt") << "x";
  ASSERT_TRUE(folders_.open_folder(opened));

  const std::string token = "?fileToken=" + main_file_token_;
  auto inside = get("/asset" + (opened / "sub" / "clip%20one.mp4").string() + token);
  EXPECT_EQ(inside.result(), http::status::ok);
  EXPECT_EQ(inside.body(), "0123456789");
  EXPECT_EQ(inside[http::field::content_type], "video/mp4");

  // Joining paths does not resolve "..", so the dots reach the server as written. Files outside
  // and a file that does not exist get the same 404, so the answer does not reveal whether a path
  // exists.
  for (const std::string& path : std::vector<std::string>{
           (opened / "sub" / ".." / ".." / "private" / "secret.txt").string(), (opened / "link.txt").string(),
           (root.path() / "library2" / "x.txt").string(), (opened / "missing").string(), std::string("/etc/passwd")}) {
    auto response = get("/asset" + path + token);
    EXPECT_EQ(response.result(), http::status::not_found) << path;
    EXPECT_EQ(response.body().find("secret"), std::string::npos);
  }

  auto socket = connect();
  http::request<http::string_body> ranged(http::verb::get,
                                          "/asset" + (opened / "sub" / "clip%20one.mp4").string() + token, 11);
  // Both ends of a range are included: 2-4 of "0123456789" is "234", three bytes out of ten.
  ranged.set(http::field::range, "bytes=2-4");
  auto part = send(socket, ranged);
  EXPECT_EQ(part.result(), http::status::partial_content);
  EXPECT_EQ(part.body(), "234");
  EXPECT_EQ(part[http::field::content_range], "bytes 2-4/10");
}

TEST_F(WebServerTest, LocalFilesNeverActAsTheApplication) {
  test_support::TemporaryFolder root;
  const auto opened = root.path() / "library";
  std::filesystem::create_directories(opened);
  const std::string page = "<script>fetch('/ipc/platform_info')</script>";
  // The files have identical content, a script, and differ in name only. What the server declares
  // must therefore follow from the extension.
  for (const char* name : {"page.html", "logo.svg", "notes.txt", "shot.PNG", "voice.m4a", "clip.webm"}) {
    std::ofstream(opened / name) << page;
  }
  ASSERT_TRUE(folders_.open_folder(opened));
  const auto address = [&](std::string_view name, std::string_view query) {
    return "/asset" + (opened / name).string() + std::string(query);
  };

  struct Case {
    std::string name;
    std::string content_type;
    bool is_attachment;
  };
  // Page, drawing and text are sent as a download of unknown type; images, sound and video keep a
  // type that can be shown. "shot.PNG" shows that the extension is matched whatever its case.
  const std::vector<Case> cases = {
      {"page.html", "application/octet-stream", true},
      {"logo.svg", "application/octet-stream", true},
      {"notes.txt", "application/octet-stream", true},
      {"shot.PNG", "image/png", false},
      {"voice.m4a", "audio/mp4", false},
      {"clip.webm", "video/webm", false},
  };
  const std::string policy = "sandbox; default-src 'none'; media-src 'self'; img-src 'self'";
  for (const auto& c : cases) {
    auto response = get(address(c.name, "?fileToken=" + main_file_token_));
    EXPECT_EQ(response.result(), http::status::ok) << c.name;
    EXPECT_EQ(response[http::field::content_type], c.content_type) << c.name;
    // A missing field reads as an empty string, so for the media files this checks that no
    // disposition is sent.
    EXPECT_EQ(response[http::field::content_disposition], c.is_attachment ? "attachment" : "") << c.name;
    EXPECT_EQ(response["X-Content-Type-Options"], "nosniff") << c.name;
    EXPECT_EQ(response["Content-Security-Policy"], policy) << c.name;
  }

  // Each token works for its own use only, and refusals carry the policy too.
  for (const std::string& query : {"?token=" + main_token_, "?fileToken=" + main_token_, std::string()}) {
    auto refused = get(address("clip.webm", query));
    EXPECT_EQ(refused.result(), http::status::forbidden) << query;
    EXPECT_EQ(refused["Content-Security-Policy"], policy) << query;
  }
  auto call_with_file_token = call("platform_info", "{}", main_file_token_);
  EXPECT_EQ(call_with_file_token.result(), http::status::forbidden);
  EXPECT_EQ(call_with_file_token.body(), R"("Unknown window token")");
  // The handshake throws when the server answers with something other than an upgrade, which is
  // how the client sees a refused event socket.
  EXPECT_THROW(
      {
        websocket::stream<tcp::socket> events(connect());
        events.handshake(host(), "/events?token=" + main_file_token_);
      },
      beast::system_error);
}

TEST_F(WebServerTest, DeliversEventsOnlyToOwnPages) {
  auto open_events = [&](const std::string& token, const std::string& origin) {
    auto socket = std::make_unique<websocket::stream<tcp::socket>>(connect());
    // The origin can only be added to the upgrade request through a decorator, since handshake()
    // builds that request itself. An empty origin leaves the header out.
    socket->set_option(websocket::stream_base::decorator([origin](websocket::request_type& request) {
      if (!origin.empty()) request.set(http::field::origin, origin);
    }));
    socket->handshake(host(), "/events?token=" + token);
    return socket;
  };
  EXPECT_THROW(open_events(main_token_, "http://evil.example"), beast::system_error);
  EXPECT_THROW(open_events("wrong", ""), beast::system_error);
  EXPECT_THROW(open_events(mask_token_, ""), beast::system_error) << "a window without the core defaults hears nothing";

  auto page = open_events(main_token_, "http://" + host());
  // The hub attaches the socket once its handshake is done; an emit from the page itself proves it.
  page->write(asio::buffer(std::string(R"({"emit":"countdown-value","target":null,"payload":3})")));
  beast::flat_buffer buffer;
  page->read(buffer);
  EXPECT_EQ(beast::buffers_to_string(buffer.data()),
            R"({"event":"countdown-value","id":1,"payload":3,"sender":"main"})");

  buffer.clear();
  // Ids continue from the page's own emit, which had 1: this event gets 2, the one for "recorder"
  // 3 and the broadcast 4. The page reads 2 and then 4, so an event addressed elsewhere uses up an
  // id but is not delivered here.
  events_.emit_to("main", "open-project", *common::json::parse(R"({"projectId":"p"})"));
  events_.emit_to("recorder", "not-for-main", common::json::Value());
  events_.emit("desktop-link", common::json::Value::object());
  page->read(buffer);
  EXPECT_EQ(beast::buffers_to_string(buffer.data()), R"({"event":"open-project","id":2,"payload":{"projectId":"p"}})");
  buffer.clear();
  page->read(buffer);
  EXPECT_EQ(beast::buffers_to_string(buffer.data()), R"({"event":"desktop-link","id":4,"payload":{}})");
  expect_still_serving();
}

TEST_F(WebServerTest, AWindowCannotPassForTheCore) {
  auto open_events = [&](const std::string& token) {
    auto socket = std::make_unique<websocket::stream<tcp::socket>>(connect());
    socket->handshake(host(), "/events?token=" + token);
    return socket;
  };
  // Both sockets are open before the first frame is written, so a forged event that was relayed
  // would find the main window listening.
  auto main = open_events(main_token_);
  auto picker = open_events(picker_token_);
  // Frames of one connection are relayed in order: had any forged one gone through, it would
  // reach the main window before the declared emit that follows them.
  for (const std::string forged :
       {R"({"emit":"open-project","target":"main","payload":{"projectId":"p"}})",
        R"({"emit":"desktop-link","target":null,"payload":{}})", R"({"emit":"Area-state","target":"main","payload":1})",
        R"({"emit":"area-state","target":7,"payload":1})", R"({"event":"open-project"})", R"(not json)"}) {
    picker->write(asio::buffer(forged));
  }
  picker->write(asio::buffer(std::string(R"({"emit":"area-state","target":"main","payload":{"x":1}})")));
  beast::flat_buffer buffer;
  main->read(buffer);
  // Id 1 shows that the refused frames did not use up an id. The sender is the label behind the
  // picker's token, not something the frame states. The delivery also shows that bad frames do not
  // cost the picker its connection.
  EXPECT_EQ(beast::buffers_to_string(buffer.data()),
            R"({"event":"area-state","id":1,"payload":{"x":1},"sender":"area-picker-1"})");

  // The core's own events carry no sender.
  buffer.clear();
  events_.emit_to("main", "open-project", *common::json::parse(R"({"projectId":"p"})"));
  main->read(buffer);
  EXPECT_EQ(beast::buffers_to_string(buffer.data()), R"({"event":"open-project","id":2,"payload":{"projectId":"p"}})");
}

TEST_F(WebServerTest, AnEventSentOnceThePageSeesItsSocketOpenReachesIt) {
  // Whether an event can slip in between the handshake and the attachment to the hub is a matter
  // of timing, so a single pass would prove little; the test repeats it with a new socket.
  for (int attempt = 0; attempt < 20; ++attempt) {
    websocket::stream<tcp::socket> page(connect());
    page.handshake(host(), "/events?token=" + main_token_);
    const std::string mark = std::to_string(attempt);
    // Emitted from the test thread as soon as the handshake returns, with no wait between. The
    // attempt number is the payload, which tells this probe from those of earlier rounds.
    events_.emit_to("main", "probe", common::json::Value(attempt));
    // The page's own emit comes back after the probe, so a missed probe shows as that frame first.
    // Frames of earlier attempts' pages, which are still going away, carry other marks.
    page.write(asio::buffer(R"({"emit":"area-rect","target":"main","payload":)" + mark + "}"));
    std::string first;
    while (first.empty()) {
      beast::flat_buffer buffer;
      page.read(buffer);
      const std::string frame = beast::buffers_to_string(buffer.data());
      if (frame.ends_with(R"("payload":)" + mark + "}")) first = frame;
    }
    ASSERT_TRUE(first.starts_with(R"({"event":"probe")")) << "attempt " << attempt << ": " << first;
  }
}

}  // namespace
}  // namespace vantorix::app::web_shell
