#include "app/startup/runtime.h"

#include <boost/asio/post.hpp>

namespace vantorix::app {

namespace asio = boost::asio;

Runtime::Runtime(Sizes sizes) : workers_(sizes.workers), blocking_(sizes.blocking) {}

Runtime::~Runtime() { shutdown(); }

void Runtime::post_main(std::function<void()> work) {
  asio::post(main_loop_, std::move(work));
  if (main_wake_) main_wake_();
}
void Runtime::post_task(std::function<void()> work) { asio::post(workers_, std::move(work)); }
void Runtime::post_blocking(std::function<void()> work) { asio::post(blocking_, std::move(work)); }

void Runtime::shutdown() {
  blocking_.stop();
  workers_.stop();
  blocking_.join();
  workers_.join();
}

}  // namespace vantorix::app
