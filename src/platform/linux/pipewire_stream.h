#pragma once

#include "common/result.h"
#include "platform/linux/cursor_overlay.h"
#include "platform/linux/stream_pixels.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantorix::platform::linux {

// One frame as the stream delivered it, valid during the handler's call only.
struct StreamFrame {
  const std::uint8_t* pixels = nullptr;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::size_t stride = 0;
  PixelOrder order = PixelOrder::Bgrx;
};

// The cursor as the stream's metadata tells it: its hot spot in the stream's pixels, and its
// picture when the stream sent one (it sends it again only when it changes).
struct StreamCursor {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::optional<CursorImage> image{};
};

struct StreamHandlers {
  // A new picture of the content, with the cursor when the stream says where it is.
  std::function<void(const StreamFrame&, const std::optional<StreamCursor>&)> on_frame;
  // Only the cursor moved.
  std::function<void(const StreamCursor&)> on_cursor;
  // The stream ended (the output went away, the portal stopped sharing, PipeWire failed); once.
  std::function<void(const std::string& why)> on_end;
};

// A PipeWire video stream from the node a portal shared, on the connection it opened: a thread
// loop of its own ("pipewire-capture") runs the handlers. The formats offered are 32-bit RGB in
// any byte order; shared-memory buffers are mapped by PipeWire, DMA-BUF ones (linear, as offered
// without a modifier) by us. The cursor comes as metadata where the portal sends it.
// Destroying the stream stops its thread first: no handler runs afterwards.
class PipewireStream {
 public:
  // Takes the descriptor. Fails when PipeWire refuses the connection or the stream.
  static common::Result<std::unique_ptr<PipewireStream>> open(int pipewire_descriptor, std::uint32_t node_id,
                                                              std::uint32_t max_frames_per_second,
                                                              StreamHandlers handlers);
  PipewireStream(const PipewireStream&) = delete;
  PipewireStream& operator=(const PipewireStream&) = delete;
  ~PipewireStream();

 private:
  struct Loop;
  explicit PipewireStream(std::unique_ptr<Loop> loop);

  std::unique_ptr<Loop> loop_;
};

}  // namespace vantorix::platform::linux
