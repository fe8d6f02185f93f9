#pragma once

#include "common/result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string_view>

// Media files on disk: what they hold, and copying their packets into a new file without
// encoding anything again (a whole file, or some stretches of it).
namespace vantorix::platform {

// What a media file holds, as its container and streams tell.
struct MediaFacts {
  // Its length as the container states it (or the streams give it); zero when none is known.
  std::chrono::duration<double> duration{0};
  bool has_video = false;
  std::uint32_t width = 0;  // of the first video stream, in pixels
  std::uint32_t height = 0;
  // An MP4 written in fragments, as a recording is while it runs: whatever was written before a
  // crash plays, but players may not know its whole length until it is copied into an ordinary one.
  bool is_fragmented = false;
  bool has_audio = false;
  // Whether the web views show the first video stream's picture as it is stored: H.264, VP8, VP9
  // and AV1. Others (ProRes, HEVC, MPEG-4 Part 2 …) are converted when they are imported.
  bool plays_in_web_views = false;

  friend bool operator==(const MediaFacts&, const MediaFacts&) = default;
};

// The containers a conversion writes.
enum class VideoContainer { Mp4, Mov };

// How far a long copy has come: bytes of the source read so far, of its whole size (0 when the
// copy does not count them for the user).
struct CopyProgress {
  std::uint64_t read_bytes = 0;
  std::uint64_t total_bytes = 0;
};
// Called on the copying thread, after every chunk or packet; it must be quick.
using CopyProgressCallback = std::function<void(const CopyProgress&)>;

// The description of a copy or conversion that a stop request ended.
inline constexpr std::string_view kCopyStopped = "stopped";

// A length in whole milliseconds, rounded and saturated; none unless it is finite and above 0.
std::optional<std::uint64_t> whole_milliseconds(std::chrono::duration<double> length);

// A stretch [start, end) of a media file's timeline.
struct MediaRange {
  std::chrono::milliseconds start{0};
  std::chrono::milliseconds end{0};

  friend bool operator==(const MediaRange&, const MediaRange&) = default;
};

// Thread-safe: calls are independent. Every call blocks on the disk: run it on the blocking pool
// (or at start-up, before anything else runs).
class MediaFiles {
 public:
  virtual ~MediaFiles() = default;

  // Fails with the library's description when the file cannot be opened or read as media.
  virtual common::Result<MediaFacts> probe(const std::filesystem::path& file) = 0;

  // Copies the packets of `source` into an ordinary (unfragmented) file of the same kind at
  // `destination`, which it replaces only once the copy is complete (it may be `source` itself).
  // With `kept` empty the whole file is copied; otherwise only the given stretches, in order and
  // joined without gaps: each begins at its first key frame and ends before its end. Packets the
  // source holds only in part (a file cut short by a crash) end the copy there. Fails with the
  // library's description; a stop request fails it too. `destination` is untouched on failure.
  virtual common::Result<void> remux(const std::filesystem::path& source, const std::filesystem::path& destination,
                                     std::span<const MediaRange> kept, std::stop_token stop) = 0;

  // Copies `source` whole into `target`, created or truncated, never through a link at `target`:
  // a copy-on-write clone where the file system offers one, else a copy inside the kernel. Like
  // cp, it leaves the flush to disk to the system. `progress` is called after each chunk, with a
  // total of 0. Fails with the system's description; a stop request ends it between chunks with
  // kCopyStopped. A partial target stays.
  virtual common::Result<void> copy(const std::filesystem::path& source, const std::filesystem::path& target,
                                    std::stop_token stop, const CopyProgressCallback& progress) = 0;

  // Writes `source` again into `target` (created or truncated, never through a link) as
  // `container`, its first video stream encoded as H.264 the way recordings are, its rotation
  // kept, and its first audio stream copied when the web views decode it (AAC, MP3), else encoded
  // as AAC; the target is forced to disk. `progress` follows the source bytes read, after every
  // packet. Fails with the system's or the decoder's description (a damaged file ends it so);
  // kCopyStopped when `stop` was requested, checked between packets. A partial target stays.
  virtual common::Result<void> convert(const std::filesystem::path& source, const std::filesystem::path& target,
                                       VideoContainer container, std::stop_token stop,
                                       const CopyProgressCallback& progress) = 0;
};

}  // namespace vantorix::platform
