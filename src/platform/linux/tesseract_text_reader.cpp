#include "platform/linux/tesseract_text_reader.h"

#include "platform/linux/leptonica_picture.h"
#include "platform/linux/text_line_layout.h"

#include <tesseract/baseapi.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace vantorix::platform::linux {
namespace {

constexpr std::string_view kRecognitionFailed = "Tesseract could not read the picture";

RecognitionError recognition_failed() {
  return RecognitionError{RecognitionFailure::Failed, std::string(kRecognitionFailed)};
}

struct BoxDestroyer {
  void operator()(Box* box) const { boxDestroy(&box); }
};
using PictureBox = std::unique_ptr<Box, BoxDestroyer>;

// The lines of one picture being read by several engines: each engine takes the next line not
// yet taken until none is left, so the lines are shared out however fast each engine goes.
class LineReading {
 public:
  LineReading(Pix& picture, std::vector<PixelArea> lines)
      : picture_(picture), lines_(std::move(lines)), read_(lines_.size()) {}

  std::size_t line_count() const { return lines_.size(); }

  // Reads lines until every line is taken; an engine of null takes none.
  void take_lines(tesseract::TessBaseAPI* engine) {
    if (engine == nullptr) return;
    for (std::size_t line = next_++; line < lines_.size(); line = next_++) {
      auto read = read_line_within_thread(*engine, lines_[line]);
      std::lock_guard lock(mutex_);
      if (read) {
        read_[line] = std::move(*read);
      } else {
        has_failed_ = true;
      }
      if (++done_ == lines_.size()) all_done_.notify_all();
    }
  }

  // Waits for every line, then gives them in reading order.
  common::Result<std::vector<TextObservation>, RecognitionError> result() {
    std::unique_lock lock(mutex_);
    all_done_.wait(lock, [&] { return done_ == lines_.size(); });
    if (has_failed_) return recognition_failed();
    std::vector<TextObservation> merged;
    for (auto& lines : read_) std::ranges::move(lines, std::back_inserter(merged));
    return merged;
  }

 private:
  // An engine out of memory throws; on a helper's thread that would end the process, and the
  // caller would wait for the line for ever. The line fails instead.
  common::Result<std::vector<TextObservation>, RecognitionError> read_line_within_thread(tesseract::TessBaseAPI& engine,
                                                                                         const PixelArea& line) {
    try {
      return read_line(engine, line);
    } catch (const std::exception&) {
      return recognition_failed();
    }
  }

  common::Result<std::vector<TextObservation>, RecognitionError> read_line(tesseract::TessBaseAPI& engine,
                                                                           const PixelArea& line) {
    Picture cut;
    {
      // Leptonica keeps its reference counts without atomics; the caller's picture is read by
      // one engine at a time.
      std::lock_guard lock(picture_mutex_);
      const PictureBox box(boxCreate(line.x, line.y, line.width, line.height));
      if (box) cut.reset(pixClipRectangle(&picture_, box.get(), nullptr));
    }
    if (!cut) return recognition_failed();
    engine.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
    engine.SetImage(cut.get());
    if (engine.Recognize(nullptr) != 0) return recognition_failed();
    return recognized_lines(engine, ReadPlacement{line.x, line.y, pixGetWidth(&picture_), pixGetHeight(&picture_)});
  }

  Pix& picture_;  // the caller's, who waits in result() for every line before it lets go of it
  std::mutex picture_mutex_;
  const std::vector<PixelArea> lines_;
  std::atomic<std::size_t> next_ = 0;
  std::mutex mutex_;
  std::condition_variable all_done_;
  std::vector<std::vector<TextObservation>> read_;  // guarded by mutex_, one entry per line
  std::size_t done_ = 0;                            // guarded by mutex_
  bool has_failed_ = false;                         // guarded by mutex_
};

}  // namespace

TesseractTextReader::TesseractTextReader(std::size_t workers)
    : workers_(std::max<std::size_t>(workers, 1)), warm_up_([this] {
        // The first read then finds an engine for its layout analysis ready; a failure to load
        // is the first read's to report.
        if (auto engine = load_tesseract_engine()) give_back(std::move(*engine));
      }) {}

TesseractTextReader::~TesseractTextReader() = default;

std::optional<TesseractEngine> TesseractTextReader::borrow_idle() {
  std::lock_guard lock(idle_mutex_);
  if (idle_.empty()) return std::nullopt;
  TesseractEngine engine = std::move(idle_.back());
  idle_.pop_back();
  return engine;
}

common::Result<TesseractEngine, RecognitionError> TesseractTextReader::borrow() {
  if (auto idle = borrow_idle()) return std::move(*idle);
  return load_tesseract_engine();
}

void TesseractTextReader::give_back(TesseractEngine engine) {
  engine->Clear();
  std::lock_guard lock(idle_mutex_);
  idle_.push_back(std::move(engine));
}

TesseractWorkers* TesseractTextReader::helpers() {
  if (workers_ == 1) return nullptr;
  std::call_once(helpers_started_, [this] { helpers_ = std::make_unique<TesseractWorkers>(workers_ - 1); });
  return helpers_.get();
}

common::Result<std::vector<TextObservation>, RecognitionError> TesseractTextReader::read(Pix& picture) {
  keep_tesseract_on_calling_thread();
  // Started before the layout analysis, so that the first call's helpers load their engines
  // while it runs.
  TesseractWorkers* others = helpers();
  std::optional<TesseractEngine> idle = borrow_idle();
  const bool has_idle_engine = idle.has_value();
  auto lines =
      has_idle_engine ? separate_text_lines(**idle, picture) : separate_text_lines(*make_layout_engine(), picture);
  auto engine = has_idle_engine ? std::move(*idle) : borrow();
  if (!engine) return engine.error();
  tesseract::TessBaseAPI& api = **engine;
  if (!lines) {
    // The engine that analysed the layout keeps it, and recognising reads the page as the
    // command does; another engine analyses it again.
    if (!has_idle_engine) {
      api.SetPageSegMode(tesseract::PSM_AUTO);
      api.SetImage(&picture);
    }
    const bool is_recognised = api.Recognize(nullptr) == 0;
    std::vector<TextObservation> whole;
    if (is_recognised) {
      whole = recognized_lines(api, ReadPlacement{0, 0, pixGetWidth(&picture), pixGetHeight(&picture)});
    }
    give_back(std::move(*engine));
    if (!is_recognised) return recognition_failed();
    return whole;
  }
  api.Clear();
  auto reading = std::make_shared<LineReading>(picture, std::move(*lines));
  const std::size_t line_count = reading->line_count();
  for (std::size_t i = 1; others != nullptr && i < std::min(workers_, line_count); ++i) {
    others->post([reading](tesseract::TessBaseAPI* helper) { reading->take_lines(helper); });
  }
  reading->take_lines(&api);
  auto result = reading->result();
  give_back(std::move(*engine));
  return result;
}

}  // namespace vantorix::platform::linux
