#pragma once

#include "common/result.h"
#include "platform/image_recognition.h"

#include <leptonica/allheaders.h>

#include <memory>
#include <mutex>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace vantorix::platform::linux {

// Reads the lines of text in pictures with Tesseract and its English data, segmenting the page
// automatically as the `tesseract` command does. Loading an engine takes longer than reading a
// screenful, so engines are kept: each call borrows an idle one (loading a new one only when every
// engine is busy) and gives it back, so concurrent calls never share an engine.
// Thread-safe.
class TesseractTextReader {
 public:
  TesseractTextReader();
  ~TesseractTextReader();
  TesseractTextReader(const TesseractTextReader&) = delete;
  TesseractTextReader& operator=(const TesseractTextReader&) = delete;

  // The lines in reading order, each with its words as pieces. Fails when the English data
  // cannot be loaded or recognition fails.
  common::Result<std::vector<TextObservation>, RecognitionError> read(Pix& picture);

 private:
  struct EngineDeleter {
    void operator()(tesseract::TessBaseAPI* engine) const;
  };
  using Engine = std::unique_ptr<tesseract::TessBaseAPI, EngineDeleter>;

  common::Result<Engine, RecognitionError> borrow();
  void give_back(Engine engine);

  std::mutex idle_mutex_;
  std::vector<Engine> idle_;  // guarded by idle_mutex_
};

}  // namespace vantorix::platform::linux
