#pragma once

#include <filesystem>
#include <string>

// Pictures with known text and codes for the recognition tests, made by Debian's own tools:
// text drawn by ImageMagick with DejaVu Sans, QR codes by qrencode, Code 128 by ZXing's writer.
namespace vantorix::test_support {

// A PNG at `path` of black text on white, `point_size` pixels high, its lines as given (line
// feeds part them), with a white margin. Format "png" or "jpg" by the path's extension. False
// when the picture could not be made.
bool draw_text_picture(const std::filesystem::path& path, const std::string& text, int point_size);

// A PNG at `path` holding a QR code of `payload`, eight pixels a module.
bool draw_qr_code(const std::filesystem::path& path, const std::string& payload);

// A white 900 × 420 page with 32-pixel text at its top left and the picture of a code at its bottom
// right, far enough apart that page segmentation keeps the code's modules out of the text.
bool draw_text_and_code(const std::filesystem::path& path, const std::string& text, const std::filesystem::path& code);

// The bytes of a binary PGM picture of a Code 128 symbol of `payload`, with quiet zones.
std::string code128_picture(const std::string& payload);

// A PNG at `path` of black 18-pixel text on a white page, `line_gap` pixels added between its lines
// (a negative gap sets them closer than the font does).
bool draw_page_picture(const std::filesystem::path& path, const std::string& text, int line_gap);

// A PNG at `path` of source code as an editor in a dark theme shows it: light grey 16-pixel DejaVu
// Sans Mono on near-black, its lines as given.
bool draw_code_picture(const std::filesystem::path& path, const std::string& code);

// The picture at `source` turned clockwise by `degrees`, the corners filled white, at `target`.
bool turn_picture(const std::filesystem::path& source, const std::filesystem::path& target, double degrees);

// A white picture of this size, encoded as PNG.
bool draw_blank_picture(const std::filesystem::path& path, int width, int height);

}  // namespace vantorix::test_support
