#pragma once

#include "common/closable_queue.h"

#include <cstddef>
#include <functional>
#include <thread>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace vantorix::platform::linux {

// How many engines read the lines of one picture at once, the caller's among them: one for each
// processor this process may run on, up to 8. Past that the lines take less time than the layout
// analysis before them, and each engine keeps some thirty megabytes.
std::size_t default_reading_workers();

// Threads "text-reader" that each load a Tesseract engine as they start and keep it warm for
// every piece of work after. Work runs in the order posted, on whichever thread is free. The
// destructor lets the work already posted finish and joins the threads.
// Thread-safe.
class TesseractWorkers {
 public:
  // The engine is null on a thread whose engine could not be loaded.
  using Work = std::function<void(tesseract::TessBaseAPI* engine)>;

  explicit TesseractWorkers(std::size_t threads);
  TesseractWorkers(const TesseractWorkers&) = delete;
  TesseractWorkers& operator=(const TesseractWorkers&) = delete;
  ~TesseractWorkers();

  void post(Work work);

 private:
  void serve();

  common::ClosableQueue<Work> queue_;
  std::vector<std::jthread> threads_;  // last: joined before the queue goes
};

}  // namespace vantorix::platform::linux
