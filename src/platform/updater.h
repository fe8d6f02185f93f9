#pragma once

#include "common/json/value.h"
#include "common/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantorix::platform {

// A newer release that the manifest offers for this platform.
struct ReleaseUpdate {
  std::string version;
  std::optional<std::string> notes;
  common::json::Value manifest;  // the manifest's whole object, as the server sent it
  std::string archive_url;
  std::string signature;  // the archive's signature file, base64 like the public key
};

// Self-update from a signed release manifest.
// Thread-safe: the calls are independent; each may block for as long as its requests take (each
// request gives up after the time-out it was built with).
class Updater {
 public:
  // Bytes of the archive arrived: how many, and the whole length when the server told it.
  using ChunkCallback = std::function<void(std::size_t chunk_bytes, std::optional<std::uint64_t> total_bytes)>;

  virtual ~Updater() = default;

  // The release the manifest offers when it is newer than the running version, none when it
  // is not. Fails with a sentence when the manifest cannot be fetched or read.
  virtual common::Result<std::optional<ReleaseUpdate>> check() = 0;

  // The archive's bytes, verified against the built-in public key before anything is kept, with a
  // signed trusted comment that names the update's version (else "The signature is for another
  // version": the manifest's version itself is not signed). An unsuccessful HTTP answer fails
  // with "Download request failed with status: {}".
  virtual common::Result<std::vector<std::byte>> download(const ReleaseUpdate& update, const ChunkCallback& on_chunk) = 0;

  // Replaces the installed application with the release in the verified bytes; a failure
  // leaves the installed one whole.
  virtual common::Result<void> install(const ReleaseUpdate& update, std::span<const std::byte> verified_archive) = 0;
};

// What an updater is built from.
struct UpdaterSettings {
  std::string manifest_url;
  std::string public_key;  // the minisign public-key file as one base64 line
  std::string current_version;
  // A request that gets no answer, or whose transfer stalls, for this long gives up.
  std::chrono::seconds request_timeout{30};
  // The running executable, resolved at start: the file an install replaces.
  std::filesystem::path executable;
};

// Builds the updater of a run; fails with a sentence when the settings cannot be used.
using UpdaterFactory = std::function<common::Result<std::unique_ptr<Updater>>(const UpdaterSettings& settings)>;

}  // namespace vantorix::platform
