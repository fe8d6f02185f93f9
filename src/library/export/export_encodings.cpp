/*
 * Keeps one session per running export and feeds its encoder strictly by number, whatever order
 * the calls arrive in. A begin opens an encoder on a temporary file and registers the session
 * under a random id; the other calls look that id up, lock the session and work on it. Frames and
 * sound chunks that come early wait in maps until their number is due. Finish and cancel first
 * take the session out of the registry, then release the encoder and remove the file. The
 * registry's lock is held just for the lookup, while the session's own lock covers the slow
 * encoding.
 */
#include "library/export/export_encodings.h"

#include "common/random_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

namespace vantorix::library {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;

namespace {

constexpr std::string_view kNoEncoders = "This computer cannot encode exported videos.";
constexpr std::string_view kSoundNotSamples = "The export's sound is not whole stereo samples.";
constexpr std::size_t kIdBytes = 16;

// The error_code overload does not throw on a failed removal, so clean-up cannot replace the
// result the caller is about to return.
void remove_quietly(const fs::path& file) {
  std::error_code ignored;  // a file already gone needs no removing
  fs::remove(file, ignored);
}

// Below this share of its own size a picture is shrunk by averaging before it is placed; above
// it, sampling between its pixels reads every one.
constexpr double kShrinkBelow = 0.75;

// The size to read a recording's picture at for a placement: its own, or about the size it is
// drawn at when that is much smaller.
platform::PictureSize reading_size(const platform::VideoPictureReader& reader, const ExportRect& drawn) {
  // Both sides must be well below the recording's own. For a 1920x1080 recording the limits are
  // 1440 and 810: drawn at 1280x720 it is read at 1280x720, drawn at 1600x900 it is read at its
  // own size, which the empty answer stands for. Written as a negation so that a NaN length also
  // ends there.
  const double width = reader.width();
  const double height = reader.height();
  if (!(drawn.width < width * kShrinkBelow && drawn.height < height * kShrinkBelow)) return {};
  // Rounds up and never goes below 2, so 640.2 gives 641 and 0.4 gives 2.
  const auto side = [](double length) { return static_cast<std::uint32_t>(std::max(2.0, std::ceil(length))); };
  return {side(drawn.width), side(drawn.height)};
}

Result<std::vector<std::uint8_t>> read_whole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return AppError::file(file.string() + ": the finished export could not be read");
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return AppError::file(file.string() + ": the finished export could not be read");
  return bytes;
}

}  // namespace

// A frame waiting for its turn: its pixels, or what the core composes it from.
struct ExportEncodings::PendingFrame {
  // An owned copy, because the caller's span need not outlive the call that brought it. Used when
  // `composed` is empty.
  std::vector<std::uint8_t> pixels;
  std::optional<ComposedFrame> composed;
  bool is_key_frame = false;
};

namespace {

// The layer of number `index` when the frame uses one (null when it does not); the ones before it
// are done with, as later frames use it or later ones.
Result<const OverlayLayer*> take_layer(std::map<std::uint64_t, OverlayLayer>& layers,
                                       std::optional<std::uint64_t> index) {
  // A null pointer inside a successful result means "no layer wanted" and erases nothing; a
  // missing layer is an error instead. With layers 1, 2 and 5 held, asking for 5 erases 1 and 2.
  // The pointer refers into the map and stays valid until that entry is erased or replaced.
  if (!index) return nullptr;
  auto found = layers.find(*index);
  if (found == layers.end()) return AppError::message(std::string(kUnknownLayer));
  layers.erase(layers.begin(), found);
  return &found->second;
}

}  // namespace

struct ExportEncodings::Session {
  std::unique_ptr<platform::ExportEncoder> encoder;
  fs::path file;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // The number of the frame to encode next, which is also how many have been encoded. Between
  // successful calls every key in `frames_ahead` is greater than this.
  std::uint64_t next_frame = 0;
  std::map<std::uint64_t, PendingFrame> frames_ahead;
  std::unique_ptr<platform::VideoPictureReader> recording;
  std::unique_ptr<platform::VideoPictureReader> camera;
  std::map<std::uint64_t, std::vector<std::uint8_t>> layers;
  std::map<std::uint64_t, OverlayLayer> overlays;
  std::map<std::uint64_t, OverlayLayer> camera_shadows;
  std::vector<std::uint8_t> composed;  // the frame being composed, reused
  std::uint64_t next_chunk = 0;
  std::map<std::uint64_t, std::vector<float>> chunks_ahead;
  // The first failure: every later call answers it, so the interface stops at its next frame.
  std::optional<AppError> failure;

