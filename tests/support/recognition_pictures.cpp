/*
 * Makes the input pictures for recognition tests. Most functions only assemble a command line for
 * ImageMagick or qrencode and pass it to run, which reports success as a bool; the Code 128 symbol
 * is rendered in memory instead. In the ImageMagick commands the order of arguments matters, since
 * a setting affects only what comes after it.
 */
#include "support/recognition_pictures.h"

#include "support/child_process.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <optional>
#include <vector>

namespace vantorix::test_support {
namespace {

bool run(std::vector<std::string> arguments) {
  const auto program = find_program(arguments.front());
  // A tool that is not installed gives false, just as one that fails does.
  if (!program) return false;
  arguments.front() = *program;
  ChildProcess child;
  if (!child.start(arguments)) return false;
  const auto exit = child.wait_for_exit();
  return exit && exit->exit_code == 0;
}

}  // namespace

bool draw_text_picture(const std::filesystem::path& path, const std::string& text, int point_size) {
  // The label sizes its canvas to the text, so the border is what provides the margin. At
  // ImageMagick's default 72 dots per inch a point is one pixel.
  return run({"convert", "-background", "white", "-fill", "black", "-font", "DejaVu-Sans", "-pointsize",
              std::to_string(point_size), "label:" + text, "-bordercolor", "white", "-border", "24", path.string()});
}

bool draw_qr_code(const std::filesystem::path& path, const std::string& payload) {
  // The margin counts modules, not pixels: a 21-module code becomes (21 + 2 * 4) * 8 = 232 pixels
  // wide.
  return run({"qrencode", "-s", "8", "-m", "4", "-o", path.string(), payload});
}

bool draw_text_and_code(const std::filesystem::path& path, const std::string& text, const std::filesystem::path& code) {
  // The gravity comes after -annotate so that it places only the code; earlier, it would also move
  // the text to the bottom right. The picture at `code` must already exist.
  return run({"convert",  "-size",     "900x420",   "xc:white",  "-font",      "DejaVu-Sans", "-pointsize",
              "32",       "-fill",     "black",     "-annotate", "+30+60",     text,          code.string(),
              "-gravity", "southeast", "-geometry", "+30+30",    "-composite", path.string()});
}

bool draw_page_picture(const std::filesystem::path& path, const std::string& text, int line_gap) {
  return run({"convert", "-background", "white", "-fill", "black", "-font", "DejaVu-Sans", "-pointsize", "18",
              "-interline-spacing", std::to_string(line_gap), "label:" + text, "-bordercolor", "white", "-border", "24",
              path.string()});
}

bool draw_code_picture(const std::filesystem::path& path, const std::string& code) {
  // The border has the background's colour, so no frame shows around the code.
  return run({"convert", "-background", "#1e1e1e", "-fill", "#d4d4d4", "-font", "DejaVu-Sans-Mono", "-pointsize", "16",
              "label:" + code, "-bordercolor", "#1e1e1e", "-border", "20", path.string()});
}

bool turn_picture(const std::filesystem::path& source, const std::filesystem::path& target, double degrees) {
  // The canvas grows to hold the turned picture, and the background set before -rotate fills the
  // new corners.
  return run({"convert", source.string(), "-background", "white", "-rotate", std::to_string(degrees), target.string()});
}

bool draw_blank_picture(const std::filesystem::path& path, int width, int height) {
  return run({"convert", "-size", std::to_string(width) + "x" + std::to_string(height), "xc:white", path.string()});
}

std::string code128_picture(const std::string& payload) {
  const ZXing::BitMatrix modules =
      ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(10).encode(payload, 0, 0);
  constexpr int kModulePixels = 3;
  constexpr int kHeight = 120;
  const int width = modules.width() * kModulePixels;
  std::string picture = "P5\n" + std::to_string(width) + " " + std::to_string(kHeight) + "\n255\n";
  for (int y = 0; y < kHeight; ++y) {
    // Bars do not change with height, so row 0 serves for every line. Three pixels share a module:
    // x = 30, 31 and 32 all read module 10.
    for (int x = 0; x < width; ++x) picture += modules.get(x / kModulePixels, 0) ? char(0) : char(255);
  }
  return picture;
}

}  // namespace vantorix::test_support
