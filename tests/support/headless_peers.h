#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>

namespace vantorix::test_support {

// Peers that open connections to 127.0.0.1:`port` and never finish a request head, as a local
// program would that wants to lock a server's clients out: the silent ones send nothing, the
// dripping ones send a byte of a head every `drip_pause`. Each connects again as soon as the
// server closes it (or answers it). They run on a thread of their own until they go away.
class HeadlessPeers {
 public:
  HeadlessPeers(std::uint16_t port, std::size_t silent, std::size_t dripping,
                std::chrono::milliseconds drip_pause = std::chrono::milliseconds(50));
  HeadlessPeers(const HeadlessPeers&) = delete;
  HeadlessPeers& operator=(const HeadlessPeers&) = delete;
  ~HeadlessPeers();

  // Connections the peers have made so far.
  std::size_t connections_made() const { return connections_made_->load(); }
  // Connections the server has closed or answered so far.
  std::size_t connections_ended() const { return connections_ended_->load(); }

 private:
  struct Loop;
  std::shared_ptr<std::atomic<std::size_t>> connections_made_;
  std::shared_ptr<std::atomic<std::size_t>> connections_ended_;
  std::unique_ptr<Loop> loop_;
  std::jthread thread_;
};

}  // namespace vantorix::test_support
