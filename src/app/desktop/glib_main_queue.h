#pragma once

#include "app/startup/runtime.h"

namespace vantorix::app::desktop {

// Drains the runtime's main queue inside GLib's default main loop: every post_main wakes the
// loop through an event descriptor, and the loop then runs what was posted, so GTK's events and
// the in-place commands take turns on the one main thread.
// Created on the main thread before anything posts; lives as long as the loop runs.
class GlibMainQueue {
 public:
  explicit GlibMainQueue(Runtime& runtime);
  GlibMainQueue(const GlibMainQueue&) = delete;
  GlibMainQueue& operator=(const GlibMainQueue&) = delete;
  ~GlibMainQueue();

 private:
  Runtime& runtime_;
  int wake_fd_ = -1;
  unsigned source_id_ = 0;
};

}  // namespace vantorix::app::desktop
