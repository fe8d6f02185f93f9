#pragma once

#include "platform/image_recognition.h"
#include "platform/linux/tesseract_text_reader.h"

#include <cstddef>

namespace vantorix::platform::linux {

// Text through Tesseract and codes through ZXing-C++, both on one decode of the picture by
// Leptonica. Thread-safe: concurrent calls each borrow engines of their own.
class TesseractImageRecognizer final : public ImageRecognizer {
 public:
  // `reading_workers`: how many engines read the lines of one picture at once.
  explicit TesseractImageRecognizer(std::size_t reading_workers = default_reading_workers());

  common::Result<Recognition, RecognitionError> recognize(std::span<const std::uint8_t> encoded) override;

 private:
  TesseractTextReader text_reader_;
};

}  // namespace vantorix::platform::linux
