#include "platform/linux/tesseract_engine.h"

#include "common/utf16_length.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// From the OpenMP runtime that Debian's Tesseract is built with (libgomp); declared here because
// its header belongs to the compiler, not to the system.
extern "C" void omp_set_max_active_levels(int max_levels);

namespace vantorix::platform::linux {
namespace {

constexpr char kLanguage[] = "eng";
constexpr std::string_view kNoEnglishData = "The English text data of Tesseract could not be loaded";

struct TextDeleter {
  void operator()(char* text) const { delete[] text; }
};
using EngineText = std::unique_ptr<char, TextDeleter>;

// The iterator's element text, or empty when it has none.
std::string element_text(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level) {
  const EngineText text(it.GetUTF8Text(level));
  return text ? std::string(text.get()) : std::string();
}

// A box of the iterator's element in pixels of the engine's picture turned into fractions of the
// placement's picture, with the origin at its bottom-left corner.
std::optional<RecognitionRect> element_box(const tesseract::ResultIterator& it, tesseract::PageIteratorLevel level,
                                           const ReadPlacement& placement) {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  if (!it.BoundingBox(level, &left, &top, &right, &bottom)) return std::nullopt;
  const double width = placement.width;
  const double height = placement.height;
  left += placement.left;
  right += placement.left;
  top += placement.top;
  bottom += placement.top;
  return RecognitionRect{left / width, (height - bottom) / height, (right - left) / width, (bottom - top) / height};
}

// The line at the iterator, which it leaves on the line's last word. The line's text ends with a
// line feed that belongs to the layout, not to the line.
TextObservation read_line(tesseract::ResultIterator& it, const ReadPlacement& placement) {
  std::string text = element_text(it, tesseract::RIL_TEXTLINE);
  while (text.ends_with('\n')) text.pop_back();
  TextReading reading{text, it.Confidence(tesseract::RIL_TEXTLINE) / 100.0f, {}};
  const RecognitionRect line_box = element_box(it, tesseract::RIL_TEXTLINE, placement).value_or(RecognitionRect{});

  std::size_t searched_to = 0;   // bytes of the line already matched to words
  std::size_t units_before = 0;  // UTF-16 units of text[0, searched_to)
  do {
    const std::string word = element_text(it, tesseract::RIL_WORD);
    const auto box = element_box(it, tesseract::RIL_WORD, placement);
    const std::size_t found = word.empty() ? std::string::npos : text.find(word, searched_to);
    if (found != std::string::npos && box) {
      const std::size_t start =
          units_before + common::utf16_length(std::string_view(text).substr(searched_to, found - searched_to));
      const std::size_t end = start + common::utf16_length(word);
      reading.pieces.push_back(ReadingPiece{start, end, *box});
      searched_to = found + word.size();
      units_before = end;
    }
  } while (!it.IsAtFinalElement(tesseract::RIL_TEXTLINE, tesseract::RIL_WORD) && it.Next(tesseract::RIL_WORD));
  return TextObservation{std::move(reading), line_box};
}

}  // namespace

void TesseractEngineDeleter::operator()(tesseract::TessBaseAPI* engine) const {
  engine->End();
  delete engine;
}

void keep_tesseract_on_calling_thread() {
  // Tesseract splits its neural network's work over OpenMP teams whose threads spin at every
  // step's barrier. On a busy machine that turns a read of a second into minutes (a team waits for
  // its slowest, descheduled thread), and engines reading at once oversubscribe the processors.
  // With no active parallel level every team is the calling thread alone; the parallelism comes
  // from several engines reading parts of a picture at once instead. libgomp keeps the setting
  // per thread for threads it did not start.
  omp_set_max_active_levels(0);
}

common::Result<TesseractEngine, RecognitionError> load_tesseract_engine() {
  TesseractEngine engine(new tesseract::TessBaseAPI());
  // The data folder Tesseract was built with, where Debian's language packages put their files.
  if (engine->Init(nullptr, kLanguage, tesseract::OEM_DEFAULT) != 0) {
    return RecognitionError{RecognitionFailure::Failed, std::string(kNoEnglishData)};
  }
  // Its warnings (a picture without a resolution, for one) would go to the application's error
  // stream on every call; what matters reaches the caller as a result.
  engine->SetVariable("debug_file", "/dev/null");
  return engine;
}

TesseractEngine make_layout_engine() {
  TesseractEngine engine(new tesseract::TessBaseAPI());
  engine->InitForAnalysePage();
  engine->SetVariable("debug_file", "/dev/null");
  return engine;
}

std::vector<TextObservation> recognized_lines(tesseract::TessBaseAPI& engine, const ReadPlacement& placement) {
  std::vector<TextObservation> lines;
  const std::unique_ptr<tesseract::ResultIterator> it{engine.GetIterator()};
  if (!it || it->Empty(tesseract::RIL_TEXTLINE)) return lines;
  do {
    lines.push_back(read_line(*it, placement));
  } while (it->Next(tesseract::RIL_TEXTLINE));
  return lines;
}

}  // namespace vantorix::platform::linux
