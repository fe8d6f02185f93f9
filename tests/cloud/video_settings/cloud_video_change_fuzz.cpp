// Feeds arbitrary bytes, read as JSON, to the readers of a cloud video change and of the backend's
// video records: each must answer or refuse without fault. A change that reads builds its call on
// the given video, and the link of a button that passes its checks passes them again as it is
// (its label may lose white space that the cut left at its end).
#include "cloud/video_settings/cloud_video_change.h"
#include "cloud/video_settings/video_change_call.h"
#include "cloud/video_settings/video_settings_reply.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <variant>

namespace cloud = vantorix::cloud;
namespace json = vantorix::common::json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto value = json::parse(text);
  if (!value) return 0;
  (void)cloud::read_cloud_video_settings(*value, *value, "https://app.example/");

  auto change = cloud::read_cloud_video_change(*value);
  if (!change) return 0;
  if (auto call = cloud::video_change_call(*change, "video-1")) {
    const json::Value* video_id = call->args.find("videoId");
    if (video_id == nullptr || !video_id->is_string() || video_id->as_string() != "video-1") std::abort();
  }
  const auto* cta = std::get_if<cloud::CtaChange>(&change->change);
  if (cta != nullptr && cta->cta) {
    if (auto normalized = cloud::normalize_cta(*cta->cta)) {
      auto again = cloud::normalize_cta(*normalized);
      if (!again || again->url != normalized->url) std::abort();
    }
  }
  return 0;
}
