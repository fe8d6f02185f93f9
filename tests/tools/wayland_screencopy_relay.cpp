// A Wayland pass-through for the desktop portal's wlroots backend on a compositor that renders in
// software. That backend waits, for every screencopy frame, for a `linux_dmabuf` event that wlroots
// only sends with a renderer able to export DMA-BUFs, and without it answers every screen-cast
// Start with an error. This relay sits between the backend and the compositor, passes every byte
// and file descriptor through unchanged, and adds a `linux_dmabuf` event (the shared-memory
// buffer's format and size) after each screencopy `buffer` event. The backend cannot allocate a
// DMA-BUF on a machine without a render node, so it offers shared memory to PipeWire, and the
// frames are still the compositor's own.
//   wayland_screencopy_relay LISTEN_SOCKET_PATH UPSTREAM_SOCKET_PATH
// Prints "ready" on its standard output once it listens; ends on SIGTERM.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kDisplayObject = 1;
constexpr std::uint16_t kDisplayGetRegistry = 1;
constexpr std::uint16_t kDisplayDeleteIdEvent = 1;
constexpr std::uint16_t kRegistryBind = 0;
constexpr std::uint16_t kManagerCaptureOutput = 0;
constexpr std::uint16_t kManagerCaptureOutputRegion = 1;
constexpr std::uint16_t kFrameBufferEvent = 0;
constexpr std::uint16_t kFrameLinuxDmabufEvent = 5;
constexpr std::uint32_t kFirstVersionWithDmabufEvent = 3;
constexpr std::size_t kHeaderBytes = 8;
// libwayland never passes more descriptors than this with one message.
constexpr std::size_t kMostDescriptors = 28;

// wl_shm's two formats with codes of their own; every other code is already the DRM fourcc.
std::uint32_t drm_fourcc(std::uint32_t shm_format) {
  const auto code = [](char a, char b, char c, char d) {
    return static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b) << 8 | static_cast<std::uint32_t>(c) << 16 |
           static_cast<std::uint32_t>(d) << 24;
  };
  if (shm_format == 0) return code('A', 'R', '2', '4');
  if (shm_format == 1) return code('X', 'R', '2', '4');
  return shm_format;
}

