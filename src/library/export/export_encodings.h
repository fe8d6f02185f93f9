#pragma once

#include "common/guarded.h"
#include "common/result.h"
#include "library/export/frame_composition.h"
#include "platform/export_encoder.h"
#include "platform/video_pictures.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library {

inline constexpr std::string_view kExportEncodingsFolder = "export-encodings";
inline constexpr std::string_view kEncodingIdHeader = "x-encoding-id";
inline constexpr std::string_view kFrameIndexHeader = "x-frame-index";
inline constexpr std::string_view kKeyFrameHeader = "x-key-frame";
inline constexpr std::string_view kChunkIndexHeader = "x-chunk-index";
inline constexpr std::string_view kLayerIndexHeader = "x-layer-index";
inline constexpr std::string_view kLayerXHeader = "x-layer-x";
inline constexpr std::string_view kLayerYHeader = "x-layer-y";
inline constexpr std::string_view kLayerWidthHeader = "x-layer-width";
inline constexpr std::string_view kLayerHeightHeader = "x-layer-height";
inline constexpr std::string_view kLayerKindHeader = "x-layer-kind";

inline constexpr std::string_view kUnknownEncoding = "This export is no longer being encoded.";
inline constexpr std::string_view kFramesTooFarAhead = "The export's frames arrived too far out of order.";
inline constexpr std::string_view kNoRecordingOpened = "The export's recording was not opened before its frames.";
inline constexpr std::string_view kNoCameraOpened = "The export's camera recording was not opened before its frames.";
inline constexpr std::string_view kUnknownLayer = "The export's frame needs a layer that did not arrive.";
inline constexpr std::string_view kLayerWrongSize = "The export's layer is not one frame's pictures.";

// Which of an export's recordings: the screen's (or the one combined recording), or the camera's
// of a recording with the camera kept apart.
enum class ExportSource { Screen, Camera };

// A frame the core composes: the layer the interface drew beneath the picture (its number, as
// given to add_layer), the recording's picture of `source_time` placed over it, the camera's
// picture of that time over that where the frame shows it, and over all the overlay layer of that
// number (add_overlay), when the frame has one.
struct ComposedFrame {
  std::chrono::microseconds source_time{0};
  std::uint64_t under_layer = 0;
  PicturePlacement placement;
  std::optional<std::uint64_t> over_layer;
  std::optional<PicturePlacement> camera;
  // The shadow the camera casts on the screen's picture: an overlay of the shadows' own numbering,
  // blended before the camera's picture.
  std::optional<std::uint64_t> camera_shadow;
};

// What an overlay layer is: drawn over everything, or the camera's shadow beneath its picture.
// Each kind is numbered apart.
enum class OverlayKind { Over, CameraShadow };

// Where an overlay layer lies in the frame, in pixels.
struct OverlayRect {
  std::uint32_t x = 0;
  std::uint32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

// The exports that the core encodes for the interface. The interface renders each frame and
// sends its pixels, or has the core compose it: the core decodes the recording and places its
// picture over a layer the interface drew, which is sent once for all the frames it lies under.
// Calls may arrive in any order over several connections, so frames and sound chunks carry
// their numbers and are encoded in number order. A finished file is read whole into
// the answer and its temporary file removed; a cancelled or abandoned one is removed too.
// Thread-safe: calls for different encodings run side by side; those for one take turns.
class ExportEncodings {
 public:
  using synchronisation = common::SynchronisesItself;

  // Frames held while an earlier one has not arrived; each holds a whole picture.
  static constexpr std::size_t kMaxFramesAhead = 32;

  // `encoders` may be null (a build without them): every begin then fails with a sentence; so may
  // `pictures`, and then no recording opens.
  ExportEncodings(std::shared_ptr<platform::ExportEncoders> encoders, std::shared_ptr<platform::VideoPictures> pictures,
                  std::filesystem::path folder);

  common::Result<std::string> begin(const platform::ExportEncoderSettings& settings);
  // Frame `index` (from 0) of the encoding; `rgba` is copied only when it must wait for earlier ones.
  common::Result<void> add_frame(std::string_view id, std::uint64_t index, std::span<const std::uint8_t> rgba,
                                 bool is_key_frame);
  // Opens the recording whose pictures composed frames show; `file` is checked by the caller.
  common::Result<void> open_recording(std::string_view id, ExportSource source, const std::filesystem::path& file);
  // Layer `index` of the encoding: packed YUV 4:2:0 planes of the frame's size. Layers are
  // numbered in the order of the frames that use them; once a frame uses one, earlier ones go.
  common::Result<void> add_layer(std::string_view id, std::uint64_t index, std::span<const std::uint8_t> yuv420);
  // Overlay layer `index`: RGBA pixels (straight alpha) of `rect`, numbered as layers are.
  common::Result<void> add_overlay(std::string_view id, OverlayKind kind, std::uint64_t index, OverlayRect rect,
                                   std::span<const std::uint8_t> rgba);
  // Frame `index`, composed in the core; its layers must have arrived.
  common::Result<void> add_composed_frame(std::string_view id, std::uint64_t index, ComposedFrame frame,
                                          bool is_key_frame);
  // Sound chunk `index` (from 0): little-endian interleaved stereo float samples.
  common::Result<void> add_audio(std::string_view id, std::uint64_t index, std::span<const std::uint8_t> samples);
  // Completes the file and answers its bytes; the encoding is gone afterwards, whatever happened.
  common::Result<std::vector<std::uint8_t>> finish(std::string_view id);
  // Drops the encoding and its file; an unknown id is already gone.
  void cancel(std::string_view id);

 private:
  struct Session;
  struct Shared {
    std::shared_ptr<platform::ExportEncoders> encoders;
    std::shared_ptr<platform::VideoPictures> pictures;
    std::filesystem::path folder;
    common::Guarded<std::map<std::string, std::shared_ptr<common::Guarded<Session>>, std::less<>>> sessions;
  };
  std::shared_ptr<common::Guarded<Session>> find(std::string_view id) const;
  std::shared_ptr<common::Guarded<Session>> take(std::string_view id) const;
  struct PendingFrame;
  // `pixels` are copied only when the frame must wait for earlier ones.
  common::Result<void> add_pending(std::string_view id, std::uint64_t index, std::span<const std::uint8_t> pixels,
                                   std::optional<ComposedFrame> composed, bool is_key_frame);

  std::shared_ptr<Shared> shared_;  // shared so the registry can move this object
};

}  // namespace vantorix::library
