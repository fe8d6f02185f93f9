#pragma once

#include "common/result.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The recogniser of text and machine-readable codes in encoded pictures. It reports what it saw
// in its own frame: rectangles as fractions of the picture with the origin at the lower-left
// corner, not clamped (a rectangle may reach a little past an edge). Everything done with the
// observations afterwards (filtering, word ranges, conversion, joining) is its callers' business.
namespace vantorix::platform {

// Fractions of the picture's width and height; y grows upwards from the bottom edge.
struct RecognitionRect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  friend bool operator==(const RecognitionRect&, const RecognitionRect&) = default;
};

// A part of a reading whose place the recogniser knows: the characters [start, end) of the
// reading's text, counted in UTF-16 code units.
struct ReadingPiece {
  std::size_t start = 0;
  std::size_t end = 0;
  RecognitionRect box{};

  friend bool operator==(const ReadingPiece&, const ReadingPiece&) = default;
};

// The best candidate of one text observation.
struct TextReading {
  std::string text;      // UTF-8, exactly as read: not trimmed
  float confidence = 0;  // 0 to 1
  std::vector<ReadingPiece> pieces{};

  // The box of the characters [start, start + length) in UTF-16 code units: the union of the
  // pieces that share at least one character with that range; none when no piece does.
  std::optional<RecognitionRect> box_for_range(std::size_t start, std::size_t length) const;

  friend bool operator==(const TextReading&, const TextReading&) = default;
};

// One line of text as the recogniser found it.
struct TextObservation {
  std::optional<TextReading> top_candidate{};  // none: the recogniser has no reading for it
  RecognitionRect box{};

  friend bool operator==(const TextObservation&, const TextObservation&) = default;
};

// Code names start with this prefix (the QR code is "…QR", the Micro QR code "…MicroQR").
inline constexpr std::string_view kSymbologyNamePrefix = "VNBarcodeSymbology";

struct CodeObservation {
  std::optional<std::string> payload{};  // the content when it is text; none for binary content
  std::string symbology;
  RecognitionRect box{};

  friend bool operator==(const CodeObservation&, const CodeObservation&) = default;
};

// Both kinds of observation, each in the recogniser's order.
struct Recognition {
  std::vector<TextObservation> text{};
  std::vector<CodeObservation> codes{};

  friend bool operator==(const Recognition&, const Recognition&) = default;
};

// Pictures larger than this are refused before their pixels are decoded.
inline constexpr std::uint64_t kMaxRecognitionPixels = std::uint64_t{1} << 28;

enum class RecognitionFailure {
  // More than kMaxRecognitionPixels pixels.
  TooLarge,
  // Not a picture the recogniser decodes, damaged, or an engine failure.
  Failed,
};

struct RecognitionError {
  RecognitionFailure failure = RecognitionFailure::Failed;
  std::string description;  // the recogniser's own words, for the caller's sentence

  friend bool operator==(const RecognitionError&, const RecognitionError&) = default;
};

// Thread-safe: calls on different threads run at the same time, each with its own engine.
class ImageRecognizer {
 public:
  virtual ~ImageRecognizer() = default;

  // Decodes the bytes once (the format is told by their content) and reads text and codes in the
  // picture. Blocks for as long as recognition takes; never call it on the main thread.
  virtual common::Result<Recognition, RecognitionError> recognize(std::span<const std::uint8_t> encoded) = 0;
};

}  // namespace vantorix::platform
