/*
 * Receives a screen's pictures and cursor from a PipeWire node and hands them to the caller's
 * handlers. open() starts a PipeWire thread, connects over the given descriptor and offers the
 * pixel formats that can be read; from then on the work runs in callbacks on that thread. The
 * negotiated format is stored first, since a buffer's pixels can only be described with it, and
 * each round of buffers then yields one frame or one cursor move. Callbacks reach their state
 * through a raw pointer to the heap-allocated Loop, whose destructor stops the thread before it
 * frees anything.
 */
#include "platform/linux/pipewire_stream.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>
#include <spa/utils/result.h>

#include <fcntl.h>
#include <linux/dma-buf.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <utility>

namespace vantorix::platform::linux {

namespace {

// Cursors are small; their pictures come in the metadata of each buffer.
constexpr std::uint32_t kLargestCursorSide = 256;
// Bounds the picture size offered in open(), not the buffers themselves; deliver() checks those
// against the negotiated size.
constexpr std::uint32_t kLargestSide = 16384;

// Formats with alpha and with a filler byte share one order, because only the position of the
// colour bytes matters here. An empty result ends the stream when it is the screen's format, but
// merely drops the picture when it is the cursor's. The cases must cover each format offered in
// open().
std::optional<PixelOrder> order_of(std::uint32_t format) {
  switch (format) {
    case SPA_VIDEO_FORMAT_BGRx:
    case SPA_VIDEO_FORMAT_BGRA:
      return PixelOrder::Bgrx;
    case SPA_VIDEO_FORMAT_RGBx:
    case SPA_VIDEO_FORMAT_RGBA:
      return PixelOrder::Rgbx;
    case SPA_VIDEO_FORMAT_xRGB:
    case SPA_VIDEO_FORMAT_ARGB:
      return PixelOrder::Xrgb;
    case SPA_VIDEO_FORMAT_xBGR:
    case SPA_VIDEO_FORMAT_ABGR:
      return PixelOrder::Xbgr;
    default:
      return std::nullopt;
  }
}

// The cursor's picture as premultiplied ARGB values, whatever byte order the stream sends.
std::optional<CursorImage> cursor_image_of(const spa_meta_cursor& cursor) {
  // An offset smaller than the cursor header means that no bitmap follows and only the position
  // was sent.
  if (cursor.bitmap_offset < sizeof(spa_meta_cursor)) return std::nullopt;
  const auto* bitmap = SPA_PTROFF(&cursor, cursor.bitmap_offset, const spa_meta_bitmap);
  const auto order = order_of(bitmap->format);
  if (!order || bitmap->offset < sizeof(spa_meta_bitmap)) return std::nullopt;
  const std::uint32_t width = bitmap->size.width;
  const std::uint32_t height = bitmap->size.height;
  // The limit matches the metadata size asked for in on_param_changed(), so a larger picture would
  // not have fitted there.
  if (width == 0 || height == 0 || width > kLargestCursorSide || height > kLargestCursorSide) return std::nullopt;
  const auto* pixels = SPA_PTROFF(bitmap, bitmap->offset, const std::uint8_t);
  // Without a positive stride the rows are taken as tightly packed: a 24-pixel-wide cursor then
  // has 96 bytes a row.
  const std::size_t stride = bitmap->stride > 0 ? std::size_t(bitmap->stride) : std::size_t{width} * 4;
  // The hotspot is signed in the stream but unsigned in the image, so negative values are clamped
  // to zero rather than wrapping to huge ones.
  CursorImage image{.x = cursor.position.x,
                    .y = cursor.position.y,
                    .width = width,
                    .height = height,
                    .hot_x = static_cast<std::uint32_t>(std::max(0, cursor.hotspot.x)),
                    .hot_y = static_cast<std::uint32_t>(std::max(0, cursor.hotspot.y)),
                    .serial = cursor.id,
                    .argb = premultiplied_argb(*order, pixels, stride, width, height)};
  return image;
}

// A DMA-BUF plane mapped for reading during one frame.
class MappedDmaBuf {
 public:
  // Maps from the start of the descriptor, so `length` has to include any offset at which the
  // picture begins. When mapping fails, memory() stays null and the destructor does nothing.
  MappedDmaBuf(int descriptor, std::size_t length) : descriptor_(descriptor), length_(length) {
    void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_SHARED, descriptor, 0);
    if (mapped == MAP_FAILED) return;
    memory_ = static_cast<const std::uint8_t*>(mapped);
    // Tells the driver that the CPU starts reading, so that caches are brought in line with what
    // the GPU wrote; the destructor sends the matching end before it unmaps.
    dma_buf_sync sync{.flags = DMA_BUF_SYNC_START | DMA_BUF_SYNC_READ};
    ::ioctl(descriptor_, DMA_BUF_IOCTL_SYNC, &sync);
  }
  // A copy would end the access and unmap the same memory twice.
  MappedDmaBuf(const MappedDmaBuf&) = delete;
  MappedDmaBuf& operator=(const MappedDmaBuf&) = delete;
  ~MappedDmaBuf() {
    if (memory_ == nullptr) return;
    dma_buf_sync sync{.flags = DMA_BUF_SYNC_END | DMA_BUF_SYNC_READ};
    ::ioctl(descriptor_, DMA_BUF_IOCTL_SYNC, &sync);
    ::munmap(const_cast<std::uint8_t*>(memory_), length_);
  }
  const std::uint8_t* memory() const { return memory_; }

