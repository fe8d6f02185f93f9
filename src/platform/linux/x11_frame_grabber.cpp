#include "platform/linux/x11_frame_grabber.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <string>
#include <utility>

namespace vantorix::platform::linux {

namespace {

using common::AppError;

constexpr std::uint32_t kAllPlanes = ~0u;

AppError request_failed(const char* what, const xcb_generic_error_t* error) {
  return AppError::message(std::string("the X server refused ") + what +
                           (error ? " (error " + std::to_string(error->error_code) + ")" : ""));
}

// A System V shared-memory segment attached to this process and to the X server. It is marked
// for removal as soon as both are attached, so it disappears with the last of them, also after
// a crash.
struct AttachedSegment {
  xcb_shm_seg_t seg;
  std::uint8_t* address;
};

std::optional<AttachedSegment> attach_segment(xcb_connection_t* c, std::size_t size) {
  int id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
  if (id < 0) return std::nullopt;
  void* address = shmat(id, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(id, IPC_RMID, nullptr);
    return std::nullopt;
  }
  xcb_shm_seg_t seg = xcb_generate_id(c);
  Reply<xcb_generic_error_t> error(
      xcb_request_check(c, xcb_shm_attach_checked(c, seg, static_cast<std::uint32_t>(id), 0)));
  shmctl(id, IPC_RMID, nullptr);
  if (error) {
    shmdt(address);
    return std::nullopt;
  }
  return AttachedSegment{seg, static_cast<std::uint8_t*>(address)};
}

constexpr std::size_t kKeptSegments = 3;

}  // namespace

// The grabber's own segment, reused by every grab.
class X11FrameGrabber::SharedSegment {
 public:
  static std::unique_ptr<SharedSegment> create(xcb_connection_t* c, std::size_t size) {
    auto attached = attach_segment(c, size);
    if (!attached) return nullptr;
    return std::make_unique<SharedSegment>(c, attached->seg, attached->address, size);
  }

  // Reached only through create(): the class is private to the grabber.
  SharedSegment(xcb_connection_t* c, xcb_shm_seg_t seg, std::uint8_t* address, std::size_t size)
      : connection_(c), seg_(seg), address_(address), size_(size) {}

  SharedSegment(const SharedSegment&) = delete;
  SharedSegment& operator=(const SharedSegment&) = delete;
  ~SharedSegment() {
    xcb_shm_detach(connection_, seg_);
    xcb_flush(connection_);
    shmdt(address_);
  }

  xcb_shm_seg_t id() const { return seg_; }
  std::uint8_t* address() const { return address_; }
  std::size_t size() const { return size_; }

 private:
  xcb_connection_t* connection_;  // outlives the segment: the grabber's connection
  xcb_shm_seg_t seg_;
  std::uint8_t* address_;
  std::size_t size_;
};

// A segment whose frames callers keep. The grabber detaches the server's side; the last holder of
// the memory, on whatever thread, only unmaps it.
class X11FrameGrabber::KeptSegment {
 public:
  KeptSegment(xcb_shm_seg_t seg, std::uint8_t* address, std::size_t size) : seg_(seg), address_(address), size_(size) {}
  KeptSegment(const KeptSegment&) = delete;
  KeptSegment& operator=(const KeptSegment&) = delete;
  ~KeptSegment() { shmdt(address_); }

  xcb_shm_seg_t id() const { return seg_; }
  std::uint8_t* address() const { return address_; }
  std::size_t size() const { return size_; }

