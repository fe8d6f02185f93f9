#include "cloud/sharing/guides/guide_site_status.h"

#include "cloud/server_url.h"
#include "common/json/utf8.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace vantorix::cloud {
namespace {

// For the whole exchange, the body included.
constexpr std::chrono::seconds kProbeTimeout{10};
constexpr std::string_view kNotFoundMarker = "NEXT_HTTP_ERROR_FALLBACK;404";
constexpr std::string_view kGuidesOffMarker = R"(data-vantorix-sop="off")";
// A probe page is small; a larger body is not read further, as the markers sit in its head.
constexpr std::size_t kMaxProbeBodyBytes = 4 * 1024 * 1024;

std::string_view judge(int status, std::string_view body) {
  if (status == 404) return "off";
  if (body.find(kNotFoundMarker) != std::string_view::npos || body.find(kGuidesOffMarker) != std::string_view::npos) {
    return "off";
  }
  if (status >= 200 && status <= 299) return "on";
  return "unknown";
}

}  // namespace

std::string_view guide_site_status(const Cloud& cloud) {
  const std::string address =
      std::string(without_trailing_slashes(cloud_settings_snapshot(cloud).web_url)) + std::string(kGuideSiteProbePath);
  platform::HttpRequest request;
  request.url = address;
  request.timeout = kProbeTimeout;

  std::optional<int> status;
  std::string body;
  const platform::HttpDownloadHandlers handlers{
      .on_head = [&status](const platform::HttpHead& head) -> common::Result<void> {
        status = head.status;
        return {};
      },
      .on_piece = [&body](std::span<const std::byte> piece) -> common::Result<void> {
        const std::size_t room = kMaxProbeBodyBytes - body.size();
        body.append(reinterpret_cast<const char*>(piece.data()), std::min(room, piece.size()));
        return {};
      },
      .keep_going = {},
  };
  const auto streamed = cloud.http().stream(request, handlers);
  if (!status) return "unknown";
  // A body cut short (the time-out ran out while it arrived) counts as empty: the status alone decides.
  if (!streamed) body.clear();
  return judge(*status, common::json::utf8_lossy(body));
}

}  // namespace vantorix::cloud
