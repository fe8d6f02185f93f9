#include "platform/linux/unix_socket_instance.h"

#include "common/json/json.h"
#include "common/json/utf8.h"
#include "platform/thread_name.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vantorix::platform::linux {
namespace {

namespace fs = std::filesystem;
namespace json = common::json;

constexpr const char* kLockName = "instance.lock";
constexpr std::size_t kMaxHandOverBytes = 256 * 1024;
// How long either side waits for the other's line.
constexpr int kAnswerTimeoutSeconds = 5;
constexpr std::string_view kAccepted = "ok\n";

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

common::AppError system_error(const std::string& what) {
  return common::AppError::message(what + ": " + std::strerror(errno));
}

std::optional<sockaddr_un> address_of(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path) return std::nullopt;
  std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
  return address;
}

void set_timeouts(int fd) {
  const timeval timeout{kAnswerTimeoutSeconds, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Up to and without the first newline; none when the peer stops, is silent too long or sends too much.
std::optional<std::string> read_line(int fd) {
  std::string line;
  char buffer[4096];
  while (line.size() <= kMaxHandOverBytes) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return std::nullopt;
    line.append(buffer, static_cast<std::size_t>(got));
    if (auto end = line.find('\n'); end != std::string::npos) return line.substr(0, end);
  }
  return std::nullopt;
}

// Hands the arguments to the instance listening on the socket. False when nobody listens
// (a dead instance's socket); an error when one listens but does not take them.
common::Result<bool> hand_over(const sockaddr_un& address, const std::vector<std::string>& arguments) {
  Descriptor client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (client.get() < 0) return system_error("the instance socket cannot be made");
  if (::connect(client.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    if (errno == ECONNREFUSED) return false;
    return system_error("the running instance cannot be reached");
  }
  set_timeouts(client.get());
  json::Value texts = json::Value::array({});
  for (const auto& argument : arguments) {
    if (common::json::is_valid_utf8(argument)) texts.push_back(argument);
  }
  if (!write_all(client.get(), json::to_compact(texts) + "\n"))
    return system_error("the running instance did not listen");
  auto answer = read_line(client.get());
  if (!answer || *answer + "\n" != kAccepted) {
    return common::AppError::message("the running instance did not take the arguments");
  }
  return true;
}

// Whether the peer runs as this user: the socket's mode says so already, the kernel confirms it.
bool is_own_user(int connection) {
  ucred credentials{};
  socklen_t length = sizeof credentials;
  return getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0 && credentials.uid == getuid();
}

std::optional<std::vector<std::string>> arguments_of(std::string_view line) {
  auto parsed = json::parse(line);
  if (!parsed || !parsed->is_array()) return std::nullopt;
  std::vector<std::string> arguments;
  for (const auto& value : parsed->as_array()) {
    if (!value.is_string()) return std::nullopt;
    arguments.push_back(value.as_string());
  }
  return arguments;
}

}  // namespace

common::Result<InstanceOutcome> UnixSocketInstance::claim(const fs::path& folder,
                                                          const std::vector<std::string>& arguments) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return common::AppError::message("the instance folder cannot be made: " + error.message());
  const fs::path socket_path = folder / kInstanceSocketName;
  auto address = address_of(socket_path);
  if (!address) return common::AppError::message("the instance socket's path is too long");

  // Held while this launch decides, so that two launches at once cannot both claim.
  Descriptor lock(::open((folder / kLockName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (lock.get() < 0 || ::flock(lock.get(), LOCK_EX) != 0) return system_error("the instance lock cannot be taken");

  struct stat existing {};
  if (::lstat(socket_path.c_str(), &existing) == 0) {
    if (!S_ISSOCK(existing.st_mode) || existing.st_uid != getuid()) {
      return common::AppError::message("the instance socket's path holds something else; not touched");
    }
    auto handed = hand_over(*address, arguments);
    if (!handed) return handed.error();
    if (*handed) return InstanceOutcome{};
    // Nobody listens: an instance that ended without removing it.
    ::unlink(socket_path.c_str());
  }

  Descriptor listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (listener.get() < 0) return system_error("the instance socket cannot be made");
  // Made with no permission for anyone but this user from the first moment.
  const mode_t previous = ::umask(0177);
  const int bound = ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address);
  ::umask(previous);
  if (bound != 0) return system_error("the instance socket cannot be bound");
  if (::listen(listener.get(), 8) != 0) return system_error("the instance socket cannot listen");
  return InstanceOutcome{std::make_unique<UnixSocketInstance>(listener.release(), socket_path)};
}

UnixSocketInstance::UnixSocketInstance(int listener, fs::path socket_path)
    : listener_(listener), socket_path_(std::move(socket_path)) {}

UnixSocketInstance::~UnixSocketInstance() {
  // Wakes the accept loop: on Linux a shut-down listener makes accept() return.
  ::shutdown(listener_, SHUT_RDWR);
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
  ::unlink(socket_path_.c_str());
}

void UnixSocketInstance::serve(HandOverReceiver receiver) {
  thread_ = std::jthread([this, receiver = std::move(receiver)] {
    name_current_thread("vantorix-instance");
    accept_loop(receiver);
  });
}

void UnixSocketInstance::accept_loop(const HandOverReceiver& receiver) {
  while (true) {
    Descriptor connection(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
    if (connection.get() < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // shut down, or the socket is gone: no more hand-overs
    }
    set_timeouts(connection.get());
    if (!is_own_user(connection.get())) continue;
    auto line = read_line(connection.get());
    auto arguments = line ? arguments_of(*line) : std::nullopt;
    if (!arguments) {
      std::fprintf(stderr, "[instance] refused a malformed hand-over\n");
      continue;
    }
    (void)write_all(connection.get(), kAccepted);  // the launch ends either way
    receiver(std::move(*arguments));
  }
}

}  // namespace vantorix::platform::linux
