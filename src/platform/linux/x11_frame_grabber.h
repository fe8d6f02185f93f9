#pragma once

#include "common/result.h"
#include "platform/linux/bgra_frame.h"
#include "platform/linux/pixel_area.h"
#include "platform/linux/x11_connection.h"

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace vantorix::platform::linux {

// Copies rectangles of a drawable (the root window, or a window's pixmap) into memory: through a
// shared-memory segment when the server offers SHM and shares memory with this process, else
// with plain image requests. The segment grows to the largest rectangle asked for.
// Thread rule: one thread at a time; the connection must outlive the grabber.
class X11FrameGrabber {
 public:
  explicit X11FrameGrabber(const X11Connection& connection);
  X11FrameGrabber(X11FrameGrabber&&) noexcept;
  X11FrameGrabber& operator=(X11FrameGrabber&&) noexcept;
  X11FrameGrabber(const X11FrameGrabber&) = delete;
  X11FrameGrabber& operator=(const X11FrameGrabber&) = delete;
  ~X11FrameGrabber();

  // The rectangle must lie inside the drawable. The frame stays valid until the next grab.
  common::Result<BgraFrame> grab(xcb_drawable_t drawable, std::int16_t x, std::int16_t y, std::uint16_t width,
                                 std::uint16_t height);

  // Several rectangles at once, side by side in the shared memory: one frame each, in order,
  // valid until the next grab. Only with shared memory (see uses_shared_memory()).
  common::Result<std::vector<BgraFrame>> grab_areas(xcb_drawable_t drawable, std::span<const PixelArea> areas);

  // A whole-rectangle grab into shared memory that the caller may keep: `memory` holds the pixels
  // for as long as anyone holds it, and no later grab writes there meanwhile. A few such segments
  // are kept and used in turn; none when all are held, or without shared memory.
  struct KeptFrame {
    BgraFrame frame;
    std::shared_ptr<std::uint8_t> memory;
  };
  std::optional<KeptFrame> grab_to_keep(xcb_drawable_t drawable, std::int16_t x, std::int16_t y, std::uint16_t width,
                                        std::uint16_t height);

  // Known after the first grab; true before it when the server offers SHM.
  bool uses_shared_memory() const;

 private:
  class SharedSegment;
  class KeptSegment;

  // False when no segment of that size can be had.
  bool has_segment_of(std::size_t size);
  void detach_kept_segments();

  common::Result<BgraFrame> grab_through_segment(xcb_drawable_t drawable, std::int16_t x, std::int16_t y,
                                                 std::uint16_t width, std::uint16_t height);
  common::Result<BgraFrame> grab_through_request(xcb_drawable_t drawable, std::int16_t x, std::int16_t y,
                                                 std::uint16_t width, std::uint16_t height);

  const X11Connection* connection_;  // kept alive by the owner of the grabber
  bool can_share_memory_;
  std::unique_ptr<SharedSegment> segment_;
  // Segments whose frames are kept; one held by this vector alone is free. The server's side of
  // each is detached when the grabber goes, so a frame kept longer never needs the connection.
  std::vector<std::shared_ptr<KeptSegment>> kept_;
  Reply<xcb_get_image_reply_t> last_image_;  // holds the pixels of a grab without shared memory
};

}  // namespace vantorix::platform::linux
