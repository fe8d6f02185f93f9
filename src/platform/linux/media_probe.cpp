#include "platform/linux/media_probe.h"

#include "platform/linux/ffmpeg_handles.h"

#include <string>

namespace vantorix::platform::linux {

std::optional<std::chrono::duration<double>> probe_media_duration(const std::filesystem::path& file) {
  AVFormatContext* raw = nullptr;
  const std::string name = file.string();
  if (avformat_open_input(&raw, name.c_str(), nullptr, nullptr) < 0) return std::nullopt;
  InputFormat input(raw);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return std::nullopt;
  if (input->duration == AV_NOPTS_VALUE) return std::nullopt;
  return std::chrono::duration<double>(static_cast<double>(input->duration) / AV_TIME_BASE);
}

}  // namespace vantorix::platform::linux
