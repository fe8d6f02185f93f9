/*
 * Starts a PulseAudio process with a fixed set of modules and holds the caller until its Unix
 * socket accepts a connection. Readiness is found by connecting and closing again, with a new
 * socket for each try.
 */
#include "support/pulse_server.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace vantorix::test_support {

namespace {

bool accepts_connections(const std::filesystem::path& socket_path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Copying one byte less than the field holds keeps the last zero of the cleared address as
  // terminator.
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  // A socket file can exist before anyone listens on it, so only a connection shows that the
  // server is ready.
  const bool is_open = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return is_open;
}

}  // namespace

std::string PulseServer::start(const std::string& executable) {
  // -n skips the default startup script, so only the modules named here are loaded. Without
  // daemonizing the server stays the child that process_ started, and an idle time of -1 keeps it
  // running between clients.
  const bool started = process_.start({executable, "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                                       "--disable-shm=yes", "--log-level=error", "-F", "/dev/null",
                                       "--load=module-native-protocol-unix socket=" + socket().string() +
                                           " auth-anonymous=1",
                                       "--load=module-null-sink sink_name=speakers",
                                       "--load=module-sine-source source_name=tone frequency=440",
                                       "--load=module-sine-source source_name=music frequency=880"});
  if (!started) return "pulseaudio could not be started";
  // The server gives no sign when it is ready: ask its socket until it answers.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!accepts_connections(socket())) {
    if (std::chrono::steady_clock::now() > deadline) return "pulseaudio did not open its socket";
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return {};
}

}  // namespace vantorix::test_support
