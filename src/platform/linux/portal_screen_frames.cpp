/*
 * Turns the frames of a PipeWire stream into numbered pictures that other threads can read or wait
 * for. The stream's callbacks feed it: a frame is cropped and copied without the lock, then
 * published under it, and waiting readers are woken. Readers get shared pointers, so a picture
 * lives as long as somebody holds it. One mutex guards the pictures, the counter, the last stream
 * size and the end reason; the display's geometry and the options stay fixed after construction.
 */
#include "platform/linux/portal_screen_frames.h"

#include "platform/linux/cursor_overlay.h"
#include "platform/linux/stream_pixels.h"

#include <utility>

namespace vantorix::platform::linux {

namespace {

// The display's size in points: what the portal says, else one point a pixel.
double logical_width(const PortalStream& shared, std::uint32_t stream_width) {
  return shared.width && *shared.width > 0 ? double(*shared.width) : double(stream_width);
}
double logical_height(const PortalStream& shared, std::uint32_t stream_height) {
  return shared.height && *shared.height > 0 ? double(*shared.height) : double(stream_height);
}

}  // namespace

// The result borrows the picture's memory, so the picture must outlive it. Rows are packed: a
// width of 1920 gives a stride of 7680 bytes.
BgraFrame bgrx_frame_of(const ScreenPicture& picture) {
  return BgraFrame{const_cast<std::uint8_t*>(picture.bgrx.data()), picture.width, picture.height,
                   std::size_t{picture.width} * 4};
}

PortalScreenFrames::PortalScreenFrames(std::unique_ptr<ScreenCastSession> session, const Options& options,
                                       std::shared_ptr<PortalPointer> pointer)
    : session_(std::move(session)),
      options_(options),
      shared_(session_->streams().front()),
      pointer_(std::move(pointer)) {
  // All four values are replaced together when either size is missing, so position and size come
  // from the same source.
  if (options.display_bounds && (!shared_.width || !shared_.height)) {
    shared_.x = static_cast<std::int32_t>(options.display_bounds->x);
    shared_.y = static_cast<std::int32_t>(options.display_bounds->y);
    shared_.width = static_cast<std::int32_t>(options.display_bounds->width);
    shared_.height = static_cast<std::int32_t>(options.display_bounds->height);
  }
}

PortalScreenFrames::~PortalScreenFrames() {
  // Stopped before forget(), since a cursor report arriving afterwards would set the pointer
  // again.
  stream_.reset();
  if (pointer_) pointer_->forget();
}

common::Result<std::unique_ptr<PortalScreenFrames>> PortalScreenFrames::open(std::unique_ptr<ScreenCastSession> session,
                                                                             const Options& options,
                                                                             std::shared_ptr<PortalPointer> pointer) {
  const int descriptor = session->take_pipewire_descriptor();
  if (descriptor < 0) return common::AppError::message("the screen's stream connection was used already");
  std::unique_ptr<PortalScreenFrames> frames(new PortalScreenFrames(std::move(session), options, std::move(pointer)));
  PortalScreenFrames* self = frames.get();
  auto stream = PipewireStream::open(
      descriptor, self->shared_.node_id, options.max_frames_per_second,
      StreamHandlers{.on_frame = [self](const StreamFrame& frame,
                                        const std::optional<StreamCursor>& cursor) { self->take(frame, cursor); },
                     .on_cursor =
                         [self](const StreamCursor& cursor) {
                           // take() calls follow_cursor() with the lock already held, so the lock
                           // is taken here and not inside it: the mutex is not recursive.
                           std::lock_guard lock(self->mutex_);
                           self->follow_cursor(
                               StreamFrame{.width = self->stream_width_, .height = self->stream_height_}, cursor);
                         },
                     .on_end = [self](const std::string& why) { self->end(why); }});
  if (!stream) return stream.error();
  frames->stream_ = std::move(*stream);
  return frames;
}

void PortalScreenFrames::follow_cursor(const StreamFrame& frame, const StreamCursor& cursor) {
  if (!pointer_ || frame.width == 0 || frame.height == 0) return;
  // Stream pixels to desktop points: a stream 3840 wide on a display of 1920 points gives 0.5, so
  // a cursor at 1000 on a display starting at 1920 is reported at 1920 + 500 = 2420.
  const double points_x = logical_width(shared_, frame.width) / frame.width;
  const double points_y = logical_height(shared_, frame.height) / frame.height;
  pointer_->report(Point{shared_.x.value_or(0) + cursor.x * points_x, shared_.y.value_or(0) + cursor.y * points_y});
}

void PortalScreenFrames::take(const StreamFrame& frame, const std::optional<StreamCursor>& cursor) {
  const auto area = stream_crop(frame.width, frame.height, logical_width(shared_, frame.width),
                                logical_height(shared_, frame.height), options_.source_rect);
  std::shared_ptr<ScreenPicture> picture;
  {
    std::lock_guard lock(mutex_);
    // Done before the area check, so the pointer keeps moving even when the wanted area lies
    // outside the stream.
    stream_width_ = frame.width;
    stream_height_ = frame.height;
    if (cursor) follow_cursor(frame, *cursor);
    if (!area) return;  // the area lies outside what the stream shows now
    const std::size_t bytes = std::size_t(area->width) * area->height * 4;
    // Only this object holds the spare: no reader can come by it any more.
    if (spare_ && spare_.use_count() == 1 && spare_->bgrx.size() == bytes) picture = std::move(spare_);
  }
  const auto width = static_cast<std::uint32_t>(area->width);
  const auto height = static_cast<std::uint32_t>(area->height);
  if (!picture) {
    picture = std::make_shared<ScreenPicture>(ScreenPicture{
        .width = width, .height = height, .bgrx = std::vector<std::uint8_t>(std::size_t{width} * height * 4)});
  }
  const BgraFrame target{picture->bgrx.data(), width, height, std::size_t{width} * 4};
  copy_as_bgrx(frame.order, frame.pixels, frame.stride, *area, target);
  if (options_.draws_cursor && cursor && cursor->image) draw_cursor(*cursor->image, target, area->x, area->y);
  {
    // Picture, time and number change under one lock, so no reader pairs a number with another
    // picture's time.
    std::lock_guard lock(mutex_);
    spare_ = std::exchange(newest_, std::move(picture));
    newest_at_ = std::chrono::steady_clock::now();
    ++number_;
    // With 3 kept, picture 6 pushes out picture 3 and leaves 4, 5 and 6. At 1 the deque stays
    // empty and readers fall back to newest_.
    if (options_.kept_pictures > 1) {
      kept_.push_back(Numbered{number_, DisplayFrameSample{newest_at_, newest_}});
      if (kept_.size() > options_.kept_pictures) kept_.pop_front();
    }
  }
  arrived_.notify_all();
}

void PortalScreenFrames::end(const std::string& why) {
  {
    std::lock_guard lock(mutex_);
    // The first reason stays and later ones are dropped. Pictures already published remain
    // readable.
    if (!end_reason_) end_reason_ = why;
  }
  if (pointer_) pointer_->forget();
  arrived_.notify_all();
}

std::optional<PortalScreenFrames::Numbered> PortalScreenFrames::newest() {
  std::lock_guard lock(mutex_);
  if (!newest_) return std::nullopt;
  return Numbered{number_, DisplayFrameSample{newest_at_, newest_}};
}

std::optional<PortalScreenFrames::Numbered> PortalScreenFrames::wait_after(
    std::uint64_t after, std::chrono::steady_clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  arrived_.wait_until(lock, deadline, [&] { return number_ > after || end_reason_.has_value(); });
  // A picture that is new enough wins over an ended stream. The newest is returned, not the next
  // in line: with after 3 and number_ 7 it is picture 7.
  if (number_ <= after || !newest_) return std::nullopt;
  return Numbered{number_, DisplayFrameSample{newest_at_, newest_}};
}

std::optional<PortalScreenFrames::Numbered> PortalScreenFrames::next_after(std::uint64_t after) {
  std::lock_guard lock(mutex_);
  if (!newest_) return std::nullopt;
  // The first match is the oldest: with 4, 5 and 6 kept, after 4 gives 5 and after 1 gives 4.
  // After 6 gives 6 again, so a caller must compare numbers to notice a repeat.
  for (const Numbered& kept : kept_) {
    if (kept.number > after) return kept;
  }
  return Numbered{number_, DisplayFrameSample{newest_at_, newest_}};
}

std::optional<DisplayFrameSample> PortalScreenFrames::latest_before(std::chrono::steady_clock::time_point instant) {
  std::lock_guard lock(mutex_);
  if (!newest_) return std::nullopt;
  if (kept_.empty()) return DisplayFrameSample{newest_at_, newest_};
  // Searched from the newest, strictly before: with pictures at 10, 20 and 30 ms, instant 30 gives
  // the one at 20, and instant 5 falls back to the one at 10.
  for (auto kept = kept_.rbegin(); kept != kept_.rend(); ++kept) {
    if (kept->sample.at < instant) return kept->sample;
  }
  return kept_.front().sample;
}

std::optional<std::string> PortalScreenFrames::end_reason() {
  std::lock_guard lock(mutex_);
  return end_reason_;
}

}  // namespace vantorix::platform::linux
