#pragma once

#include "common/result.h"
#include "platform/image_recognition.h"
#include "settings/text_recognition_result.h"

#include <cstddef>
#include <string_view>

namespace vantorix::screenshots {

inline constexpr std::string_view kImageIsEmpty = "The image is empty";
inline constexpr std::string_view kImageTooLarge = "The image is too large to read text in";
inline constexpr std::string_view kRecognitionFailedPrefix = "Text recognition failed: ";

// Encoded pictures up to this size are read; larger ones get kImageTooLarge.
inline constexpr std::size_t kMaxRecognitionBytes = std::size_t{64} << 20;

// A line of more words than this gets no word boxes at all.
inline constexpr std::size_t kMaxWordsWithBoxes = 64;

// The text and codes in an encoded picture (PNG, JPEG or any format the recogniser decodes):
// the lines that are not blank, in the recogniser's order, with their words' ranges and boxes;
// the codes with a text payload, the first of each payload only, their names without the
// platform's prefix; the lines' texts joined with line feeds; and the size from the PNG header
// when the bytes are a readable PNG. Fails with "The image is empty", "The image is too large to
// read text in" (over 64 MiB, or a picture of more than 2^28 pixels) or "Text recognition failed:
// {}". Blocks: call it on the pool for blocking work or a thread of its own.
common::Result<settings::TextRecognitionResult> run_vision_ocr(platform::ImageRecognizer& recognizer,
                                                               std::string_view bytes);

}  // namespace vantorix::screenshots
