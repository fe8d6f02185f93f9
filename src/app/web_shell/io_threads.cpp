/*
 * Runs each event loop on a thread of its own and hands the loops out in turn until the destructor
 * stops them.
 */
#include "app/web_shell/io_threads.h"

#include <algorithm>

namespace vantorix::app::web_shell {

IoThreads::IoThreads(std::size_t count) {
  // At least one loop, since next() takes a remainder by their number.
  for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i) loops_.push_back(std::make_unique<Loop>());
  for (auto& loop : loops_) threads_.emplace_back([&context = loop->context] { context.run(); });
}

IoThreads::~IoThreads() {
  for (auto& loop : loops_) loop->context.stop();
  threads_.clear();  // joins: the loops outlive their threads
}

boost::asio::io_context& IoThreads::next() { return loops_[turn_.fetch_add(1) % loops_.size()]->context; }

}  // namespace vantorix::app::web_shell
