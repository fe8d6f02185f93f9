#pragma once

#include "common/json/json.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vantorix::sop {

namespace json = common::json;

// One draft of the guide list. Written compact with the keys in this order; an absent cover as null.
struct SopDraftSummary {
  std::string id;  // the capture's id, which is also its folder's name
  std::string title;
  std::uint64_t created_at = 0;  // Unix ms
  std::uint64_t updated_at = 0;  // Unix ms
  std::uint64_t step_count = 0;
  std::optional<std::string> cover{};  // full path of an image that exists
  std::vector<std::string> apps{};     // distinct, in order of first appearance
  std::string dir;

  friend bool operator==(const SopDraftSummary&, const SopDraftSummary&) = default;
};

constexpr auto json_record(json::Tag<SopDraftSummary>) {
  using S = SopDraftSummary;
  return json::record<S>("SopDraftSummary", json::required("id", &S::id), json::required("title", &S::title),
                         json::required("createdAt", &S::created_at), json::required("updatedAt", &S::updated_at),
                         json::required("stepCount", &S::step_count), json::optional("cover", &S::cover),
                         json::required("apps", &S::apps), json::required("dir", &S::dir));
}

// The next summary of a listing of the `sops` folder, none once the listing is exhausted (it then
// stays exhausted). Entries are left out silently when the listing reports them as errors, when
// their name is not a draft id, when their capture does not read, when the capture is still
// being captured, or when the capture's id is not the folder's name: the interface names a
// draft by that id, and an id naming another folder would open or trash the wrong draft.
// Reads each draft's files in full and changes none. Thread-safe for different listings.
std::optional<SopDraftSummary> scan_sop_drafts(std::filesystem::directory_iterator& listing);

}  // namespace vantorix::sop
