#pragma once

#include "cloud/video_settings/cloud_video_change.h"
#include "common/json/json.h"
#include "common/result.h"

#include <string_view>

// The one backend call that makes a change to a cloud video's sharing settings, with the checks
// of what the person typed. Thread-safe: pure functions.
namespace vantorix::cloud {

inline constexpr std::string_view kEnterFullLink = "Enter a full link, starting with https://";
inline constexpr std::string_view kEnterLabelAndLink =
    "Enter both a button label and an http or https link, or clear both.";
inline constexpr std::string_view kPasswordTooShort = "Use at least 8 characters for the password.";

inline constexpr std::size_t kMaxCtaLabelCharacters = 80;
inline constexpr std::size_t kMinPasswordCharacters = 8;

struct VideoChangeCall {
  std::string_view kind;  // "mutation" or "action"
  std::string_view path;
  json::Value args;
};

// The button as the backend stores it: the label trimmed and cut to 80 characters, the link
// trimmed and written back in its standard form (lower-case scheme and host, "/" for an empty
// path). Fails with "Enter a full link, starting with https://" for a link that is no absolute
// address, then with "Enter both a button label and an http or https link, or clear both." for
// another scheme or an empty label.
common::Result<Cta> normalize_cta(const Cta& cta);

// The call for the change to the video `video_id`. Fails with "Enter a title", the button's
// sentences, or "Use at least 8 characters for the password.".
common::Result<VideoChangeCall> video_change_call(const CloudVideoChange& change, std::string_view video_id);

}  // namespace vantorix::cloud
