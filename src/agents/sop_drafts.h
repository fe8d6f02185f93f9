#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"
#include "sop/store/store_lock.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vantorix::agents {

namespace json = common::json;

inline constexpr std::string_view kSopEditedEvent = "sop-edited";

// The payload of "sop-edited", sent to every window after an agent saved or deleted a guide draft.
struct SopEdited {
  std::string sop_id;
  std::uint64_t revision = 0;  // the draft's new revision; 0 for a deleted draft
  std::string summary;
  bool deleted = false;  // the draft went to the Trash

  friend bool operator==(const SopEdited&, const SopEdited&) = default;
};

constexpr auto json_record(json::Tag<SopEdited>) {
  using E = SopEdited;
  return json::record<E>("SopEdited", json::required("sopId", &E::sop_id), json::required("revision", &E::revision),
                         json::required("summary", &E::summary), json::required("deleted", &E::deleted));
}

// Sends "sop-edited"; a failure to send is the sender's to ignore.
using SopEditedSender = std::function<void(const SopEdited&)>;

// The reply of `agent_create_sop`: the new draft's id, its folder and its assets folder (not made).
struct CreatedSop {
  std::string id;
  std::string dir;
  std::string assets_dir;

  friend bool operator==(const CreatedSop&, const CreatedSop&) = default;
};

constexpr auto json_record(json::Tag<CreatedSop>) {
  using C = CreatedSop;
  return json::record<C>("CreatedSop", json::required("id", &C::id), json::required("dir", &C::dir),
                         json::required("assetsDir", &C::assets_dir));
}

// `agent_create_sop`: a new empty, finished guide draft under a fresh random id, whose capture file
// carries only the application's version. Errors: "Could not make a new SOP. Try again." when the
// id's folder is somehow taken, a File error. Thread-safe.
common::Result<CreatedSop> create_agent_sop(const library::Library& library);

// `agent_save_sop`: saves `document` as the review's save does (save_sop_document, under the same
// store lock) when `expected_revision`, if given, is the current revision and every image the
// document references is on disk; then sends "sop-edited" with the summary less its control
// characters, cut to 300 characters. Answers the new revision. Errors in order: those of
// save_sop_document up to the store lock, then "This guide changed since you read it (…)",
// "Image {id} is not on this computer any more. Try again.", a File error. Thread-safe.
common::Result<std::uint64_t> save_agent_sop(sop::SopStoreLock& store_lock, const library::Library& library,
                                             std::string_view id, const common::json::Value& document,
                                             std::optional<std::uint64_t> expected_revision, std::string_view summary,
                                             const SopEditedSender& send);

// The summary as "sop-edited" carries it: no U+0000–U+001F or U+007F–U+009F, at most 300 code
// points. Thread-safe: pure.
std::string sop_edit_summary(std::string_view summary);

// `agent_delete_sop`: moves the draft folder of `id` to the Trash as the review's delete does
// (delete_sop_draft), then sends "sop-edited" with `deleted` true. Thread-safe.
common::Result<void> delete_agent_sop(const library::Library& library, std::string_view id,
                                      const SopEditedSender& send);

}  // namespace vantorix::agents
