/*
 * Keeps a set of loopback connections open against a server without completing a request on them.
 * Each Peer is a chain of asynchronous steps on one io_context: connect, watch for the server's
 * end with a read, perhaps drip bytes from a timer, and connect again. A single thread runs that
 * loop, so the peers need no locks; the two counters are atomic because other threads read them.
 */
#include "support/headless_peers.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <string_view>
#include <vector>

namespace vantorix::test_support {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// The head a dripping peer begins; it then sends letters of a field value that never ends.
constexpr std::string_view kDrippedHead = "POST /mcp HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Drip: ";
// A refused connect (a full backlog) is tried again after this pause, the peers' own pace.
constexpr auto kConnectAgainPause = std::chrono::milliseconds(5);

// Each pending handler holds a shared pointer to its peer, so a peer must be owned by a shared_ptr
// before connect() is called.
class Peer : public std::enable_shared_from_this<Peer> {
 public:
  Peer(asio::io_context& io, std::uint16_t port, bool is_dripping, std::chrono::milliseconds drip_pause,
       std::shared_ptr<std::atomic<std::size_t>> made, std::shared_ptr<std::atomic<std::size_t>> ended)
      : socket_(io),
        timer_(io),
        port_(port),
        is_dripping_(is_dripping),
        drip_pause_(drip_pause),
        made_(std::move(made)),
        ended_(std::move(ended)) {}

  void connect() {
    boost::system::error_code ignored;  // a socket never opened or closed already
    socket_.close(ignored);
    timer_.cancel();
    // Handlers of the previous connection may still be queued after the close and cancel. They
    // carry the old number and return when it differs, so a late drip or read cannot act on the
    // new connection or count twice.
    ++generation_;
    socket_.async_connect({asio::ip::address_v4::loopback(), port_},
                          [self = shared_from_this(), generation = generation_](boost::system::error_code error) {
                            if (generation != self->generation_) return;
                            if (error) return self->connect_after_pause();
                            self->made_->fetch_add(1);
                            self->sent_ = 0;
                            self->watch_for_close(generation);
                            if (self->is_dripping_) self->drip(generation);
                          });
  }

 private:
  // Borrows the drip timer, which is idle here because dripping starts only after a successful
  // connect.
  void connect_after_pause() {
    timer_.expires_after(kConnectAgainPause);
    timer_.async_wait([self = shared_from_this()](boost::system::error_code error) {
      if (!error) self->connect();
    });
  }

  // A single read is enough: its completion, whether by data, end of stream or error, counts as
  // the end of the connection and starts the next.
  void watch_for_close(std::uint64_t generation) {
    socket_.async_read_some(asio::buffer(scratch_),
                            [self = shared_from_this(), generation](boost::system::error_code, std::size_t) {
                              if (generation != self->generation_) return;
                              // Closed or answered: either way the server is done with this one.
                              self->ended_->fetch_add(1);
                              self->connect();
                            });
  }

  void drip(std::uint64_t generation) {
    timer_.expires_after(drip_pause_);
    timer_.async_wait([self = shared_from_this(), generation](boost::system::error_code error) {
      if (error || generation != self->generation_) return;
      // The head is 45 bytes long, so at a 50 ms pause it takes at least 2.25 seconds to send;
      // from the 46th byte on, each one is an 'a'.
      const char byte = self->sent_ < kDrippedHead.size() ? kDrippedHead[self->sent_] : 'a';
      ++self->sent_;
      self->byte_ = byte;
      boost::system::error_code failed;  // a connection the server closed shows as its read's end
      asio::write(self->socket_, asio::buffer(&self->byte_, 1), failed);
      // After a failed write the dripping just stops, and the pending read brings the reconnect.
      if (!failed) self->drip(generation);
    });
  }

  tcp::socket socket_;
  asio::steady_timer timer_;
  std::uint16_t port_;
  bool is_dripping_;
  std::chrono::milliseconds drip_pause_;
  std::shared_ptr<std::atomic<std::size_t>> made_;
  std::shared_ptr<std::atomic<std::size_t>> ended_;
  std::uint64_t generation_ = 0;
  std::size_t sent_ = 0;
  char byte_ = 0;
  std::array<char, 4096> scratch_;
};

}  // namespace

struct HeadlessPeers::Loop {
  // Declared before the peers so that it outlives their list; handlers still pending are destroyed
  // with it and release the last references.
  asio::io_context io;
  std::vector<std::shared_ptr<Peer>> peers;
};

HeadlessPeers::HeadlessPeers(std::uint16_t port, std::size_t silent, std::size_t dripping,
                             std::chrono::milliseconds drip_pause)
    : connections_made_(std::make_shared<std::atomic<std::size_t>>(0)),
      connections_ended_(std::make_shared<std::atomic<std::size_t>>(0)),
      loop_(std::make_unique<Loop>()) {
  // The silent peers come first: with 2 silent and 3 dripping, indexes 2 to 4 drip.
  for (std::size_t i = 0; i < silent + dripping; ++i) {
    loop_->peers.push_back(
        std::make_shared<Peer>(loop_->io, port, i >= silent, drip_pause, connections_made_, connections_ended_));
    loop_->peers.back()->connect();
  }
  // Started after the first connects are queued, because run() returns at once when it has no
  // work.
  thread_ = std::jthread([loop = loop_.get()] { loop->io.run(); });
}

// The peers reconnect without end, so run() returns only once stopped. The join comes before the
// loop is destroyed, as the thread uses it through a plain pointer.
HeadlessPeers::~HeadlessPeers() {
  loop_->io.stop();
  thread_.join();
}

}  // namespace vantorix::test_support