std::uint32_t word(const std::uint8_t* bytes) {
  std::uint32_t value;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

void put_word(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  const auto* raw = reinterpret_cast<const std::uint8_t*>(&value);
  bytes.insert(bytes.end(), raw, raw + sizeof value);
}

// Bytes and descriptors of one direction of a connection, waiting to be cut into whole messages.
struct Direction {
  int from = -1;
  int to = -1;
  std::vector<std::uint8_t> pending;
  std::vector<int> descriptors;
};

// One client's connection and the objects of it that the relay must recognise.
class Connection {
 public:
  Connection(int client, int server) {
    upwards_.from = client;
    upwards_.to = server;
    downwards_.from = server;
    downwards_.to = client;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    for (int fd : upwards_.descriptors) close(fd);
    for (int fd : downwards_.descriptors) close(fd);
    close(upwards_.from);
    close(upwards_.to);
  }

  int client() const { return upwards_.from; }
  int server() const { return upwards_.to; }

  // Reads what arrived on `fd` and passes its whole messages on; false when the connection ended.
  bool relay_from(int fd) {
    Direction& direction = fd == upwards_.from ? upwards_ : downwards_;
    if (!receive(direction)) return false;
    std::vector<std::uint8_t> out;
    std::size_t offset = 0;
    while (direction.pending.size() - offset >= kHeaderBytes) {
      const std::uint8_t* message = direction.pending.data() + offset;
      const std::uint32_t object = word(message);
      const std::uint32_t size_and_opcode = word(message + 4);
      const std::size_t size = size_and_opcode >> 16;
      const auto opcode = static_cast<std::uint16_t>(size_and_opcode & 0xFFFF);
      if (size < kHeaderBytes) return false;
      if (direction.pending.size() - offset < size) break;
      out.insert(out.end(), message, message + size);
      if (&direction == &upwards_) {
        note_request(object, opcode, message + kHeaderBytes, size - kHeaderBytes);
      } else {
        note_event(object, opcode, message + kHeaderBytes, size - kHeaderBytes, out);
      }
      offset += size;
    }
    direction.pending.erase(direction.pending.begin(), direction.pending.begin() + static_cast<long>(offset));
    if (out.empty() && direction.descriptors.empty()) return true;
    return send(direction, out);
  }

 private:
  bool receive(Direction& direction) {
    std::uint8_t buffer[65536];
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostDescriptors)];
    iovec vector{buffer, sizeof buffer};
    msghdr header{};
    header.msg_iov = &vector;
    header.msg_iovlen = 1;
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    ssize_t count;
    do {
      count = recvmsg(direction.from, &header, MSG_CMSG_CLOEXEC);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) return false;
    for (cmsghdr* part = CMSG_FIRSTHDR(&header); part != nullptr; part = CMSG_NXTHDR(&header, part)) {
      if (part->cmsg_level != SOL_SOCKET || part->cmsg_type != SCM_RIGHTS) continue;
      const std::size_t fds = (part->cmsg_len - CMSG_LEN(0)) / sizeof(int);
      const auto* data = reinterpret_cast<const int*>(CMSG_DATA(part));
      direction.descriptors.insert(direction.descriptors.end(), data, data + fds);
    }
    direction.pending.insert(direction.pending.end(), buffer, buffer + count);
    return true;
  }

  // The descriptors go with the first bytes sent after they arrived: libwayland queues them until
  // the message that uses them is read, so early is fine and late is not.
  static bool send(Direction& direction, const std::vector<std::uint8_t>& bytes) {
    std::size_t sent = 0;
    std::uint8_t no_bytes = 0;
    do {
      const bool carries_descriptors = !direction.descriptors.empty();
      const std::size_t fds = std::min(direction.descriptors.size(), kMostDescriptors);
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int) * kMostDescriptors)]{};
      iovec vector{};
      if (bytes.empty()) {
        vector = {&no_bytes, 0};
      } else {
        vector = {const_cast<std::uint8_t*>(bytes.data() + sent), bytes.size() - sent};
      }
      msghdr header{};
      header.msg_iov = &vector;
      header.msg_iovlen = 1;
      if (carries_descriptors) {
        header.msg_control = control;
        header.msg_controllen = CMSG_SPACE(sizeof(int) * fds);
        cmsghdr* part = CMSG_FIRSTHDR(&header);
        part->cmsg_level = SOL_SOCKET;
        part->cmsg_type = SCM_RIGHTS;
        part->cmsg_len = CMSG_LEN(sizeof(int) * fds);
        std::memcpy(CMSG_DATA(part), direction.descriptors.data(), sizeof(int) * fds);
      }
      ssize_t count;
      do {
        count = sendmsg(direction.to, &header, MSG_NOSIGNAL);
      } while (count < 0 && errno == EINTR);
      if (count < 0) return false;
      if (carries_descriptors) {
        for (std::size_t i = 0; i < fds; ++i) close(direction.descriptors[i]);
        direction.descriptors.erase(direction.descriptors.begin(),
                                    direction.descriptors.begin() + static_cast<long>(fds));
      }
      sent += static_cast<std::size_t>(count);
    } while (sent < bytes.size() || !direction.descriptors.empty());
    return true;
  }

  void note_request(std::uint32_t object, std::uint16_t opcode, const std::uint8_t* args, std::size_t length) {
    if (object == kDisplayObject && opcode == kDisplayGetRegistry && length >= 4) {
      registries_.insert(word(args));
    } else if (registries_.contains(object) && opcode == kRegistryBind && length >= 8) {
      // name, interface (length with its NUL, then the text padded to 4 bytes), version, new id
      const std::uint32_t text_length = word(args + 4);
      const std::size_t padded = (static_cast<std::size_t>(text_length) + 3) & ~std::size_t{3};
      if (length < 8 + padded + 8 || text_length == 0) return;
      const std::string interface(reinterpret_cast<const char*>(args + 8), text_length - 1);
      if (interface == "zwlr_screencopy_manager_v1") {
        managers_[word(args + 8 + padded + 4)] = word(args + 8 + padded);
      }
    } else if (auto manager = managers_.find(object);
               manager != managers_.end() &&
               (opcode == kManagerCaptureOutput || opcode == kManagerCaptureOutputRegion) && length >= 4) {
      frames_[word(args)] = manager->second;
    }
  }

  void note_event(std::uint32_t object, std::uint16_t opcode, const std::uint8_t* args, std::size_t length,
                  std::vector<std::uint8_t>& out) {
    if (object == kDisplayObject && opcode == kDisplayDeleteIdEvent && length >= 4) {
      const std::uint32_t id = word(args);
      registries_.erase(id);
      managers_.erase(id);
      frames_.erase(id);
      return;
    }
    const auto frame = frames_.find(object);
    if (frame == frames_.end() || opcode != kFrameBufferEvent || length < 16) return;
    if (frame->second < kFirstVersionWithDmabufEvent) return;
    // buffer(format, width, height, stride) → linux_dmabuf(format, width, height)
    put_word(out, object);
    put_word(out, static_cast<std::uint32_t>((kHeaderBytes + 12) << 16 | kFrameLinuxDmabufEvent));
    put_word(out, drm_fourcc(word(args)));
    put_word(out, word(args + 4));
    put_word(out, word(args + 8));
  }

  Direction upwards_;
  Direction downwards_;
  std::set<std::uint32_t> registries_;
  std::map<std::uint32_t, std::uint32_t> managers_;  // id → bound version
  std::map<std::uint32_t, std::uint32_t> frames_;    // id → its manager's version
};

