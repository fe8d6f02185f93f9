#pragma once

#include "common/guarded.h"
#include "platform/image_recognition.h"

#include <memory>

namespace vantorix::screenshots {

// Kept in the state registry: the recogniser that reads text and codes for the commands and the
// text capture. Its engines stay loaded between calls.
// Thread-safe: the recogniser is.
struct TextRecognition {
  using synchronisation = common::SynchronisesItself;

  std::shared_ptr<platform::ImageRecognizer> recognizer;
};

}  // namespace vantorix::screenshots
