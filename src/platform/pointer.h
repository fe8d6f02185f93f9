#pragma once

#include "platform/geometry.h"

#include <optional>

namespace vantorix::platform {

// Which of the two watched mouse buttons are held down right now, whatever device pressed them.
struct PointerButtons {
  bool is_left_down = false;
  bool is_right_down = false;

  friend bool operator==(const PointerButtons&, const PointerButtons&) = default;
};

// The mouse pointer of the desktop session.
// Thread-safe: one instance serves the cursor log and any other caller at the same time.
class Pointer {
 public:
  virtual ~Pointer() = default;

  // The pointer's position in global points; none when the desktop cannot be asked.
  virtual std::optional<Point> position() = 0;
  // The buttons held now; all up when the desktop cannot be asked.
  virtual PointerButtons buttons() = 0;
};

}  // namespace vantorix::platform
