#pragma once

#include "common/json/json.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::settings {

namespace json = common::json;

// Where a recognised item lies in the image.
struct TextBox {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;

  friend bool operator==(const TextBox&, const TextBox&) = default;
};

constexpr auto json_record(json::Tag<TextBox>) {
  return json::record<TextBox>("TextBox", json::required("x", &TextBox::x), json::required("y", &TextBox::y),
                               json::required("width", &TextBox::width), json::required("height", &TextBox::height));
}

// Where one word of a line lies: the characters [start, end) of the line's text, counted in
// UTF-16 code units.
struct TextWord {
  std::size_t start = 0;
  std::size_t end = 0;
  TextBox box;

  friend bool operator==(const TextWord&, const TextWord&) = default;
};

struct TextLine {
  std::string text;
  // As the recogniser gives it; a value that is not finite is written as null.
  float confidence = 0;
  TextBox box;
  // In text order. Kept for callers in this process only: the written form leaves them out.
  std::vector<TextWord> words{};

  friend bool operator==(const TextLine&, const TextLine&) = default;
};

constexpr auto json_record(json::Tag<TextLine>) {
  return json::record<TextLine>("TextLine", json::required("text", &TextLine::text),
                                json::required("confidence", &TextLine::confidence),
                                json::required("box", &TextLine::box));
}

struct Barcode {
  // The decoded content.
  std::string payload;
  // The code type.
  std::string symbology;
  TextBox box;

  friend bool operator==(const Barcode&, const Barcode&) = default;
};

constexpr auto json_record(json::Tag<Barcode>) {
  return json::record<Barcode>("Barcode", json::required("payload", &Barcode::payload),
                               json::required("symbology", &Barcode::symbology), json::required("box", &Barcode::box));
}

// What text and barcode recognition found in an image (written compact).
struct TextRecognitionResult {
  std::string text;
  // In reading order.
  std::vector<TextLine> lines;
  std::vector<Barcode> barcodes;
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;

  friend bool operator==(const TextRecognitionResult&, const TextRecognitionResult&) = default;
};

constexpr auto json_record(json::Tag<TextRecognitionResult>) {
  using R = TextRecognitionResult;
  return json::record<R>("TextRecognitionResult", json::required("text", &R::text), json::required("lines", &R::lines),
                         json::required("barcodes", &R::barcodes), json::optional("width", &R::width),
                         json::optional("height", &R::height));
}

// The last text capture as the text toast asks for it.
struct TextCaptureResult {
  std::optional<TextRecognitionResult> result;
  // What went to the clipboard: "text" (the whole text) or "barcode" (the first code's payload).
  std::optional<std::string> copied;
  std::optional<std::string> error;

  friend bool operator==(const TextCaptureResult&, const TextCaptureResult&) = default;
};

constexpr auto json_record(json::Tag<TextCaptureResult>) {
  return json::record<TextCaptureResult>("TextCaptureResult", json::optional("result", &TextCaptureResult::result),
                                         json::optional("copied", &TextCaptureResult::copied),
                                         json::optional("error", &TextCaptureResult::error));
}

}  // namespace vantorix::settings
