/*
 * Sends a guide's document to its cloud copy together with the revision last seen here, and turns
 * the answer into an outcome. A transport or token failure is returned as an error, error data
 * from the backend goes through refused(), and a plain value goes through saved(), which writes
 * the link back. The draft's turn is held from reading the link until that write or removal is
 * over.
 */
#include "cloud/sharing/guides/guide_cloud_save.h"

#include "cloud/sharing/guides/guide_link_file.h"
#include "cloud/sharing/guides/guide_reply_numbers.h"
#include "cloud/sharing/guides/guide_linked_draft.h"
#include "cloud/tokens.h"
#include "common/clock.h"
#include "sop/store/sop_path.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>
#include <variant>

namespace vantorix::cloud {
namespace {

namespace json = common::json;
using common::AppError;
using common::Result;
using settings::SopCloudLink;

constexpr std::string_view kConflictCode = "SOP_CONFLICT";
constexpr std::string_view kNotFoundText = "Guide not found";
constexpr std::size_t kMaxFingerprintLength = 64;

bool is_fingerprint(const std::string& text) {
  // The unsigned parameter matters: isxdigit is undefined for negative character values.
  return !text.empty() && text.size() <= kMaxFingerprintLength &&
         std::ranges::all_of(text, [](unsigned char c) { return std::isxdigit(c) != 0; });
}

Result<GuideSaveOutcome> saved(const std::filesystem::path& draft_folder, SopCloudLink link, const json::Value& reply,
                          const std::optional<std::string>& fingerprint) {
  // The largest revision stays as it is instead of wrapping round to 0.
  const std::uint64_t next =
      link.revision == std::numeric_limits<std::uint64_t>::max() ? link.revision : link.revision + 1;
  // The revision never goes back: from 4, a reply of 7 stores 7, while a reply of 3 or one without
  // a number stores 5.
  link.revision = std::max(next, reply_count(reply, "revision"));
  link.uploaded_at = common::now_unix_ms();
  // An absent or malformed fingerprint clears the earlier one, which described an older document,
  // and does not fail the save.
  link.fingerprint = fingerprint && is_fingerprint(*fingerprint) ? fingerprint : std::nullopt;
  if (auto written = write_sop_cloud_link(draft_folder, link); !written) return written.error();
  return GuideSaveOutcome{"saved", std::move(link), std::nullopt};
}

Result<GuideSaveOutcome> refused(const std::filesystem::path& draft_folder, const json::Value& data) {
  // Stays the message when the data is neither text nor an object with a text message.
  std::string message(kGuideRefused);
  bool is_conflict = false;
  if (const std::string* text = data.string_if()) {
    message = *text;
  } else if (data.is_object()) {
    const json::Value* code = data.find("code");
    is_conflict = code != nullptr && code->is_string() && code->as_string() == kConflictCode;
    const json::Value* text_member = data.find("message");
    if (text_member != nullptr && text_member->is_string()) message = text_member->as_string();
  }
  // Decided by the code alone and before the text is searched, so a conflict keeps the link
  // whatever its message says.
  if (is_conflict) return GuideSaveOutcome{"conflict", std::nullopt, std::move(message)};
  if (message.find(kNotFoundText) != std::string::npos) {
    // Without the link the next step finds no upload to continue, so a new one has to be started.
    remove_sop_cloud_link(draft_folder);
    return GuideSaveOutcome{"gone", std::nullopt, std::string(kGuideGone)};
  }
  return AppError::message(std::move(message));
}

}  // namespace

Result<GuideSaveOutcome> save_guide_to_cloud(const Cloud& cloud, GuideUploadTurns& turns,
                                        const std::filesystem::path& sops_folder, const GuideSave& save) {
  auto draft_folder = sop::check_sop_path(sops_folder, save.id);
  if (!draft_folder) return draft_folder.error();
  // Held until the new revision is written, so that a second save starts from it.
  auto draft = open_linked_draft(cloud, turns, *draft_folder);
  if (!draft) return draft.error();
  // A reference into the draft, which also owns the turn; the draft must live until the function
  // returns.
  SopCloudLink& link = draft->link;

  json::Value args = json::Value::object();
  args.set("sopId", link.sop_id);
  args.set("document", save.document);
  args.set("expectedRevision", link.revision);
  args.set("force", save.force);
  BackendOutcome answer = post_cloud_function(cloud, {"mutation", "sops:save", std::move(args), draft->scope});
  if (auto* failure = std::get_if<AppError>(&answer)) return std::move(*failure);
  if (auto* data = std::get_if<BackendErrorData>(&answer)) return refused(*draft_folder, data->data);
  // The two error kinds are ruled out above, so the variant can only hold the value here.
  return saved(*draft_folder, std::move(link), std::get<json::Value>(answer), save.fingerprint);
}

}  // namespace vantorix::cloud
