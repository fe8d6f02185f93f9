#pragma once

#include "platform/linux/minisign.h"
#include "platform/updater.h"

#include <memory>

namespace vantorix::platform::linux {

// Self-update over HTTPS: the manifest and archive through libcurl, the archive checked with
// the minisign key before its bytes are handed on, and an install that writes the archive's
// executable beside the running one and renames it over it, so a crash leaves the old file or
// the new one. Nothing else on disk is replaced, and nothing is run.
// Thread-safe.
class CurlUpdater final : public Updater {
 public:
  // Fails with a sentence when the public key is not a minisign key.
  static common::Result<std::unique_ptr<Updater>> create(const UpdaterSettings& settings);
  CurlUpdater(UpdaterSettings settings, MinisignPublicKey key) : settings_(std::move(settings)), key_(key) {}

  common::Result<std::optional<ReleaseUpdate>> check() override;
  common::Result<std::vector<std::byte>> download(const ReleaseUpdate& update, const ChunkCallback& on_chunk) override;
  common::Result<void> install(const ReleaseUpdate& update, std::span<const std::byte> verified_archive) override;

 private:
  const UpdaterSettings settings_;
  const MinisignPublicKey key_;
};

}  // namespace vantorix::platform::linux
