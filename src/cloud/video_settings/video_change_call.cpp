/*
 * Translates a change into the one backend call that makes it: kind, path and arguments.
 * video_change_call starts the arguments with the video's id and hands them to the branch for the
 * change's type, which adds its own fields. Typed text is checked or normalised on the way, so a
 * failed check gives an error in place of a call. Nothing is sent from here; that is left to the
 * caller.
 */
#include "cloud/video_settings/video_change_call.h"

#include "cloud/sharing/publishing/new_cloud_video.h"
#include "common/white_space.h"
#include "library/project/user_text.h"
#include "platform/url.h"

#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace vantorix::cloud {
namespace {

using common::AppError;
using common::Result;

constexpr std::string_view kUpdateVideo = "videos:update";
constexpr std::string_view kRegenerateShare = "videoShares:regenerate";
constexpr std::string_view kSetPassword = "videoPasswords:setPassword";

json::Value video_args(std::string_view video_id) { return json::Value::object({{"videoId", std::string(video_id)}}); }

// Only the fields that were given are added, so a change of the title alone leaves the description
// out of the call. A title that cannot be normalised fails the whole change.
Result<VideoChangeCall> details_call(const DetailsChange& change, json::Value args) {
  if (change.title) {
    auto title = library::normalize_title(*change.title);
    if (!title) return title.error();
    args.set("title", std::move(*title));
  }
  // A description that is only white space clears the one there is.
  if (change.description) args.set("description", library::normalize_description(*change.description).value_or(""));
  return VideoChangeCall{"mutation", kUpdateVideo, std::move(args)};
}

// The tests ask whether a flag was given, not whether it is true: a given false is sent as false,
// and a flag not given is left out.
VideoChangeCall permissions_call(const PermissionsChange& change, json::Value args) {
  if (change.allow_comments) args.set("allowComments", *change.allow_comments);
  if (change.allow_reactions) args.set("allowReactions", *change.allow_reactions);
  if (change.allow_download) args.set("allowDownload", *change.allow_download);
  return {"mutation", kUpdateVideo, std::move(args)};
}

Result<VideoChangeCall> cta_call(const CtaChange& change, json::Value args) {
  if (!change.cta) {
    // The null is the request to remove the button; without it the call would carry nothing but
    // the video's id.
    args.set("cta", nullptr);
    return VideoChangeCall{"mutation", kUpdateVideo, std::move(args)};
  }
  auto cta = normalize_cta(*change.cta);
  if (!cta) return cta.error();
  args.set("cta", json::to_value(*cta));
  return VideoChangeCall{"mutation", kUpdateVideo, std::move(args)};
}

Result<VideoChangeCall> password_call(const PasswordChange& change, json::Value args) {
  // Seven characters are refused and eight pass. An empty text counts as a password that is too
  // short, not as a removal; only an absent one skips the check.
  if (change.password && library::character_count(*change.password) < kMinPasswordCharacters) {
    return AppError::message(std::string(kPasswordTooShort));
  }
  // Null removes the password. A given one is sent exactly as received, without trimming.
  args.set("password", change.password ? json::Value(*change.password) : json::Value(nullptr));
  return VideoChangeCall{"action", kSetPassword, std::move(args)};
}

}  // namespace

Result<Cta> normalize_cta(const Cta& cta) {
  // Trimmed before the cut, so white space in front uses up none of the 80 characters.
  std::string label = library::first_characters(common::trim_white_space(cta.label), kMaxCtaLabelCharacters);
  const std::optional<platform::Url> link = platform::parse_url(common::trim_white_space(cta.url));
  // Tested before the label, so a link that does not parse gets this sentence even when the label
  // is empty too.
  if (!link) return AppError::message(std::string(kEnterFullLink));
  // An ftp address parses, for example, and is turned down here.
  if ((link->scheme != "http" && link->scheme != "https") || label.empty()) {
    return AppError::message(std::string(kEnterLabelAndLink));
  }
  return Cta{std::move(label), link->href()};
}

Result<VideoChangeCall> video_change_call(const CloudVideoChange& change, std::string_view video_id) {
  // Each branch moves these arguments out; that works because the visit runs exactly one of them.
  json::Value args = video_args(video_id);
  return std::visit(
      [&args](const auto& body) -> Result<VideoChangeCall> {
        using Body = std::remove_cvref_t<decltype(body)>;
        if constexpr (std::is_same_v<Body, DetailsChange>) {
          return details_call(body, std::move(args));
        } else if constexpr (std::is_same_v<Body, PermissionsChange>) {
          return permissions_call(body, std::move(args));
        } else if constexpr (std::is_same_v<Body, CtaChange>) {
          return cta_call(body, std::move(args));
        } else if constexpr (std::is_same_v<Body, VisibilityChange>) {
          // "public" is also the word the settings reader compares with when the video is read
          // back.
          args.set("visibility", body.is_public ? "public" : "private");
          return VideoChangeCall{"action", kSetVisibility, std::move(args)};
        } else if constexpr (std::is_same_v<Body, RegenerateLinkChange>) {
          return VideoChangeCall{"action", kRegenerateShare, std::move(args)};
        } else {
          // Stops the build when a new kind of change has no branch, so that it cannot fall
          // through to the password call.
          static_assert(std::is_same_v<Body, PasswordChange>);
          return password_call(body, std::move(args));
        }
      },
      change.change);
}

}  // namespace vantorix::cloud
