#pragma once

#include "common/guarded.h"
#include "platform/linux/x11_connection.h"

#include <memory>
#include <string>

namespace vantorix::platform::linux {

// A connection to the X server opened at the first use and again after the server went away,
// for services that ask the server now and then from any thread.
// Thread-safe: the lock is held only to take the connection; xcb serialises the requests, and a
// caller keeps the connection it took alive while a reconnect replaces it.
class X11LazyConnection {
 public:
  explicit X11LazyConnection(std::string display_name) : display_name_(std::move(display_name)) {}

  // None when the server cannot be reached.
  std::shared_ptr<const X11Connection> get();

 private:
  const std::string display_name_;
  common::Guarded<std::shared_ptr<const X11Connection>> connection_;
};

}  // namespace vantorix::platform::linux
