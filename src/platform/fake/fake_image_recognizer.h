#pragma once

#include "common/guarded.h"
#include "platform/image_recognition.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace vantorix::platform::fake {

// A recogniser that answers what the test queued, in order, whatever the bytes; with nothing
// queued it sees nothing (no text, no codes). Records the bytes of every call.
// Thread-safe.
class FakeImageRecognizer final : public ImageRecognizer {
 public:
  common::Result<Recognition, RecognitionError> recognize(std::span<const std::uint8_t> encoded) override;

  // Script: the next call that finds the queue at this entry answers it.
  void answer_next(Recognition recognition);
  void fail_next(RecognitionError error);
  // Observe: the bytes of every call, in order.
  std::vector<std::string> calls() const;

 private:
  struct State {
    std::deque<common::Result<Recognition, RecognitionError>> answers;
    std::vector<std::string> calls;
  };
  // mutable: the observer locks it too.
  mutable common::Guarded<State> state_;
};

}  // namespace vantorix::platform::fake