 private:
  xcb_shm_seg_t seg_;
  std::uint8_t* address_;
  std::size_t size_;
};

X11FrameGrabber::X11FrameGrabber(const X11Connection& connection)
    : connection_(&connection), can_share_memory_(connection.has_shm()) {}
X11FrameGrabber::X11FrameGrabber(X11FrameGrabber&&) noexcept = default;
X11FrameGrabber& X11FrameGrabber::operator=(X11FrameGrabber&& other) noexcept {
  if (this != &other) {
    detach_kept_segments();
    connection_ = other.connection_;
    can_share_memory_ = other.can_share_memory_;
    segment_ = std::move(other.segment_);
    kept_ = std::move(other.kept_);
    last_image_ = std::move(other.last_image_);
  }
  return *this;
}
X11FrameGrabber::~X11FrameGrabber() { detach_kept_segments(); }

void X11FrameGrabber::detach_kept_segments() {
  if (kept_.empty()) return;
  if (connection_->is_alive()) {
    for (const auto& segment : kept_) xcb_shm_detach(connection_->get(), segment->id());
    xcb_flush(connection_->get());
  }
  kept_.clear();
}

std::optional<X11FrameGrabber::KeptFrame> X11FrameGrabber::grab_to_keep(xcb_drawable_t drawable, std::int16_t x,
                                                                        std::int16_t y, std::uint16_t width,
                                                                        std::uint16_t height) {
  if (!can_share_memory_ || width == 0 || height == 0) return std::nullopt;
  const std::size_t size = std::size_t{width} * height * 4;
  xcb_connection_t* c = connection_->get();
  std::shared_ptr<KeptSegment> chosen;
  for (auto& segment : kept_) {
    if (segment.use_count() != 1) continue;  // a frame in it is still kept
    if (segment->size() < size) {
      xcb_shm_detach(c, segment->id());
      segment.reset();
    }
    chosen = segment;
    break;
  }
  // The holder's last reads of a freed segment come before the server writes to it again.
  std::atomic_thread_fence(std::memory_order_acquire);
  if (!chosen) {
    std::erase(kept_, nullptr);
    if (kept_.size() >= kKeptSegments) return std::nullopt;
    auto attached = attach_segment(c, size);
    if (!attached) return std::nullopt;
    chosen = std::make_shared<KeptSegment>(attached->seg, attached->address, size);
    kept_.push_back(chosen);
  }
  xcb_generic_error_t* raw_error = nullptr;
  Reply<xcb_shm_get_image_reply_t> answer(xcb_shm_get_image_reply(
      c, xcb_shm_get_image(c, drawable, x, y, width, height, kAllPlanes, XCB_IMAGE_FORMAT_Z_PIXMAP, chosen->id(), 0),
      &raw_error));
  Reply<xcb_generic_error_t> error(raw_error);
  if (!answer) return std::nullopt;
  BgraFrame frame{chosen->address(), width, height, std::size_t{width} * 4};
  return KeptFrame{frame, std::shared_ptr<std::uint8_t>(chosen, chosen->address())};
}

bool X11FrameGrabber::uses_shared_memory() const { return can_share_memory_; }

common::Result<BgraFrame> X11FrameGrabber::grab(xcb_drawable_t drawable, std::int16_t x, std::int16_t y,
                                                std::uint16_t width, std::uint16_t height) {
  if (width == 0 || height == 0) return AppError::message("the area to capture is empty");
  if (has_segment_of(std::size_t{width} * height * 4)) return grab_through_segment(drawable, x, y, width, height);
  return grab_through_request(drawable, x, y, width, height);
}

bool X11FrameGrabber::has_segment_of(std::size_t size) {
  if (!can_share_memory_) return false;
  if (!segment_ || segment_->size() < size) {
    segment_.reset();
    segment_ = SharedSegment::create(connection_->get(), size);
    // A server on another machine, or a sandbox without System V memory: plain requests.
    if (!segment_) can_share_memory_ = false;
  }
  return segment_ != nullptr;
}

common::Result<std::vector<BgraFrame>> X11FrameGrabber::grab_areas(xcb_drawable_t drawable,
                                                                   std::span<const PixelArea> areas) {
  if (areas.empty()) return std::vector<BgraFrame>{};  // a segment of no bytes cannot be made
  std::size_t total = 0;
  for (const PixelArea& area : areas) {
    if (area.is_empty()) return AppError::message("the area to capture is empty");
    total += static_cast<std::size_t>(area.pixel_count()) * 4;
  }
  if (!has_segment_of(total)) return AppError::message("the X server shares no memory with this process");
  xcb_connection_t* c = connection_->get();
  // Every request first, then every answer: one round trip for all of them.
  std::vector<xcb_shm_get_image_cookie_t> cookies;
  std::vector<BgraFrame> frames;
  std::size_t offset = 0;
  for (const PixelArea& area : areas) {
    const auto width = static_cast<std::uint16_t>(area.width);
    const auto height = static_cast<std::uint16_t>(area.height);
    cookies.push_back(xcb_shm_get_image(c, drawable, static_cast<std::int16_t>(area.x),
                                        static_cast<std::int16_t>(area.y), width, height, kAllPlanes,
                                        XCB_IMAGE_FORMAT_Z_PIXMAP, segment_->id(), static_cast<std::uint32_t>(offset)));
    frames.push_back({segment_->address() + offset, width, height, std::size_t{width} * 4});
    offset += std::size_t{width} * height * 4;
  }
  std::optional<AppError> failure;
  for (const auto& cookie : cookies) {
    xcb_generic_error_t* raw_error = nullptr;
    Reply<xcb_shm_get_image_reply_t> answer(xcb_shm_get_image_reply(c, cookie, &raw_error));
    Reply<xcb_generic_error_t> error(raw_error);
    if (!answer && !failure) failure = request_failed("a shared-memory image", error.get());
  }
  if (failure) return *failure;
  return frames;
}

common::Result<BgraFrame> X11FrameGrabber::grab_through_segment(xcb_drawable_t drawable, std::int16_t x, std::int16_t y,
                                                                std::uint16_t width, std::uint16_t height) {
  xcb_connection_t* c = connection_->get();
  xcb_generic_error_t* raw_error = nullptr;
  Reply<xcb_shm_get_image_reply_t> answer(xcb_shm_get_image_reply(
      c, xcb_shm_get_image(c, drawable, x, y, width, height, kAllPlanes, XCB_IMAGE_FORMAT_Z_PIXMAP, segment_->id(), 0),
      &raw_error));
  Reply<xcb_generic_error_t> error(raw_error);
  if (!answer) return request_failed("a shared-memory image", error.get());
  return BgraFrame{segment_->address(), width, height, std::size_t{width} * 4};
}

common::Result<BgraFrame> X11FrameGrabber::grab_through_request(xcb_drawable_t drawable, std::int16_t x, std::int16_t y,
                                                                std::uint16_t width, std::uint16_t height) {
  xcb_connection_t* c = connection_->get();
  xcb_generic_error_t* raw_error = nullptr;
  last_image_.reset(xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, x, y, width, height, kAllPlanes), &raw_error));
  Reply<xcb_generic_error_t> error(raw_error);
  if (!last_image_) return request_failed("an image", error.get());
  if (static_cast<std::size_t>(xcb_get_image_data_length(last_image_.get())) < std::size_t{width} * height * 4) {
    return AppError::message("the X server sent a short image");
  }
  return BgraFrame{xcb_get_image_data(last_image_.get()), width, height, std::size_t{width} * 4};
}

}  // namespace vantorix::platform::linux