// A stream socket and the address of `path`; the socket is -1 when either cannot be had.
int stream_socket(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

int listen_on(const std::string& path) {
  sockaddr_un address;
  const int fd = stream_socket(path, address);
  if (fd < 0) return -1;
  unlink(path.c_str());
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

int connect_to(const std::string& path) {
  sockaddr_un address;
  const int fd = stream_socket(path, address);
  if (fd < 0) return -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: wayland_screencopy_relay LISTEN_SOCKET_PATH UPSTREAM_SOCKET_PATH\n");
    return 2;
  }
  const std::string listen_path = argv[1];
  const std::string upstream_path = argv[2];
  const int listener = listen_on(listen_path);
  if (listener < 0) {
    std::fprintf(stderr, "wayland_screencopy_relay: cannot listen on %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);

  std::vector<std::unique_ptr<Connection>> connections;
  for (;;) {
    std::vector<pollfd> watched{{listener, POLLIN, 0}};
    for (const auto& connection : connections) {
      watched.push_back({connection->client(), POLLIN, 0});
      watched.push_back({connection->server(), POLLIN, 0});
    }
    if (poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (watched[0].revents & POLLIN) {
      const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (client >= 0) {
        const int server = connect_to(upstream_path);
        if (server < 0) {
          std::fprintf(stderr, "wayland_screencopy_relay: cannot reach %s: %s\n", argv[2], std::strerror(errno));
          close(client);
        } else {
          connections.push_back(std::make_unique<Connection>(client, server));
        }
      }
    }
    std::set<Connection*> ended;
    for (std::size_t i = 1; i < watched.size(); ++i) {
      if (watched[i].revents == 0) continue;
      Connection* connection = connections[(i - 1) / 2].get();
      if (ended.contains(connection)) continue;
      if (!(watched[i].revents & POLLIN) || !connection->relay_from(watched[i].fd)) ended.insert(connection);
    }
    std::erase_if(connections, [&](const auto& connection) { return ended.contains(connection.get()); });
  }
  close(listener);
  unlink(listen_path.c_str());
  return 0;
}
