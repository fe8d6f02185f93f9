#pragma once

#include "platform/single_instance.h"

#include <filesystem>
#include <thread>

namespace vantorix::platform::linux {

// One instance per folder, through a Unix socket in it (mode 0600, under a lock file so that
// two launches at once cannot both claim it). A launch that finds a live instance sends it its
// arguments (one JSON array of texts and a newline), waits for "ok" and is done; one that finds a
// dead instance's socket replaces it. A socket of another user, or anything else at that path,
// is never touched: the claim fails.
// Thread rule: see InstanceClaim.
class UnixSocketInstance final : public InstanceClaim {
 public:
  // Fails when the folder cannot be used, the path is no socket of this user, or a live instance
  // did not take the arguments.
  static common::Result<InstanceOutcome> claim(const std::filesystem::path& folder,
                                               const std::vector<std::string>& arguments);
  UnixSocketInstance(const UnixSocketInstance&) = delete;
  UnixSocketInstance& operator=(const UnixSocketInstance&) = delete;
  // Stops taking hand-overs and removes the socket.
  ~UnixSocketInstance() override;

  void serve(HandOverReceiver receiver) override;

  // Use claim(); public for std::make_unique only.
  UnixSocketInstance(int listener, std::filesystem::path socket_path);

 private:
  void accept_loop(const HandOverReceiver& receiver);

  int listener_;
  std::filesystem::path socket_path_;
  std::jthread thread_;
};

// The socket's file name in the folder.
inline constexpr const char* kInstanceSocketName = "instance.socket";

}  // namespace vantorix::platform::linux