  // Records the error for later calls unless one is already kept, and returns it so that callers
  // can fail in a single statement.
  Result<void> failed_with(AppError error) {
    if (!failure) failure = error;
    return error;
  }

  // Without a plan the pixels go straight to the encoder. With one, the frame is painted from back
  // to front: under layer, recording, camera shadow, camera, over layer. Changing that order
  // changes what covers what.
  Result<void> encode(std::span<const std::uint8_t> pixels, const std::optional<ComposedFrame>& plan_or_pixels,
                      bool is_key_frame) {
    if (!plan_or_pixels) return encoder->add_frame(pixels, is_key_frame);
    const ComposedFrame& plan = *plan_or_pixels;
    if (!recording) return AppError::message(std::string(kNoRecordingOpened));
    auto under = layers.find(plan.under_layer);
    if (under == layers.end()) return AppError::message(std::string(kUnknownLayer));
    // Later frames use this layer or later ones: the earlier ones are done with.
    layers.erase(layers.begin(), under);
    // Copied, not painted in place, because following frames may use the same layer again and need
    // it unmarked. Assigning into the kept buffer reuses its memory from frame to frame.
    composed.assign(under->second.begin(), under->second.end());
    const OverlayLayer* over = nullptr;
    // The test is whether the lookup succeeded, not whether there is a layer: a frame without one
    // gets a null pointer here and carries on.
    if (auto found = take_layer(overlays, plan.over_layer); !found) {
      return found.error();
    } else {
      over = *found;
    }
    const OverlayLayer* shadow = nullptr;
    if (auto found = take_layer(camera_shadows, plan.camera_shadow); !found) {
      return found.error();
    } else {
      shadow = *found;
    }
    auto picture = recording->picture_at(plan.source_time, reading_size(*recording, plan.placement.picture));
    if (!picture) return picture.error();
    place_picture(composed, width, height, *picture, plan.placement);
    if (shadow != nullptr) blend_overlay(composed, width, height, *shadow);
    if (plan.camera) {
      if (!camera) return AppError::message(std::string(kNoCameraOpened));
      // Read at the same `source_time` as the screen's picture, which keeps the two recordings in
      // step.
      auto face = camera->picture_at(plan.source_time, reading_size(*camera, plan.camera->picture));
      if (!face) return face.error();
      place_picture(composed, width, height, *face, *plan.camera);
    }
    if (over != nullptr) blend_overlay(composed, width, height, *over);
    return encoder->add_frame(composed, is_key_frame);
  }
};

ExportEncodings::ExportEncodings(std::shared_ptr<platform::ExportEncoders> encoders,
                                 std::shared_ptr<platform::VideoPictures> pictures, fs::path folder)
    : shared_(std::make_shared<Shared>()) {
  shared_->encoders = std::move(encoders);
  shared_->pictures = std::move(pictures);
  shared_->folder = std::move(folder);
}

Result<std::string> ExportEncodings::begin(const platform::ExportEncoderSettings& settings) {
  if (!shared_->encoders) return AppError::message(std::string(kNoEncoders));
  std::error_code error;
  fs::create_directories(shared_->folder, error);
  if (error) return AppError::file(shared_->folder.string() + ": " + error.message());
  std::string id = common::random_hex(kIdBytes);
  const char* extension = settings.container == platform::ExportContainer::Webm  ? ".webm"
                          : settings.container == platform::ExportContainer::Mov ? ".mov"
                                                                                 : ".mp4";
  fs::path file = shared_->folder / (id + extension);
  auto encoder = shared_->encoders->open(settings, file);
  if (!encoder) {
    // The encoder may already have created the file before it failed.
    remove_quietly(file);
    return encoder.error();
  }
  Session opened;
  opened.encoder = std::move(*encoder);
  opened.file = file;
  opened.width = settings.width;
  opened.height = settings.height;
  // The session is complete before it enters the registry, so no other call can find it half set
  // up.
  auto session = std::make_shared<common::Guarded<Session>>(std::move(opened));
  shared_->sessions.lock_ignoring_poison()->emplace(id, std::move(session));
  return id;
}

// Answers a shared pointer and drops the registry's lock on return. Callers lock the session
// afterwards, so a long encode in one session does not block lookups for others.
std::shared_ptr<common::Guarded<ExportEncodings::Session>> ExportEncodings::find(std::string_view id) const {
  auto sessions = shared_->sessions.lock_ignoring_poison();
  auto found = sessions->find(id);
  return found == sessions->end() ? nullptr : found->second;
}

