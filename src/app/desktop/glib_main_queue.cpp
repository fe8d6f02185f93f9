/*
 * Ties the runtime's main queue to GLib by way of an eventfd: the wake callback writes to it, and
 * the descriptor's source then polls the queue on GLib's loop.
 */
#include "app/desktop/glib_main_queue.h"

#include <glib-unix.h>
#include <glib.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace vantorix::app::desktop {

GlibMainQueue::GlibMainQueue(Runtime& runtime) : runtime_(runtime) {
  wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (wake_fd_ < 0) throw std::runtime_error("no event descriptor for the main queue");
  const int fd = wake_fd_;
  runtime_.set_main_wake([fd] {
    const std::uint64_t one = 1;
    // A full counter already wakes the loop; nothing is lost by a failed write.
    [[maybe_unused]] auto written = ::write(fd, &one, sizeof one);
  });
  source_id_ = g_unix_fd_add(
      wake_fd_, G_IO_IN,
      [](int descriptor, GIOCondition, gpointer data) -> gboolean {
        std::uint64_t count = 0;
        // Reading resets the counter, so several posts share one wake. It comes before the poll,
        // so that a post made during the poll signals again.
        [[maybe_unused]] auto read = ::read(descriptor, &count, sizeof count);
        auto& loop = static_cast<Runtime*>(data)->main_loop();
        loop.restart();
        loop.poll();
        return G_SOURCE_CONTINUE;
      },
      &runtime_);
}

GlibMainQueue::~GlibMainQueue() {
  if (source_id_ != 0) g_source_remove(source_id_);
  ::close(wake_fd_);
}

}  // namespace vantorix::app::desktop