 private:
  int descriptor_;
  std::size_t length_;
  const std::uint8_t* memory_ = nullptr;
};

}  // namespace

// The state shared by open() and the callbacks. The listeners hold its address, so it must not
// move while they are attached.
struct PipewireStream::Loop {
  StreamHandlers handlers;
  std::uint32_t max_frames_per_second = 30;
  pw_thread_loop* thread_loop = nullptr;
  pw_context* context = nullptr;
  pw_core* core = nullptr;
  pw_stream* stream = nullptr;
  spa_hook core_listener{};
  spa_hook stream_listener{};
  spa_video_info_raw format{};
  std::optional<PixelOrder> order{};
  bool has_ended = false;
  // The last cursor picture received, kept because later buffers may carry only a new position.
  std::optional<CursorImage> cursor_image{};

  // Stopping the thread comes first, so no callback runs while the objects go away; then each
  // object is released before the one it was made from. The null checks let open() return at any
  // step with only part of this built. The thread loop's lock must not be held here, since
  // stopping waits for the thread.
  ~Loop() {
    if (thread_loop != nullptr) pw_thread_loop_stop(thread_loop);
    if (stream != nullptr) pw_stream_destroy(stream);
    if (core != nullptr) pw_core_disconnect(core);
    if (context != nullptr) pw_context_destroy(context);
    if (thread_loop != nullptr) pw_thread_loop_destroy(thread_loop);
    pw_deinit();
  }

  // Several events can report the same end, such as a core error followed by a state change; only
  // the first reason reaches the handler.
  void end(const std::string& why) {
    if (has_ended) return;
    has_ended = true;
    if (handlers.on_end) handlers.on_end(why);
  }