// Finds and erases under one lock, so when finish and cancel race for the same id just one of them
// gets the session and the other sees an unknown id.
std::shared_ptr<common::Guarded<ExportEncodings::Session>> ExportEncodings::take(std::string_view id) const {
  auto sessions = shared_->sessions.lock_ignoring_poison();
  auto found = sessions->find(id);
  if (found == sessions->end()) return nullptr;
  auto session = std::move(found->second);
  sessions->erase(found);
  return session;
}

Result<void> ExportEncodings::open_recording(std::string_view id, ExportSource source, const fs::path& file) {
  auto guarded = find(id);
  if (!guarded) return AppError::message(std::string(kUnknownEncoding));
  if (!shared_->pictures) return AppError::message(std::string(kNoRecordingOpened));
  // Opened before the session is locked, so a slow open does not hold up its frames. A failure to
  // open is returned but not recorded in the session, which leaves the caller free to try again.
  auto reader = shared_->pictures->open(file);
  if (!reader) return reader.error();
  auto session = guarded->lock_ignoring_poison();
  if (session->failure) return *session->failure;
  (source == ExportSource::Camera ? session->camera : session->recording) = std::move(*reader);
  return {};
}

Result<void> ExportEncodings::add_layer(std::string_view id, std::uint64_t index,
                                        std::span<const std::uint8_t> yuv420) {
  auto guarded = find(id);
  if (!guarded) return AppError::message(std::string(kUnknownEncoding));
  auto session = guarded->lock_ignoring_poison();
  if (session->failure) return *session->failure;
  // A full-size brightness plane plus two quarter-size colour planes: 1920x1080 needs 3,110,400
  // bytes. The width is widened first so the product is computed in size_t. A wrong size fails the
  // whole encoding, not just this call.
  if (yuv420.size() != std::size_t{session->width} * session->height * 3 / 2) {
    return session->failed_with(AppError::message(std::string(kLayerWrongSize)));
  }
  session->layers.insert_or_assign(index, std::vector<std::uint8_t>(yuv420.begin(), yuv420.end()));
  return {};
}

Result<void> ExportEncodings::add_overlay(std::string_view id, OverlayKind kind, std::uint64_t index,
                                          OverlayRect rect, std::span<const std::uint8_t> rgba) {
  auto guarded = find(id);
  if (!guarded) return AppError::message(std::string(kUnknownEncoding));
  auto session = guarded->lock_ignoring_poison();
  if (session->failure) return *session->failure;
  // The frame's size goes in along with the rectangle. An empty answer is reported as a
  // wrong-sized layer and ends the encoding.
  auto overlay = overlay_from_rgba(rgba, rect.x, rect.y, rect.width, rect.height, session->width, session->height);
  if (!overlay) return session->failed_with(AppError::message(std::string(kLayerWrongSize)));
  (kind == OverlayKind::CameraShadow ? session->camera_shadows : session->overlays)
      .insert_or_assign(index, *std::move(overlay));
  return {};
}

Result<void> ExportEncodings::add_frame(std::string_view id, std::uint64_t index, std::span<const std::uint8_t> rgba,
                                        bool is_key_frame) {
  return add_pending(id, index, rgba, std::nullopt, is_key_frame);
}

Result<void> ExportEncodings::add_composed_frame(std::string_view id, std::uint64_t index, ComposedFrame frame,
                                                 bool is_key_frame) {
  return add_pending(id, index, {}, std::move(frame), is_key_frame);
}

