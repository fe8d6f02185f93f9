#pragma once

#include "common/result.h"
#include "platform/image_recognition.h"
#include "platform/linux/tesseract_engine.h"
#include "platform/linux/tesseract_workers.h"

#include <leptonica/allheaders.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace vantorix::platform::linux {

// Reads the lines of text in pictures with Tesseract and its English data, segmenting the page
// automatically as the `tesseract` command does. The page's layout is analysed once; then its
// lines are read apart from each other, at once by `workers` engines (the caller's among them),
// and put back in reading order, so the result does not depend on how many engines there are. A
// page whose lines cannot be cut apart (see separate_text_lines) is read whole by the caller's
// engine alone.
// Loading an engine takes longer than reading a line, so engines are kept: the caller borrows an
// idle one (one is loaded in the background from construction on), and the other workers' are
// loaded as the first read begins and stay loaded until the reader is destroyed. A caller that
// finds no idle engine analyses the layout on an engine without language data while one loads.
// Thread-safe.
class TesseractTextReader {
 public:
  explicit TesseractTextReader(std::size_t workers = default_reading_workers());
  ~TesseractTextReader();
  TesseractTextReader(const TesseractTextReader&) = delete;
  TesseractTextReader& operator=(const TesseractTextReader&) = delete;

  // The lines in reading order, each with its words as pieces. Fails when the English data
  // cannot be loaded or recognition fails.
  common::Result<std::vector<TextObservation>, RecognitionError> read(Pix& picture);

 private:
  std::optional<TesseractEngine> borrow_idle();
  common::Result<TesseractEngine, RecognitionError> borrow();
  void give_back(TesseractEngine engine);
  // The other workers' threads, started by the first call.
  TesseractWorkers* helpers();

  const std::size_t workers_;
  std::mutex idle_mutex_;
  std::vector<TesseractEngine> idle_;  // guarded by idle_mutex_
  std::once_flag helpers_started_;
  std::unique_ptr<TesseractWorkers> helpers_;  // set once, under helpers_started_
  // Declared last: joined before what it fills goes away.
  std::jthread warm_up_;
};

}  // namespace vantorix::platform::linux
