#pragma once

#include "common/result.h"
#include "platform/image_recognition.h"

#include <memory>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

// One Tesseract engine with its English data, and what it read. An engine is used by one thread
// at a time; the functions here keep no state of their own.
namespace vantorix::platform::linux {

struct TesseractEngineDeleter {
  void operator()(tesseract::TessBaseAPI* engine) const;
};
using TesseractEngine = std::unique_ptr<tesseract::TessBaseAPI, TesseractEngineDeleter>;

// Makes every engine the calling thread runs do its work on that thread alone, which a thread must
// ask for before it runs one (see the definition for why).
void keep_tesseract_on_calling_thread();

// Loads an engine: about a tenth of a second and a dozen megabytes. Fails when the English data
// cannot be loaded.
common::Result<TesseractEngine, RecognitionError> load_tesseract_engine();

// An engine that can only analyse a page's layout, ready in a few milliseconds: it loads no
// language data. Its layout is the same as a loaded engine's.
TesseractEngine make_layout_engine();

// Where the picture an engine read lies in the picture the caller asked about: its top-left
// corner there and that picture's size, in pixels.
struct ReadPlacement {
  int left = 0;
  int top = 0;
  int width = 1;
  int height = 1;
};

// The lines the engine recognised, in its reading order, each with its words as pieces, boxes
// in fractions of the placement's picture.
std::vector<TextObservation> recognized_lines(tesseract::TessBaseAPI& engine, const ReadPlacement& placement);

}  // namespace vantorix::platform::linux
