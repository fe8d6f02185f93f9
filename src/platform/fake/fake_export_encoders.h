#pragma once

#include "common/guarded.h"
#include "platform/export_encoder.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// What the fake's files were given, in the order given.
struct FakeEncodedFile {
  ExportEncoderSettings settings;
  std::vector<std::uint8_t> frame_marks;  // the first byte of each frame
  std::vector<bool> key_frames;
  std::vector<std::uint8_t> last_frame;
  std::size_t audio_samples = 0;  // interleaved values
  bool is_finished = false;
};

// ExportEncoders writing a small text file ("frames N") on finish, recording every call.
// Thread-safe.
class FakeExportEncoders final : public ExportEncoders {
 public:
  common::Result<std::unique_ptr<ExportEncoder>> open(const ExportEncoderSettings& settings,
                                                      const std::filesystem::path& file) override;

  // The next frame given to any file fails with this sentence.
  void fail_next_frame(std::string sentence);
  std::vector<FakeEncodedFile> files() const;

 private:
  struct State {
    std::vector<FakeEncodedFile> files;
    std::optional<std::string> frame_failure;
  };
  class File;
  std::shared_ptr<common::Guarded<State>> state_ = std::make_shared<common::Guarded<State>>();
};

}  // namespace vantorix::platform::fake
