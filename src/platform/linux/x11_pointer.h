#pragma once

#include "platform/linux/x11_lazy_connection.h"
#include "platform/pointer.h"

#include <optional>
#include <string>

namespace vantorix::platform::linux {

// The pointer of an X11 desktop in root-window coordinates, read with QueryPointer on a connection
// opened at the first question.
// Thread-safe.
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

  X11LazyConnection connection_;
};

}  // namespace vantorix::platform::linux
