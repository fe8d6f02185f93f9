/*
 * Runs ZXing over a grey picture and turns each valid result into an observation: a prefixed
 * symbology name, a box in fractions of the picture, and a payload when the content is text. The
 * helpers hold no state, so the order of the codes is ZXing's own.
 */
#include "platform/linux/zxing_code_reader.h"

// Must precede the ZXing headers: it makes text() return a UTF-8 std::string, which the payload
// takes.
#define ZX_USE_UTF8 1
#include <ZXing/BarcodeFormat.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace vantorix::platform::linux {
namespace {

// How codes of each format are named here.
std::string_view format_name(ZXing::BarcodeFormat format) {
  using F = ZXing::BarcodeFormat;
  switch (format) {
    case F::Aztec:
      return "Aztec";
    case F::Codabar:
      return "Codabar";
    case F::Code39:
      return "Code39";
    case F::Code93:
      return "Code93";
    case F::Code128:
      return "Code128";
    case F::DataBar:
      return "GS1DataBar";
    case F::DataBarExpanded:
      return "GS1DataBarExpanded";
    case F::DataMatrix:
      return "DataMatrix";
    case F::EAN8:
      return "EAN8";
    case F::EAN13:
      return "EAN13";
    case F::ITF:
      return "I2of5";
    case F::MaxiCode:
      return "MaxiCode";
    case F::PDF417:
      return "PDF417";
    case F::QRCode:
      return "QR";
    case F::UPCA:
      return "UPCA";
    case F::UPCE:
      return "UPCE";
    case F::MicroQRCode:
      return "MicroQR";
    default:
      return "Unknown";
  }
}

// Mixed content counts as not text, so a code that is only partly binary gets no payload.
bool has_text_content(const ZXing::Result& result) {
  switch (result.contentType()) {
    case ZXing::ContentType::Text:
    case ZXing::ContentType::GS1:
    case ZXing::ContentType::ISO15434:
      return true;
    case ZXing::ContentType::Binary:
    case ZXing::ContentType::Mixed:
    case ZXing::ContentType::UnknownECI:
      return false;
  }
  return false;
}

// The smallest rectangle around the code's corners, as fractions with a bottom-left origin.
RecognitionRect code_box(const ZXing::Position& position, double width, double height) {
  // Corners may come in any order when a code is rotated, so the extremes are searched from the
  // first corner.
  int left = position[0].x;
  int right = left;
  int top = position[0].y;
  int bottom = top;
  for (const auto& corner : position) {
    left = std::min(left, corner.x);
    right = std::max(right, corner.x);
    top = std::min(top, corner.y);
    bottom = std::max(bottom, corner.y);
  }
  // ZXing's y grows downwards, hence the flip: in a height of 100, corners from y 20 to 60 give an
  // origin of 0.4 and a height of 0.4.
  return RecognitionRect{left / width, (height - bottom) / height, (right - left) / width, (bottom - top) / height};
}

}  // namespace

std::vector<CodeObservation> read_codes(std::span<const std::uint8_t> luminance, int width, int height) {
  // The view borrows the bytes and assumes unpadded rows, so `luminance` must hold width × height
  // bytes.
  const ZXing::ImageView view(luminance.data(), width, height, ZXing::ImageFormat::Lum);
  const ZXing::DecodeHints hints;  // every format, trying harder and rotated
  std::vector<CodeObservation> codes;
  for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
    if (!result.isValid()) continue;
    CodeObservation code;
    if (has_text_content(result)) {
      std::string text = result.text();
      // An empty text leaves the payload unset; the code is still listed with its box.
      if (!text.empty()) code.payload = std::move(text);
    }
    code.symbology = std::string(kSymbologyNamePrefix) + std::string(format_name(result.format()));
    code.box = code_box(result.position(), width, height);
    codes.push_back(std::move(code));
  }
  return codes;
}

}  // namespace vantorix::platform::linux