  void on_param_changed(std::uint32_t id, const spa_pod* param) {
    // A null param means the format was cleared; the last known format and order stay in place.
    if (param == nullptr || id != SPA_PARAM_Format) return;
    std::uint32_t media_type = 0;
    std::uint32_t media_subtype = 0;
    if (spa_format_parse(param, &media_type, &media_subtype) < 0 || media_type != SPA_MEDIA_TYPE_video ||
        media_subtype != SPA_MEDIA_SUBTYPE_raw) {
      return;
    }
    spa_video_info_raw parsed{};
    if (spa_format_video_raw_parse(param, &parsed) < 0) return;
    format = parsed;
    order = order_of(parsed.format);
    if (!order) {
      end("the screen's stream offers no picture format Vantorix reads");
      return;
    }
    // The pods are built inside this storage and `params` points into it, so it has to outlive the
    // update call below.
    std::array<std::uint8_t, 1024> storage{};
    spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage.data(), storage.size());
    // Room for the largest cursor accepted: 256 x 256 x 4 = 262,144 bytes of pixels after the two
    // headers.
    const std::uint32_t cursor_meta_size =
        sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap) + kLargestCursorSide * kLargestCursorSide * 4;
    // Answers the format with what the buffers should look like: the kinds of memory deliver() can
    // read, a header that carries the corruption flag, and cursor metadata. The cursor's size is a
    // range, so a producer may settle for less, down to a position without a picture.
    std::array<const spa_pod*, 3> params{
        static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_dataType,
            SPA_POD_CHOICE_FLAGS_Int((1 << SPA_DATA_MemPtr) | (1 << SPA_DATA_MemFd) | (1 << SPA_DATA_DmaBuf)))),
        static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
            SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header)))),
        static_cast<const spa_pod*>(spa_pod_builder_add_object(
            &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
            SPA_PARAM_META_size,
            SPA_POD_CHOICE_RANGE_Int(cursor_meta_size, sizeof(spa_meta_cursor), cursor_meta_size))),
    };
    pw_stream_update_params(stream, params.data(), params.size());
  }

  // Gives the cursor's current position with its latest picture. It is empty when the buffer has
  // no valid cursor, and has no image until a first picture has arrived.
  std::optional<StreamCursor> cursor_of(spa_buffer* buffer) {
    auto* cursor =
        static_cast<spa_meta_cursor*>(spa_buffer_find_meta_data(buffer, SPA_META_Cursor, sizeof(spa_meta_cursor)));
    if (cursor == nullptr || !spa_meta_cursor_is_valid(cursor)) return std::nullopt;
    if (auto image = cursor_image_of(*cursor)) cursor_image = std::move(image);
    StreamCursor found{.x = cursor->position.x, .y = cursor->position.y, .image = cursor_image};
    // The remembered picture still holds the position it arrived with, so the copy handed out is
    // moved to the current one.
    if (found.image) {
      found.image->x = found.x;
      found.image->y = found.y;
    }
    return found;
  }

  void on_process() {
    // Only the newest buffer matters; older ones go back at once.
    pw_buffer* newest = nullptr;
    // With A, B and C waiting, A goes back when B is taken and B when C is taken, leaving C to
    // deliver.
    while (pw_buffer* next = pw_stream_dequeue_buffer(stream)) {
      if (newest != nullptr) pw_stream_queue_buffer(stream, newest);
      newest = next;
    }
    if (newest == nullptr) return;
    deliver(*newest->buffer);
    // Goes back only after deliver() returns, because the producer may overwrite the pixels from
    // then on.
    pw_stream_queue_buffer(stream, newest);
  }

  void deliver(spa_buffer& buffer) {
    const auto* header = static_cast<const spa_meta_header*>(
        spa_buffer_find_meta_data(&buffer, SPA_META_Header, sizeof(spa_meta_header)));
    if (header != nullptr && (header->flags & SPA_META_HEADER_FLAG_CORRUPTED) != 0) return;
    // Read before the pixel checks, so that a new cursor picture is remembered even from a buffer
    // without a usable frame.
    const auto cursor = cursor_of(&buffer);
    if (buffer.n_datas == 0 || !order) return;
    const spa_data& data = buffer.datas[0];
    // A buffer without pixels carries a cursor move only.
    if (data.chunk == nullptr || data.chunk->size == 0 || (data.chunk->flags & SPA_CHUNK_FLAG_CORRUPTED) != 0) {
      if (cursor && handlers.on_cursor) handlers.on_cursor(*cursor);
      return;
    }
    const std::uint32_t width = format.size.width;
    const std::uint32_t height = format.size.height;
    const std::size_t stride = data.chunk->stride > 0 ? std::size_t(data.chunk->stride) : std::size_t{width} * 4;
    // The bytes that must exist from the start of the data: 1920 x 1080 with a stride of 7680 and
    // no offset needs 8,294,400. A buffer that is too small, or whose rows are shorter than the
    // width, is dropped.
    const std::size_t needed = std::size_t(data.chunk->offset) + stride * height;
    if (width == 0 || height == 0 || stride < std::size_t{width} * 4 || needed > data.maxsize) return;
    // Declared out here so that the mapping lasts until on_frame has returned.
    std::optional<MappedDmaBuf> mapped;
    const std::uint8_t* memory = static_cast<const std::uint8_t*>(data.data);
    // Only DMA-BUFs that PipeWire has not already mapped need a mapping of their own.
    if (memory == nullptr && data.type == SPA_DATA_DmaBuf && data.fd >= 0) {
      mapped.emplace(static_cast<int>(data.fd), std::size_t(data.mapoffset) + data.maxsize);
      if (mapped->memory() != nullptr) memory = mapped->memory() + data.mapoffset;
    }
    if (memory == nullptr) return;
    const StreamFrame frame{
        .pixels = memory + data.chunk->offset, .width = width, .height = height, .stride = stride, .order = *order};
    // The pixels point straight into the buffer or the mapping, so the handler must finish with
    // them, or copy them, before it returns.
    handlers.on_frame(frame, cursor);
  }

  void on_state_changed(pw_stream_state old_state, pw_stream_state state, const char* error) {
    if (state == PW_STREAM_STATE_ERROR) {
      end(std::string("the screen's stream failed (") + (error != nullptr ? error : "no reason given") + ")");
    } else if (state == PW_STREAM_STATE_UNCONNECTED && old_state != PW_STREAM_STATE_UNCONNECTED) {
      end("the screen's stream ended (the display or the screen sharing went away)");
    }
  }

  // Lambdas without captures convert to the C function pointers PipeWire expects; `data` is the
  // Loop passed when the listener was added.
  static pw_stream_events stream_events() {
    pw_stream_events events{};
    events.version = PW_VERSION_STREAM_EVENTS;
    events.state_changed = [](void* data, pw_stream_state old_state, pw_stream_state state, const char* error) {
      static_cast<Loop*>(data)->on_state_changed(old_state, state, error);
    };
    events.param_changed = [](void* data, std::uint32_t id, const spa_pod* param) {
      static_cast<Loop*>(data)->on_param_changed(id, param);
    };
    events.process = [](void* data) { static_cast<Loop*>(data)->on_process(); };
    return events;
  }

  static pw_core_events core_events() {
    pw_core_events events{};
    events.version = PW_VERSION_CORE_EVENTS;
    events.error = [](void* data, std::uint32_t id, int, int result, const char* message) {
      // Errors about other objects are ignored here; only one on the core itself means that the
      // connection is lost.
      if (id != PW_ID_CORE) return;
      static_cast<Loop*>(data)->end(std::string("PipeWire stopped the screen's stream (") +
                                    (message != nullptr ? message : spa_strerror(result)) + ")");
    };
    return events;
  }

  // Referred to by the listeners while they are added.
  const pw_stream_events stream_listener_events = stream_events();
  const pw_core_events core_listener_events = core_events();
};

