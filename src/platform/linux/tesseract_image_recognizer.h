#pragma once

#include "platform/image_recognition.h"
#include "platform/linux/tesseract_text_reader.h"

namespace vantorix::platform::linux {

// Text through Tesseract and codes through ZXing-C++, both on one decode of the picture by
// Leptonica. Thread-safe: concurrent calls each borrow an engine of their own.
class TesseractImageRecognizer final : public ImageRecognizer {
 public:
  TesseractImageRecognizer();

  common::Result<Recognition, RecognitionError> recognize(std::span<const std::uint8_t> encoded) override;

 private:
  TesseractTextReader text_reader_;
};

}  // namespace vantorix::platform::linux