// The session's lock is held while it encodes: its encoder takes one caller at a time, and the
// callers of other encodings never wait for it.
Result<void> ExportEncodings::add_pending(std::string_view id, std::uint64_t index, std::span<const std::uint8_t> pixels,
                                          std::optional<ComposedFrame> composed, bool is_key_frame) {
  // For frames arriving as 0, 2, 1: frame 0 is encoded at once, 2 waits, and 1 is encoded and then
  // releases 2 in the loop below, leaving `next_frame` at 3.
  auto guarded = find(id);
  if (!guarded) return AppError::message(std::string(kUnknownEncoding));
  auto session = guarded->lock_ignoring_poison();
  if (session->failure) return *session->failure;
  if (index < session->next_frame) return {};  // a repeat of a frame already encoded
  if (index > session->next_frame) {
    // The limit counts waiting frames only; the frame that is due is never refused by it, however
    // many wait.
    if (session->frames_ahead.size() >= kMaxFramesAhead) {
      return session->failed_with(AppError::message(std::string(kFramesTooFarAhead)));
    }
    // A composed frame waits as its plan alone. Its layers and pictures are looked up when its
    // turn comes, not now.
    session->frames_ahead.insert_or_assign(
        index, PendingFrame{std::vector<std::uint8_t>(pixels.begin(), pixels.end()), std::move(composed), is_key_frame});
    return {};
  }
  if (auto added = session->encode(pixels, composed, is_key_frame); !added) return session->failed_with(added.error());
  ++session->next_frame;
  // Runs until the first gap in the numbers. The lookup is repeated each time because the entry
  // just handled has been erased.
  for (auto next = session->frames_ahead.find(session->next_frame); next != session->frames_ahead.end();
       next = session->frames_ahead.find(session->next_frame)) {
    // Moved out before the erase, which destroys the entry; the pixels are then freed at the end
    // of each turn.
    PendingFrame waiting = std::move(next->second);
    session->frames_ahead.erase(next);
    if (auto added = session->encode(waiting.pixels, waiting.composed, waiting.is_key_frame); !added) {
      return session->failed_with(added.error());
    }
    ++session->next_frame;
  }
  return {};
}

Result<void> ExportEncodings::add_audio(std::string_view id, std::uint64_t index,
                                        std::span<const std::uint8_t> samples) {
  static_assert(std::endian::native == std::endian::little, "the interface sends little-endian samples");
  auto guarded = find(id);
  if (!guarded) return AppError::message(std::string(kUnknownEncoding));
  // One float for each channel, so 8 bytes for a stereo sample: 4096 bytes pass, 4100 do not. This
  // refusal is not recorded in the session, so a later call can still succeed.
  if (samples.size() % (sizeof(float) * platform::kExportAudioChannels) != 0) {
    return AppError::message(std::string(kSoundNotSamples));
  }
  std::vector<float> chunk(samples.size() / sizeof(float));
  // Copied bytewise because the incoming bytes need not be aligned for floats.
  std::memcpy(chunk.data(), samples.data(), samples.size());
  auto session = guarded->lock_ignoring_poison();
  if (session->failure) return *session->failure;
  if (index < session->next_chunk) return {};
  // Even the chunk that is due passes through the map, so the loop below is the one place that
  // feeds sound to the encoder.
  session->chunks_ahead.insert_or_assign(index, std::move(chunk));
  for (auto next = session->chunks_ahead.find(session->next_chunk); next != session->chunks_ahead.end();
       next = session->chunks_ahead.find(session->next_chunk)) {
    auto added = session->encoder->add_audio(next->second);
    // Erased only after the encoder call, which reads the samples from this entry.
    session->chunks_ahead.erase(next);
    if (!added) return session->failed_with(added.error());
    ++session->next_chunk;
  }
  return {};
}

Result<std::vector<std::uint8_t>> ExportEncodings::finish(std::string_view id) {
  auto guarded = take(id);
  if (!guarded) return AppError::message(std::string(kUnknownEncoding));
  // Waits for a call still working on this session. Declared after `guarded`, so the lock is
  // released before the pointer that may be the session's last owner.
  auto session = guarded->lock_ignoring_poison();
  const fs::path file = session->file;
  // Gathers every early return into one value, so the clean-up below runs on success and failure
  // alike.
  auto outcome = [&]() -> Result<std::vector<std::uint8_t>> {
    if (session->failure) return *session->failure;
    // Frames still waiting for an earlier one mean that one never came.
    if (!session->frames_ahead.empty()) return AppError::message(std::string(kFramesTooFarAhead));
    if (auto finished = session->encoder->finish(); !finished) return finished.error();
    // Released before the file is read, so the encoder no longer exists when its output is opened.
    session->encoder.reset();
    return read_whole(file);
  }();
  // Does the release for the paths that failed early; after a success the pointer is already
  // empty.
  session->encoder.reset();
  remove_quietly(file);
  return outcome;
}

void ExportEncodings::cancel(std::string_view id) {
  auto guarded = take(id);
  if (!guarded) return;
  auto session = guarded->lock_ignoring_poison();
  // The encoder goes before its file, since some systems refuse to remove a file that is still
  // open.
  session->encoder.reset();
  remove_quietly(session->file);
}

}  // namespace vantorix::library
