/*
 * Replays a queue of scripted recognitions and errors, logging the input of each call. Successes
 * and failures share one queue, so answer_next() followed by fail_next() makes the first call
 * succeed and the second fail.
 */
#include "platform/fake/fake_image_recognizer.h"

#include <utility>

namespace vantorix::platform::fake {

common::Result<Recognition, RecognitionError> FakeImageRecognizer::recognize(std::span<const std::uint8_t> encoded) {
  auto state = state_.lock_ignoring_poison();
  // The bytes are copied because the span belongs to the caller and may not outlive the call.
  state->calls.emplace_back(encoded.begin(), encoded.end());
  if (state->answers.empty()) return Recognition{};
  auto answer = std::move(state->answers.front());
  state->answers.pop_front();
  return answer;
}

void FakeImageRecognizer::answer_next(Recognition recognition) {
  state_.lock_ignoring_poison()->answers.emplace_back(std::move(recognition));
}

void FakeImageRecognizer::fail_next(RecognitionError error) {
  state_.lock_ignoring_poison()->answers.emplace_back(std::move(error));
}

std::vector<std::string> FakeImageRecognizer::calls() const { return state_.lock_ignoring_poison()->calls; }

}  // namespace vantorix::platform::fake
