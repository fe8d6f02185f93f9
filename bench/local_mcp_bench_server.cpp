// The local MCP endpoint alone, for wrk: the state of a fresh data folder with the server on at
// the port given, one token, and a library window that answers every forwarded ping at once
// from inside the bridge, so that what is measured is the endpoint (accept, request thread, head,
// checks, token digest, gate, bridge) and not a web view. Prints the token's text, then checks
// the in-flight limit (16 requests held, the 17th answered 503 without a byte sent, then all
// served) and prints "held 16, refused 1, served 16"; then serves until its standard input closes.
#include "agents/local_mcp_state.h"
#include "common/clock.h"
#include "common/json/json.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <mutex>
#include <string>
#include <vector>

namespace agents = vantorix::agents;
namespace asio = boost::asio;
namespace json = vantorix::common::json;

namespace {

std::string exchange(std::uint16_t port, const std::string& request) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::address_v4::loopback(), port});
  asio::write(socket, asio::buffer(request));
  std::string answer;
  boost::system::error_code end;
  asio::read(socket, asio::dynamic_buffer(answer), end);
  return answer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: local_mcp_bench_server DATA_FOLDER PORT\n";
    return 2;
  }
  const std::filesystem::path data_folder = argv[1];
  const auto port = static_cast<std::uint16_t>(std::stoi(argv[2]));
  std::atomic<bool> is_holding = false;
  std::mutex held_mutex;
  std::condition_variable held_changed;
  std::vector<std::uint64_t> held;  // the ids of the requests held, under held_mutex
  agents::LocalMcpState* self = nullptr;
  auto state = agents::LocalMcpState::load(
      agents::LocalMcpState::Parts{data_folder,
                                   [&](const json::Value& payload) -> vantorix::common::Result<void> {
                                     if (is_holding.load()) {
                                       std::lock_guard lock(held_mutex);
                                       held.push_back(*payload.find("requestId")->to_u64());
                                       held_changed.notify_all();
                                       return {};
                                     }
                                     json::Value reply = json::Value::object();
                                     reply.set("id", *payload.find("message")->find("id"));
                                     reply.set("jsonrpc", "2.0");
                                     reply.set("result", json::Value::object());
                                     self->bridge().respond(*payload.find("requestId")->to_u64(), std::move(reply));
                                     return {};
                                   },
                                   agents::BridgeWaits{}, agents::EndpointLimits{}, &vantorix::common::now_unix_ms});
  self = &state;
  state.bridge().set_host_ready();
  auto created = state.create_token("bench", std::nullopt, std::nullopt);
  auto saved = state.save_settings({true, port});
  if (!created || !saved || !saved->running) {
    std::cerr << "the endpoint did not start\n";
    return 1;
  }
  std::cout << created->token << std::endl;

  const std::string ping = R"({"jsonrpc":"2.0","id":1,"method":"ping"})";
  const std::string request =
      "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nAuthorization: Bearer " + created->token +
      "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(ping.size()) + "\r\n\r\n" + ping;
  is_holding = true;
  std::vector<std::future<std::string>> waiting;
  for (int i = 0; i < 16; ++i)
    waiting.push_back(std::async(std::launch::async, [&] { return exchange(port, request); }));
  std::vector<std::uint64_t> ids;
  {
    std::unique_lock lock(held_mutex);
    held_changed.wait(lock, [&] { return held.size() >= 16; });
    ids = held;
  }
  const std::string refused = exchange(port, "");
  is_holding = false;
  for (const std::uint64_t id : ids) {
    json::Value reply = json::Value::object();
    reply.set("id", 1);
    reply.set("jsonrpc", "2.0");
    reply.set("result", json::Value::object());
    state.bridge().respond(id, std::move(reply));
  }
  int served = 0;
  for (auto& answer : waiting) served += answer.get().starts_with("HTTP/1.1 200 ") ? 1 : 0;
  const bool is_refused =
      refused.starts_with("HTTP/1.1 503 ") && refused.find("Too many requests at once") != std::string::npos;
  std::cout << "held " << ids.size() << ", refused " << (is_refused ? 1 : 0) << ", served " << served << std::endl;

  std::string line;
  while (std::getline(std::cin, line)) {
  }
  return 0;
}
