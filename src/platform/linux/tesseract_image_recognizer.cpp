#include "platform/linux/tesseract_image_recognizer.h"

#include "platform/linux/leptonica_picture.h"
#include "platform/linux/zxing_code_reader.h"

#include <leptonica/allheaders.h>

#include <utility>

namespace vantorix::platform::linux {

TesseractImageRecognizer::TesseractImageRecognizer(std::size_t reading_workers) : text_reader_(reading_workers) {
  // Leptonica reports every picture it cannot read on the error stream as well as in its return
  // value; the return value is what the caller hears about.
  setMsgSeverity(L_SEVERITY_NONE);
}

common::Result<Recognition, RecognitionError> TesseractImageRecognizer::recognize(
    std::span<const std::uint8_t> encoded) {
  auto picture = decode_picture(encoded);
  if (!picture) return picture.error();
  auto lines = text_reader_.read(**picture);
  if (!lines) return lines.error();
  const std::vector<std::uint8_t> luminance = luminance_bytes(**picture);
  Recognition recognition;
  recognition.text = std::move(*lines);
  recognition.codes = read_codes(luminance, pixGetWidth(picture->get()), pixGetHeight(picture->get()));
  return recognition;
}

}  // namespace vantorix::platform::linux
