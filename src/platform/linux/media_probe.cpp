#include "platform/linux/media_probe.h"

#include "platform/linux/ffmpeg_handles.h"
#include "platform/linux/media_remux.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::platform::linux {

namespace {

constexpr const char* kMediaContainers = "mov,matroska";
// The head of a file that tells its container: MP4, MOV and WebM name themselves in their first
// boxes or elements.
constexpr std::size_t kHeadBytes = 64 * 1024;

// The container of the file's head when it is one this build reads and says so plainly; null for
// anything else. FFmpeg would otherwise settle on MOV with the lowest score for any file at all
// and then read the whole of it looking for a movie box.
const AVInputFormat* recognised_container(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> head(kHeadBytes + AVPROBE_PADDING_SIZE, 0);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(kHeadBytes));
  const auto read = static_cast<int>(in.gcount());
  if (read <= 0) return nullptr;
  AVProbeData probe{};
  const std::string name = file.filename().string();
  probe.filename = name.c_str();
  probe.buf = head.data();
  probe.buf_size = read;
  int score = 0;
  const AVInputFormat* format = av_probe_input_format3(&probe, 1, &score);
  if (format == nullptr || score <= AVPROBE_SCORE_RETRY) return nullptr;
  const std::string_view format_name = format->name;
  const bool is_ours = format_name.starts_with("mov,") || format_name.starts_with("matroska");
  return is_ours ? format : nullptr;
}

std::uint64_t big_endian(const unsigned char* bytes, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

common::Result<InputFormat> open_media_file(const std::filesystem::path& file) {
  const AVInputFormat* container = recognised_container(file);
  if (container == nullptr) return common::AppError::message("the file cannot be opened: it is no MP4, MOV or WebM video");
  AVFormatContext* raw = nullptr;
  // Only the containers this build records and imports: MP4 and MOV, and WebM. Guessing among
  // every format FFmpeg knows takes long on a large file of anything else.
  AVDictionary* options = nullptr;
  av_dict_set(&options, "format_whitelist", kMediaContainers, 0);
  const int opened = avformat_open_input(&raw, ffmpeg_file_url(file).c_str(), container, &options);
  av_dict_free(&options);
  if (opened < 0) return common::AppError::message("the file cannot be opened: " + ffmpeg_error_text(opened));
  InputFormat input(raw);
  const int found = avformat_find_stream_info(input.get(), nullptr);
  if (found < 0) return common::AppError::message("the file cannot be read: " + ffmpeg_error_text(found));
  return input;
}

std::optional<std::chrono::duration<double>> probe_media_duration(const std::filesystem::path& file) {
  auto input = open_media_file(file);
  if (!input || (*input)->duration == AV_NOPTS_VALUE) return std::nullopt;
  return std::chrono::duration<double>(static_cast<double>((*input)->duration) / AV_TIME_BASE);
}

common::Result<MediaFacts> probe_media(const std::filesystem::path& file) {
  auto input = open_media_file(file);
  if (!input) return input.error();
  MediaFacts facts;
  if ((*input)->duration != AV_NOPTS_VALUE && (*input)->duration > 0) {
    facts.duration = std::chrono::duration<double>(static_cast<double>((*input)->duration) / AV_TIME_BASE);
  }
  for (unsigned i = 0; i < (*input)->nb_streams; ++i) {
    const AVCodecParameters& parameters = *(*input)->streams[i]->codecpar;
    if (parameters.codec_type != AVMEDIA_TYPE_VIDEO || parameters.width <= 0 || parameters.height <= 0) continue;
    facts.has_video = true;
    facts.width = static_cast<std::uint32_t>(parameters.width);
    facts.height = static_cast<std::uint32_t>(parameters.height);
    facts.plays_in_web_views = is_web_video_codec(parameters.codec_id);
    break;
  }
  facts.has_audio = first_stream_of(**input, AVMEDIA_TYPE_AUDIO) != nullptr;
  facts.is_fragmented = is_fragmented_mp4(file);
  return facts;
}

AVStream* first_stream_of(const AVFormatContext& input, AVMediaType type) {
  for (unsigned index = 0; index < input.nb_streams; ++index) {
    AVStream* stream = input.streams[index];
    if (stream->codecpar->codec_type != type) continue;
    if (type == AVMEDIA_TYPE_VIDEO && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0) continue;
    return stream;
  }
  return nullptr;
}

bool is_web_video_codec(AVCodecID codec) {
  return codec == AV_CODEC_ID_H264 || codec == AV_CODEC_ID_VP8 || codec == AV_CODEC_ID_VP9 || codec == AV_CODEC_ID_AV1;
}

bool is_fragmented_mp4(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::uint64_t offset = 0;
  for (int box = 0; in && box < 1'000'000; ++box) {
    std::array<unsigned char, 16> header{};
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(reinterpret_cast<char*>(header.data()), 8)) return false;
    const std::string type(reinterpret_cast<const char*>(header.data() + 4), 4);
    if (type == "moof") return true;
    std::uint64_t size = big_endian(header.data(), 4);
    if (size == 1) {
      if (!in.read(reinterpret_cast<char*>(header.data() + 8), 8)) return false;
      size = big_endian(header.data() + 8, 8);
      if (size < 16) return false;
    } else if (size == 0 || size < 8) {
      return false;  // the last box runs to the end of the file, or the file is no MP4
    }
    offset += size;
  }
  return false;
}

}  // namespace vantorix::platform::linux
