#pragma once

#include "common/guarded.h"
#include "platform/linux/x11_connection.h"
#include "platform/pointer.h"

#include <memory>
#include <optional>
#include <string>

namespace vantorix::platform::linux {

// The pointer of an X11 desktop in root-window coordinates, read with QueryPointer. The
// connection is opened at the first question and again after the server went away.
// Thread-safe: the lock is held only to take the connection; xcb serialises the requests, and a
// caller keeps the connection it took alive while a reconnect replaces it.
class X11Pointer final : public Pointer {
 public:
  explicit X11Pointer(std::string display_name = {});

  std::optional<Point> position() override;
  PointerButtons buttons() override;

 private:
  struct State {
    std::optional<Point> position;
    PointerButtons buttons;
  };
  std::optional<State> query();

  const std::string display_name_;
  common::Guarded<std::shared_ptr<const X11Connection>> connection_;
};

}  // namespace vantorix::platform::linux
