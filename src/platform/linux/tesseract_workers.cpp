/*
 * Runs posted work on a fixed set of threads, each handing its own engine to whatever it pops from
 * the one shared queue.
 */
#include "platform/linux/tesseract_workers.h"

#include "platform/linux/tesseract_engine.h"
#include "platform/linux/usable_processors.h"
#include "platform/thread_name.h"

#include <tesseract/baseapi.h>

#include <algorithm>
#include <utility>

namespace vantorix::platform::linux {
namespace {

constexpr std::size_t kMostReadingWorkers = 8;

}  // namespace

std::size_t default_reading_workers() { return std::clamp<std::size_t>(usable_processors(), 1, kMostReadingWorkers); }

TesseractWorkers::TesseractWorkers(std::size_t threads) {
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { serve(); });
}

TesseractWorkers::~TesseractWorkers() {
  queue_.close();
  // Clearing joins the threads, whose loops end only once the queue is closed, hence the order.
  threads_.clear();
}

void TesseractWorkers::post(Work work) { queue_.push(std::move(work)); }

void TesseractWorkers::serve() {
  name_current_thread("text-reader");
  keep_tesseract_on_calling_thread();
  auto engine = load_tesseract_engine();
  // A thread without an engine still takes work and passes null, so the work must check.
  while (auto work = queue_.pop()) {
    (*work)(engine ? engine->get() : nullptr);
    if (engine) (*engine)->Clear();
  }
}

}  // namespace vantorix::platform::linux
