#pragma once

#include "common/guarded.h"
#include "platform/clipboard.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// A clipboard that keeps what it was given; the next write can be made to fail.
// Thread-safe.
class FakeClipboard final : public Clipboard {
 public:
  common::Result<void> copy_files(std::span<const std::filesystem::path> files) override;
  common::Result<void> copy_text(std::string_view text) override;
  common::Result<void> copy_image(const Image& image) override;

  void fail_next(std::string reason);
  // Every successful write of files, in order.
  std::vector<std::vector<std::filesystem::path>> writes() const;
  // Every successful write of a text, in order.
  std::vector<std::string> texts() const;
  // Every successful write of an image, in order.
  std::vector<Image> images() const;

 private:
  struct State {
    std::optional<std::string> next_failure;
    std::vector<std::vector<std::filesystem::path>> writes;
    std::vector<std::string> texts;
    std::vector<Image> images;
  };
  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