// Moving the pointer leaves the Loop at the address its listeners hold.
PipewireStream::PipewireStream(std::unique_ptr<Loop> loop) : loop_(std::move(loop)) {}

// Defined here because Loop is a complete type only in this source, and the unique_ptr needs that
// to delete it.
PipewireStream::~PipewireStream() = default;

// Takes over the descriptor: the early failures close it here, and from pw_context_connect_fd() on
// PipeWire owns it and closes it, also on error. Success means that connecting has begun; later
// failures arrive through on_end.
common::Result<std::unique_ptr<PipewireStream>> PipewireStream::open(int pipewire_descriptor, std::uint32_t node_id,
                                                                     std::uint32_t max_frames_per_second,
                                                                     StreamHandlers handlers) {
  // Balanced by pw_deinit() in Loop's destructor, so it has to come before the Loop is made.
  pw_init(nullptr, nullptr);
  auto loop = std::make_unique<Loop>();
  loop->handlers = std::move(handlers);
  // A rate of zero becomes one, so the range offered below never has a maximum of nothing.
  loop->max_frames_per_second = std::max<std::uint32_t>(1, max_frames_per_second);
  loop->thread_loop = pw_thread_loop_new("pipewire-capture", nullptr);
  if (loop->thread_loop == nullptr) {
    ::close(pipewire_descriptor);
    return common::AppError::message("PipeWire could not start its thread");
  }
  loop->context = pw_context_new(pw_thread_loop_get_loop(loop->thread_loop), nullptr, 0);
  if (loop->context == nullptr) {
    ::close(pipewire_descriptor);
    return common::AppError::message("PipeWire could not be set up");
  }
  if (pw_thread_loop_start(loop->thread_loop) < 0) {
    ::close(pipewire_descriptor);
    return common::AppError::message("PipeWire could not start its thread");
  }
  // The thread is already running, so the lock keeps callbacks out until the core, the stream and
  // their listeners are all in place.
  pw_thread_loop_lock(loop->thread_loop);
  const auto unlock = [&] { pw_thread_loop_unlock(loop->thread_loop); };
  loop->core = pw_context_connect_fd(loop->context, pipewire_descriptor, nullptr, 0);
  if (loop->core == nullptr) {
    // Each return from here on unlocks first, because destroying the Loop stops the thread and
    // would otherwise wait on it with the lock held.
    unlock();
    return common::AppError::message("the screen's PipeWire connection was refused");
  }
  pw_core_add_listener(loop->core, &loop->core_listener, &loop->core_listener_events, loop.get());
  loop->stream = pw_stream_new(loop->core, "Vantorix screen capture",
                               pw_properties_new(PW_KEY_MEDIA_TYPE, "Video", PW_KEY_MEDIA_CATEGORY, "Capture",
                                                 PW_KEY_MEDIA_ROLE, "Screen", nullptr));
  if (loop->stream == nullptr) {
    unlock();
    return common::AppError::message("PipeWire could not create the screen's stream");
  }
  pw_stream_add_listener(loop->stream, &loop->stream_listener, &loop->stream_listener_events, loop.get());

  std::array<std::uint8_t, 1024> storage{};
  spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage.data(), storage.size());
  spa_rectangle default_size{1920, 1080};
  spa_rectangle least_size{1, 1};
  spa_rectangle largest_size{kLargestSide, kLargestSide};
  // A frame rate of 0/1 means a variable one, as a screen only sends pictures when something
  // changes; the cap goes into the maximum rate instead. For a limit of 60 that is a range from
  // 0/1 to 60/1, preferring 60/1.
  spa_fraction no_rate{0, 1};
  spa_fraction default_rate{loop->max_frames_per_second, 1};
  spa_fraction least_rate{0, 1};
  spa_fraction most_rate{loop->max_frames_per_second, 1};
  // The count of 9 is the preferred format followed by the eight choices, which is why BGRx
  // appears twice. A format added here also needs a case in order_of().
  const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
      SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
      SPA_POD_CHOICE_ENUM_Id(9, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRx, SPA_VIDEO_FORMAT_BGRA,
                             SPA_VIDEO_FORMAT_RGBx, SPA_VIDEO_FORMAT_RGBA, SPA_VIDEO_FORMAT_xRGB, SPA_VIDEO_FORMAT_ARGB,
                             SPA_VIDEO_FORMAT_xBGR, SPA_VIDEO_FORMAT_ABGR),
      SPA_FORMAT_VIDEO_size, SPA_POD_CHOICE_RANGE_Rectangle(&default_size, &least_size, &largest_size),
      SPA_FORMAT_VIDEO_framerate, SPA_POD_Fraction(&no_rate), SPA_FORMAT_VIDEO_maxFramerate,
      SPA_POD_CHOICE_RANGE_Fraction(&default_rate, &least_rate, &most_rate)));
  // Mapping is left to PipeWire where it can do it, which fills the data pointer that deliver()
  // tries first.
  const int connected = pw_stream_connect(
      loop->stream, PW_DIRECTION_INPUT, node_id,
      static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS), &format, 1);
  unlock();
  if (connected < 0) {
    return common::AppError::message(std::string("PipeWire could not connect to the screen's stream (") +
                                     spa_strerror(connected) + ")");
  }
  return std::unique_ptr<PipewireStream>(new PipewireStream(std::move(loop)));
}

}  // namespace vantorix::platform::linux
