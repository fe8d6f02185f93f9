/*
 * Tests how one running instance owns a Unix socket in its folder and how later starts reach it.
 * The first claim returns a claim object that serves incoming argument lists; a later claim on the
 * same folder sends its arguments there and succeeds with a null claim. The remaining cases put a
 * dead socket, an ordinary file or malformed input in the way, using plain socket calls.
 * Deliveries are gathered in Received, because they may arrive after the sender's call has
 * returned.
 */
#include "platform/linux/unix_socket_instance.h"

#include "support/file_text.h"
#include "support/temporary_folder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

namespace vantorix::platform::linux {
namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// What the instance received, waited for with a deadline.
struct Received {
  // Called from the serve callback, possibly on another thread than the test's, so the list
  // changes only under the mutex.
  void add(Arguments arguments) {
    std::lock_guard lock(mutex);
    all.push_back(std::move(arguments));
    changed.notify_all();
  }
  // Checks the count before sleeping, so arguments that arrived earlier are not missed. Returns
  // false once 30 seconds pass with fewer than count entries, which turns a lost delivery into a
  // failure instead of a hang.
  bool wait_for(std::size_t count) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(30), [&] { return all.size() >= count; });
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Arguments> all;
};

TEST(UnixSocketInstance, ALaterClaimHandsItsArgumentsToTheFirst) {
  test_support::TemporaryFolder folder;
  auto first = UnixSocketInstance::claim(folder.path() / "data", {});
  ASSERT_TRUE(first.has_value()) << first.error().display();
  ASSERT_NE(first->claim, nullptr);
  Received received;
  first->claim->serve([&](Arguments arguments) { received.add(std::move(arguments)); });

  for (const Arguments& arguments :
       {Arguments{"vantorix://edit/abc", "--x"}, Arguments{}, Arguments{"bad\xff", "ok"}}) {
    // Three outcomes must be kept apart: an error, a value with a claim for the first instance,
    // and a value with a null claim once the arguments were handed over.
    auto later = UnixSocketInstance::claim(folder.path() / "data", arguments);
    ASSERT_TRUE(later.has_value()) << later.error().display();
    EXPECT_EQ(later->claim, nullptr) << "handed over";
  }
  ASSERT_TRUE(received.wait_for(3));
  // Each hand-over arrives as one entry, in the order sent. An empty argument list is delivered
  // too, and an invalid argument is dropped without taking its valid neighbour along.
  EXPECT_EQ(received.all, (std::vector<Arguments>{{"vantorix://edit/abc", "--x"}, {}, {"ok"}}))
      << "arguments that are not UTF-8 are no links and stay behind";
}

TEST(UnixSocketInstance, ADeadInstancesSocketIsReplacedAndAnythingElseIsLeftAlone) {
  test_support::TemporaryFolder folder;
  const fs::path socket_path = folder.path() / kInstanceSocketName;
  {
    // An instance that ended without removing its socket.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path.c_str());
    // bind creates the socket file, and closing the descriptor does not delete it. What stays is a
    // path on which nobody listens.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  {
    auto claimed = UnixSocketInstance::claim(folder.path(), {});
    ASSERT_TRUE(claimed.has_value()) << claimed.error().display();
    EXPECT_NE(claimed->claim, nullptr);
    // Exactly read and write for the owner; any further bit for group or others makes the
    // comparison fail.
    EXPECT_EQ(fs::status(socket_path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  }
  // The claim was destroyed at the end of the block above.
  EXPECT_FALSE(fs::exists(socket_path)) << "an instance that ends removes its socket";

  test_support::write_file_text(socket_path, "not a socket");
  // An ordinary file at the socket's path is not taken for a dead instance: the claim fails and
  // the content stays as it was.
  auto refused = UnixSocketInstance::claim(folder.path(), {});
  EXPECT_FALSE(refused.has_value());
  EXPECT_EQ(test_support::read_file_text(socket_path), "not a socket");
}

TEST(UnixSocketInstance, AMalformedHandOverIsRefusedAndTheInstanceGoesOn) {
  test_support::TemporaryFolder folder;
  auto first = UnixSocketInstance::claim(folder.path(), {});
  ASSERT_TRUE(first.has_value() && first->claim);
  Received received;
  first->claim->serve([&](Arguments arguments) { received.add(std::move(arguments)); });
  // Each line ends with a newline, so the instance gets a finished message: an object instead of
  // an array, an array of numbers instead of strings, and JSON that breaks off inside a string.
  for (const char* line : {"{\"not\":\"an array\"}\n", "[1,2]\n", "[\"unterminated\n"}) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (folder.path() / kInstanceSocketName).c_str());
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Without MSG_NOSIGNAL, sending to a peer that has already closed would raise SIGPIPE and end
    // the test program.
    ASSERT_GT(::send(fd, line, std::strlen(line), MSG_NOSIGNAL), 0);
    char answer[8] = {};
    // recv gives 0 when the peer closes and -1 on an error such as a reset. Either one means no
    // answer was sent.
    EXPECT_LE(::recv(fd, answer, sizeof answer, 0), 0) << "no ok for " << line;
    ::close(fd);
  }
  auto later = UnixSocketInstance::claim(folder.path(), {"after"});
  ASSERT_TRUE(later.has_value() && !later->claim);
  ASSERT_TRUE(received.wait_for(1));
  // Only the valid hand-over is listed, so none of the three malformed ones reached the callback.
  EXPECT_EQ(received.all, (std::vector<Arguments>{{"after"}}));
}

}  // namespace
}  // namespace vantorix::platform::linux
