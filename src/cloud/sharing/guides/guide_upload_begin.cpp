/*
 * Gives a guide draft its cloud copy and records the link to it. begin_guide_upload checks the
 * draft, takes its turn and looks for a link to the current backend, which it returns after a
 * tenant check. Only without such a link does create_cloud_copy ask the backend for a guide, build
 * the link from the reply and write it to the draft folder.
 */
#include "cloud/sharing/guides/guide_upload_begin.h"

#include "cloud/account_snapshot.h"
#include "cloud/server_url.h"
#include "cloud/sharing/guides/guide_link_file.h"
#include "cloud/sharing/guides/guide_reply_numbers.h"
#include "cloud/sharing/guides/guide_tenant.h"
#include "cloud/tokens.h"
#include "common/random_text.h"
#include "common/utf16_length.h"
#include "platform/form_encoding.h"
#include "sop/file/capture_file.h"
#include "sop/store/sop_path.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vantorix::cloud {
namespace {

namespace json = common::json;
using common::AppError;
using common::Result;
using settings::SopCloudLink;

// 32 lower-case hexadecimal digits: a version-4 UUID without its hyphens.
constexpr std::size_t kUploadIdLength = 32;

std::string upload_id_for(const std::filesystem::path& draft_folder) {
  // Any earlier link counts, whatever backend it was made on: one guide keeps one upload id.
  if (auto earlier = read_sop_cloud_link(draft_folder); earlier && earlier->uid.size() == kUploadIdLength) {
    return earlier->uid;
  }
  // Two digits are written per byte, so the 16 bytes of a UUID give the 32 characters that the
  // length test above accepts on a later call.
  const auto bytes = common::random_uuid_bytes();
  return common::hex_encode_lower(bytes.data(), bytes.size());
}

Result<SopCloudLink> create_cloud_copy(const Cloud& cloud, const settings::Settings& settings,
                                       const std::filesystem::path& draft_folder, std::string_view title) {
  auto active = active_tenant_token(cloud, kBackendWindowWait);
  if (!active) return active.error();
  // One scope serves both the create call and the organisation recorded below, so the link names
  // the organisation the guide was made in.
  const TenantScope scope = active->second;

  std::string uid = upload_id_for(draft_folder);
  json::Value args = json::Value::object();
  args.set("uid", uid);
  args.set("title", std::string(common::first_characters(title, kMaxGuideTitleCharacters)));
  auto reply = call_cloud_function(cloud, {"mutation", "sops:create", std::move(args), scope});
  if (!reply) return reply.error();
  const json::Value* sop_id = reply->is_object() ? reply->find("sopId") : nullptr;
  if (sop_id == nullptr || !sop_id->is_string()) return AppError::message(std::string(kGuideNotCreated));

  SopCloudLink link;
  link.convex_url = settings.convex_url;
  link.sop_id = sop_id->as_string();
  // The backend's uid wins over the one sent; without one in the reply, the sent uid is recorded.
  if (const json::Value* replied_uid = reply->find("uid"); replied_uid != nullptr && replied_uid->is_string()) {
    uid = replied_uid->as_string();
  }
  link.uid = std::move(uid);
  // A new copy is at least at its first revision.
  link.revision = std::max<std::uint64_t>(reply_count(*reply, "revision"), 1);
  // Trailing slashes are cut first, so the page address has a single slash before "sops" however
  // the setting was typed.
  link.url = std::string(without_trailing_slashes(settings.web_url)) + "/sops/" + platform::form_encode(link.sop_id);
  // In a scope without an organisation both fields stay unset.
  if (const std::string* organization = scope_organization(scope)) {
    link.org_id = *organization;
    link.org_name = org_name_of(account_snapshot(cloud), link.org_id);
  }
  if (auto written = write_sop_cloud_link(draft_folder, link); !written) return written.error();
  return link;
}

}  // namespace

Result<SopCloudLink> begin_guide_upload(const Cloud& cloud, GuideUploadTurns& turns,
                                        const std::filesystem::path& sops_folder, std::string_view id,
                                        std::string_view title) {
  auto draft_folder = sop::check_sop_path(sops_folder, id);
  if (!draft_folder) return draft_folder.error();
  // The capture's content is not used here; the read turns away a draft whose capture fails to
  // read before the backend is asked for a copy.
  if (auto capture = sop::read_sop_capture(*draft_folder); !capture) return capture.error();
  const settings::Settings settings = cloud_settings_snapshot(cloud);

  // Taken before the link is looked up and kept until the return, so a second start for the same
  // draft finds the link written by the first instead of creating another guide.
  const auto turn = turns.take(*draft_folder);
  if (auto current = sop_cloud_link_for_server(*draft_folder, settings.convex_url)) {
    // A link that fails the tenant check ends the call with its error; it does not lead to a
    // second copy.
    if (auto scope = check_guide_tenant(cloud, *current); !scope) return scope.error();
    return *std::move(current);
  }
  return create_cloud_copy(cloud, settings, *draft_folder, title);
}

}  // namespace vantorix::cloud
