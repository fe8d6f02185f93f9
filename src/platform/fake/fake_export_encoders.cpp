/*
 * Records what is given to export encoders instead of encoding it. Opening a file adds an entry to
 * a shared list, and the encoder handed out writes to that entry by its index. The state is held
 * by shared pointer, so an encoder can still record after the object that opened it is gone.
 */
#include "platform/fake/fake_export_encoders.h"

#include <fstream>
#include <utility>

namespace vantorix::platform::fake {

// Reaches its entry by index rather than by reference, because opening another file may reallocate
// the list. Entries are only ever appended, so the index stays right.
class FakeExportEncoders::File final : public ExportEncoder {
 public:
  File(std::shared_ptr<common::Guarded<State>> state, std::size_t index, std::filesystem::path path)
      : state_(std::move(state)), index_(index), path_(std::move(path)) {}

  common::Result<void> add_frame(std::span<const std::uint8_t> rgba, bool is_key_frame) override {
    auto state = state_->lock_ignoring_poison();
    if (state->frame_failure) {
      auto sentence = std::move(*state->frame_failure);
      // Cleared so that only one frame fails; that frame leaves no trace in the record.
      state->frame_failure.reset();
      return common::AppError::message(std::move(sentence));
    }
    auto& file = state->files[index_];
    // An empty frame is marked 0, which keeps one mark for each accepted frame.
    file.frame_marks.push_back(rgba.empty() ? 0 : rgba[0]);
    file.key_frames.push_back(is_key_frame);
    file.last_frame.assign(rgba.begin(), rgba.end());
    return {};
  }

  common::Result<void> add_audio(std::span<const float> interleaved) override {
    state_->lock_ignoring_poison()->files[index_].audio_samples += interleaved.size();
    return {};
  }

  common::Result<void> finish() override {
    // The count is taken under the lock and the file written after releasing it.
    std::size_t frames = 0;
    {
      auto state = state_->lock_ignoring_poison();
      state->files[index_].is_finished = true;
      frames = state->files[index_].frame_marks.size();
    }
    std::ofstream(path_, std::ios::binary) << "frames " << frames;
    return {};
  }

 private:
  std::shared_ptr<common::Guarded<State>> state_;
  std::size_t index_;
  std::filesystem::path path_;
};

common::Result<std::unique_ptr<ExportEncoder>> FakeExportEncoders::open(const ExportEncoderSettings& settings,
                                                                        const std::filesystem::path& file) {
  // Creates the file, or empties an existing one, before finish() writes its text.
  std::ofstream(file, std::ios::binary).flush();
  auto state = state_->lock_ignoring_poison();
  state->files.push_back({settings, {}, {}, {}, 0, false});
  // Still under the lock that covered the append, so the last index is this file's own.
  return std::unique_ptr<ExportEncoder>(std::make_unique<File>(state_, state->files.size() - 1, file));
}

void FakeExportEncoders::fail_next_frame(std::string sentence) {
  state_->lock_ignoring_poison()->frame_failure = std::move(sentence);
}

std::vector<FakeEncodedFile> FakeExportEncoders::files() const { return state_->lock_ignoring_poison()->files; }

}  // namespace vantorix::platform::fake
