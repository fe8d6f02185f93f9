#pragma once

#include "common/guarded.h"
#include "platform/linux/x11_connection.h"
#include "platform/pointer.h"

#include <optional>
#include <string>

namespace vantorix::platform::linux {

// The pointer of an X11 desktop in root-window coordinates, read with QueryPointer. The
// connection is opened at the first question and again after the server went away.
// Thread-safe: the connection sits behind its own lock; xcb serialises the requests.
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
  common::Guarded<std::optional<X11Connection>> connection_;
};

}  // namespace vantorix::platform::linux
