/*
 * Connects the export commands to the library's export code. One group keeps the busy flag, picks
 * a folder and saves finished exports sent as raw bodies. The other drives an encoding held in
 * ExportEncodings: begin_export_encoding returns its id, later commands name that id to add
 * frames, audio, layers or a recording, and finish_export_encoding returns the file's bytes unless
 * the encoding is cancelled. Commands that carry bytes read their fields from headers, the others
 * from named arguments. Values are checked and converted here, while the encoding itself is left
 * to the library.
 */
#include "app/commands/export_commands.h"

#include "app/commands/library_raw_body.h"
#include "app/dispatch/command_arguments.h"
#include "app/dispatch/command_binding.h"
#include "app/dispatch/request_helpers.h"
#include "app/startup/application.h"
#include "common/app_folders.h"
#include "library/export/export_encodings.h"
#include "library/export/export_files.h"
#include "library/export/export_state.h"
#include "library/export/raw_body_request.h"
#include "library/export/save_export_file.h"
#include "library/project/library.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantorix::app::commands {
namespace {

using common::Result;
using library::ExportState;
using library::Library;

constexpr std::string_view kExportStateName = "ExportState";

void set_export_busy(ExportState& exports, bool busy) { exports.set_busy(busy); }

// Header texts are percent-decoded for this save, whereas save_export takes them as sent. The
// choice has to agree with how the sender writes the folder and file name.
auto save_export_to_folder(const ExportState& exports, CommandRequest& request) {
  return library::save_export_to_folder(exports, library_raw_body(request, HeaderText::PercentDecoded));
}

auto save_export(const Library& library, CommandRequest& request) {
  return library::save_export(library, library_raw_body(request, HeaderText::AsSent));
}

// The save panel belongs to the export state, which the command table does not list for this
// command; it is reached through the application.
Result<std::optional<std::string>> save_export_file(Application& app, std::string_view window,
                                                    CommandRequest& request) {
  // The checks run from the caller to the name, the cleaned name, the picture and the state, and
  // the save is reached only when all have passed. A refused request therefore never gets as far
  // as the dialogs.
  if (auto caller = require_main_window(window); !caller) return caller.error();
  auto name = percent_decoded_header(request.headers, library::kFileNameHeader);
  if (!name) return name.error();
  auto cleaned = library::clean_export_file_name(*name);
  if (!cleaned) return cleaned.error();
  auto body = require_image_body(request.payload);
  if (!body) return body.error();
  auto exports = read_state<ExportState>(app.states(), request, kExportStateName);
  if (!exports) return exports.error();
  return library::save_export_file((*exports)->dialogs(), common::home_folder(), *cleaned, *body);
}

constexpr std::string_view kExportEncodingsName = "ExportEncodings";
constexpr std::string_view kUnknownContainer = "Unknown export format: ";
constexpr std::string_view kBadNumberHeader = "Invalid ";
// Bounds the width and height of an encoding and also each edge of an overlay. It is inclusive:
// 16384 passes and 16385 is refused.
constexpr std::uint64_t kLargestExportSide = 16384;

// The match is exact and case-sensitive, so "mp4" is accepted while "MP4" ends in the
// unknown-format error.
Result<platform::ExportContainer> export_container(std::string_view format) {
  if (format == "mp4") return platform::ExportContainer::Mp4;
  if (format == "mov") return platform::ExportContainer::Mov;
  if (format == "webm") return platform::ExportContainer::Webm;
  return common::AppError::message(std::string(kUnknownContainer) + std::string(format));
}

Result<std::string> begin_export_encoding(library::ExportEncodings& encodings, const std::string& format,
                                          std::uint64_t width, std::uint64_t height, std::uint64_t fps,
                                          std::uint64_t video_bitrate, std::uint64_t audio_bitrate) {
  auto container = export_container(format);
  if (!container) return container.error();
  // These bounds must come before the casts below, which keep only the low 32 bits. Without them a
  // width of 4294967297 would turn into 1. The video bitrate is passed on at its full 64 bits and
  // needs no cast.
  if (width > kLargestExportSide || height > kLargestExportSide || fps > 240 || audio_bitrate > 1'000'000) {
    return common::AppError::message("The export's picture size or frame rate cannot be encoded.");
  }
  return encodings.begin({*container, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                          static_cast<std::uint32_t>(fps), video_bitrate, static_cast<std::uint32_t>(audio_bitrate)});
}

// Fails in two ways: a header that cannot be read returns the request's own error, and one that is
// not an unsigned number returns "Invalid " followed by the header's name.
Result<std::uint64_t> number_header(const library::RawBodyRequest& body, std::string_view name) {
  auto text = body.header(name);
  if (!text) return text.error();
  auto number = library::parse_unsigned_header(*text);
  if (!number) return common::AppError::message(std::string(kBadNumberHeader) + std::string(name));
  return *number;
}

// Gives a view of the body in the byte type the encoder takes. Nothing is copied, so the span must
// not outlive the request's bytes. A request without raw bytes yields an empty span, not an error,
// and leaves the decision to the encoder.
std::span<const std::uint8_t> body_bytes(const library::RawBodyRequest& body) {
  const std::string_view bytes = body.bytes.value_or(std::string_view());
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// A numbered piece of an encoding: the encoding's id and the piece's number from the headers.
struct EncodingPiece {
  std::string id;
  std::uint64_t index = 0;
};

// Frames, audio, layers and overlays share this reading of id and number; only the header holding
// the number differs. The id is read first, so its error wins when both are bad.
Result<EncodingPiece> encoding_piece(const library::RawBodyRequest& body, std::string_view index_header) {
  auto id = body.header(library::kEncodingIdHeader);
  if (!id) return id.error();
  auto index = number_header(body, index_header);
  if (!index) return index.error();
  return EncodingPiece{*std::move(id), *index};
}

Result<void> add_export_frame(library::ExportEncodings& encodings, CommandRequest& request) {
  const auto body = library_raw_body(request, HeaderText::AsSent);
  auto piece = encoding_piece(body, library::kFrameIndexHeader);
  if (!piece) return piece.error();
  // Only the exact text "1" marks a key frame. A missing header or any other text, such as "true",
  // counts as an ordinary frame.
  const bool is_key_frame = body.optional_header(library::kKeyFrameHeader) == "1";
  return encodings.add_frame(piece->id, piece->index, body_bytes(body), is_key_frame);
}

Result<void> add_export_audio(library::ExportEncodings& encodings, CommandRequest& request) {
  const auto body = library_raw_body(request, HeaderText::AsSent);
  auto piece = encoding_piece(body, library::kChunkIndexHeader);
  if (!piece) return piece.error();
  return encodings.add_audio(piece->id, piece->index, body_bytes(body));
}

Result<RawBytes> finish_export_encoding(library::ExportEncodings& encodings, const std::string& id) {
  auto file = encodings.finish(id);
  if (!file) return file.error();
  // Copies the finished file into a string because RawBytes holds its bytes as text; for a moment
  // the file is in memory twice.
  return RawBytes{std::string(file->begin(), file->end())};
}

void cancel_export_encoding(library::ExportEncodings& encodings, const std::string& id) { encodings.cancel(id); }

// The recording is one the web views may load already: a file inside the folders opened to them.
constexpr std::string_view kUnknownSource = "Unknown export recording: ";

// A missing layer means the screen, the same as naming "screen". Any other text except "camera" is
// refused, and so is an empty one.
Result<library::ExportSource> export_source(const std::optional<std::string>& layer) {
  if (!layer || *layer == "screen") return library::ExportSource::Screen;
  if (*layer == "camera") return library::ExportSource::Camera;
  return common::AppError::message(std::string(kUnknownSource) + *layer);
}

Result<void> open_export_recording(Application& app, library::ExportEncodings& encodings, const std::string& id,
                                   const std::string& path, const std::optional<std::string>& layer) {
  auto source = export_source(layer);
  if (!source) return source.error();
  // The path is resolved through the opened folders, and the encoder gets the resolved file, never
  // the text the caller sent. Passing the raw path on would go around that limit.
  auto file = app.opened_folders().resolve(path);
  if (!file) return file.error();
  return encodings.open_recording(id, *source, *file);
}

Result<void> add_export_layer(library::ExportEncodings& encodings, CommandRequest& request) {
  const auto body = library_raw_body(request, HeaderText::AsSent);
  auto piece = encoding_piece(body, library::kLayerIndexHeader);
  if (!piece) return piece.error();
  return encodings.add_layer(piece->id, piece->index, body_bytes(body));
}

// Adds a picture that covers a rectangle. The piece, the four edges and the kind are all read and
// checked before the encoder is called, so a bad header leaves the encoding untouched.
Result<void> add_export_overlay(library::ExportEncodings& encodings, CommandRequest& request) {
  const auto body = library_raw_body(request, HeaderText::AsSent);
  auto piece = encoding_piece(body, library::kLayerIndexHeader);
  if (!piece) return piece.error();
  std::uint64_t edges[4] = {};
  // The order of these names fixes the meaning of the edges: x, y, width and height, matching the
  // fields of the rectangle built below. Headers of 10, 20, 300 and 40 give a rectangle 300 wide
  // and 40 high at (10, 20).
  const std::string_view names[4] = {library::kLayerXHeader, library::kLayerYHeader, library::kLayerWidthHeader,
                                     library::kLayerHeightHeader};
  for (std::size_t at = 0; at < 4; ++at) {
    auto number = number_header(body, names[at]);
    if (!number) return number.error();
    // Each edge is bounded by itself, which keeps the later 32-bit casts exact. The sum is not
    // checked here: x 16000 with width 16000 passes.
    if (*number > kLargestExportSide) return common::AppError::message(std::string(kBadNumberHeader) + std::string(names[at]));
    edges[at] = *number;
  }
  const library::OverlayRect rect{static_cast<std::uint32_t>(edges[0]), static_cast<std::uint32_t>(edges[1]),
                                  static_cast<std::uint32_t>(edges[2]), static_cast<std::uint32_t>(edges[3])};
  // A request without the kind header is treated as "over". An unknown kind is refused instead of
  // falling back to that default.
  const std::string kind_text = body.optional_header(library::kLayerKindHeader).value_or("over");
  if (kind_text != "over" && kind_text != "camera-shadow") {
    return common::AppError::message(std::string(kBadNumberHeader) + std::string(library::kLayerKindHeader));
  }
  const auto kind = kind_text == "camera-shadow" ? library::OverlayKind::CameraShadow : library::OverlayKind::Over;
  return encodings.add_overlay(piece->id, kind, piece->index, rect, body_bytes(body));
}

// Adds a frame described by numbers and placements instead of bytes, so it comes through named
// arguments and not a raw body. The under layer is always given; the over layer, the camera
// placement and the camera shadow may be absent.
Result<void> add_export_composed_frame(library::ExportEncodings& encodings, const std::string& id,
                                       std::uint64_t index, bool is_key_frame, std::uint64_t source_us,
                                       std::uint64_t under_layer, library::PicturePlacement placement,
                                       std::optional<std::uint64_t> over_layer,
                                       std::optional<library::PicturePlacement> camera,
                                       std::optional<std::uint64_t> camera_shadow) {
  // The source time is in microseconds, so 1500000 stands for 1.5 seconds.
  return encodings.add_composed_frame(id, index,
                                      {std::chrono::microseconds(source_us), under_layer, std::move(placement),
                                       over_layer, std::move(camera), camera_shadow},
                                      is_key_frame);
}

}  // namespace

std::vector<CommandSpec> export_commands() {
  constexpr auto exports = state<ExportState>(kExportStateName);
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("set_export_busy", &set_export_busy, exports, arg<bool>("busy")));
  rows.push_back(task("choose_export_folder", &library::choose_export_folder, exports).blocking());
  rows.push_back(in_place("save_export_to_folder", &save_export_to_folder, exports, raw_request)
                     .reads_headers({library::kFolderHeader, library::kFileNameHeader}));
  rows.push_back(in_place("save_export", &save_export, state<Library>("Library"), raw_request)
                     .reads_headers({library::kProjectIdHeader, library::kFileNameHeader}));
  rows.push_back(task("save_export_file", &save_export_file, application, calling_window, raw_request)
                     .blocking()
                     .reads_headers({library::kFileNameHeader}));
  constexpr auto encodings = state<library::ExportEncodings>(kExportEncodingsName);
  // Five of these arguments share one integer type, so swapping two of them would still compile
  // and would silently exchange, say, width and height. Keep them in the order of the handler's
  // parameters.
  rows.push_back(task("begin_export_encoding", &begin_export_encoding, encodings, arg<std::string>("format"),
                      arg<std::uint64_t>("width"), arg<std::uint64_t>("height"), arg<std::uint64_t>("fps"),
                      arg<std::uint64_t>("videoBitrate"), arg<std::uint64_t>("audioBitrate"))
                     .blocking());
  rows.push_back(
      task("add_export_frame", &add_export_frame, encodings, raw_request)
          .blocking()
          .reads_headers({library::kEncodingIdHeader, library::kFrameIndexHeader, library::kKeyFrameHeader}));
  rows.push_back(task("add_export_audio", &add_export_audio, encodings, raw_request)
                     .blocking()
                     .reads_headers({library::kEncodingIdHeader, library::kChunkIndexHeader}));
  // The handler returns RawBytes, so the row needs the byte reply mark.
  rows.push_back(task("finish_export_encoding", &finish_export_encoding, encodings, arg<std::string>("id"))
                     .blocking()
                     .byte_reply());
  rows.push_back(in_place("cancel_export_encoding", &cancel_export_encoding, encodings, arg<std::string>("id")));
  rows.push_back(task("open_export_recording", &open_export_recording, application, encodings, arg<std::string>("id"),
                      arg<std::string>("path"), optional_arg<std::string>("layer"))
                     .blocking());
  rows.push_back(task("add_export_layer", &add_export_layer, encodings, raw_request)
                     .blocking()
                     .reads_headers({library::kEncodingIdHeader, library::kLayerIndexHeader}));
  rows.push_back(task("add_export_composed_frame", &add_export_composed_frame, encodings, arg<std::string>("id"),
                      arg<std::uint64_t>("index"), arg<bool>("keyFrame"), arg<std::uint64_t>("sourceUs"),
                      arg<std::uint64_t>("underLayer"), arg<library::PicturePlacement>("placement"),
                      optional_arg<std::uint64_t>("overLayer"), optional_arg<library::PicturePlacement>("camera"),
                      optional_arg<std::uint64_t>("cameraShadow"))
                     .blocking());
  // Every header the handler reads is listed, including the optional kind. A header added to the
  // handler belongs here too.
  rows.push_back(task("add_export_overlay", &add_export_overlay, encodings, raw_request)
                     .blocking()
                     .reads_headers({library::kEncodingIdHeader, library::kLayerIndexHeader, library::kLayerXHeader,
                                     library::kLayerYHeader, library::kLayerWidthHeader, library::kLayerHeightHeader,
                                     library::kLayerKindHeader}));
  return rows;
}

}  // namespace vantorix::app::commands
