#pragma once

#include "common/guarded.h"
#include "platform/media_files.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// Media files whose facts a test states. probe() answers what was set for a path and fails for
// any other; remux() copies the source's bytes to the destination (through a rename, as the real
// copy replaces it whole) and gives the copy the source's facts, unfragmented and as long as the
// kept stretches when some are given; copy() copies the bytes and convert() writes "converted:"
// followed by them, each giving the target the source's facts. Records every call; the next remux
// or copy (or conversion) can be made to fail.
// Thread-safe.
class FakeMediaFiles final : public MediaFiles {
 public:
  struct Remux {
    std::filesystem::path source;
    std::filesystem::path destination;
    std::vector<MediaRange> kept;

    friend bool operator==(const Remux&, const Remux&) = default;
  };

  common::Result<MediaFacts> probe(const std::filesystem::path& file) override;
  common::Result<void> remux(const std::filesystem::path& source, const std::filesystem::path& destination,
                             std::span<const MediaRange> kept, std::stop_token stop) override;
  common::Result<void> copy(const std::filesystem::path& source, const std::filesystem::path& target,
                            std::stop_token stop, const CopyProgressCallback& progress) override;
  common::Result<void> convert(const std::filesystem::path& source, const std::filesystem::path& target,
                               VideoContainer container, std::stop_token stop,
                               const CopyProgressCallback& progress) override;

  // Script: what probe() answers for `file` from now on.
  void set_facts(const std::filesystem::path& file, MediaFacts facts);
  // Script: the next remux writes nothing and fails with this description.
  void fail_next_remux(std::string description);
  // Script: the next copy or conversion writes nothing and fails with this description.
  void fail_next_copy(std::string description);
  // Observe: "copy <source>" or "convert <source>", in order, failed ones included.
  std::vector<std::string> copies() const;
  // Observe: every remux asked for, in order, failed ones included.
  std::vector<Remux> remuxes() const;

 private:
  struct State {
    std::map<std::filesystem::path, MediaFacts> facts;
    std::optional<std::string> next_remux_failure;
    std::optional<std::string> next_copy_failure;
    std::vector<Remux> remuxes;
    std::vector<std::string> copies;
  };
  common::Result<void> write_copy(std::string_view operation, std::string_view prefix,
                                  const std::filesystem::path& source, const std::filesystem::path& target,
                                  std::stop_token stop, const CopyProgressCallback& progress);

  mutable common::Guarded<State> state_;  // mutable: the observers lock it too
};

}  // namespace vantorix::platform::fake
