/*
 * Turns a listing of draft folders into summaries, one for each call, reading the drafts from disk
 * as it goes. A folder must pass the name check and hold a finished capture whose id equals the
 * name; the id, creation time and apps then come from that capture. When a guide document can be
 * read, the title, step count and cover come from it and its file time becomes the update time.
 * Without one, the capture's screenshots are the steps and the title stays empty.
 */
#include "sop/file/draft_summary.h"

#include "common/json/utf8.h"
#include "sop/file/asset_path.h"
#include "sop/file/capture_file.h"
#include "sop/file/draft_id.h"
#include "sop/file/sop_document.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace vantorix::sop {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> distinct_apps(const std::vector<CaptureEvent>& events) {
  std::vector<std::string> apps;
  for (const CaptureEvent& event : events) {
    if (!event.target || !event.target->app) continue;
    if (std::ranges::find(apps, *event.target->app) == apps.end()) apps.push_back(*event.target->app);
  }
  return apps;
}

// The modification time in Unix milliseconds, none when it cannot be read or is before 1970.
std::optional<std::uint64_t> modified_unix_ms(const fs::path& file) {
  std::error_code error;
  const fs::file_time_type modified = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  const auto since_epoch = std::chrono::file_clock::to_sys(modified).time_since_epoch();
  // A negative count cast to unsigned would wrap to a huge time, so an earlier date gives none and
  // the caller keeps the capture's own update time.
  if (since_epoch.count() < 0) return std::nullopt;
  return static_cast<std::uint64_t>(std::chrono::floor<std::chrono::milliseconds>(since_epoch).count());
}

struct Counted {
  std::uint64_t step_count = 0;
  std::optional<std::string> cover_asset_id{};
};

Counted count_capture_steps(const SopCaptureFile& capture) {
  Counted counted;
  for (const CaptureEvent& event : capture.events) {
    if (!event.screenshot) continue;
    // The comparison sees the count before the increment, so only the first event with a
    // screenshot sets the cover.
    if (counted.step_count++ == 0) counted.cover_asset_id = event.screenshot->asset_id;
  }
  return counted;
}

Counted count_document_steps(const json::Value& document) {
  Counted counted;
  const json::Value* blocks = document.is_object() ? document.find("blocks") : nullptr;
  // A readable document without a block array gives zero steps and no cover; the caller does not
  // fall back to the capture's screenshots then.
  if (blocks == nullptr || !blocks->is_array()) return counted;
  for (const json::Value& block : blocks->as_array()) {
    if (!is_step_block(block)) continue;
    ++counted.step_count;
    // A step without an image id still counts and the search goes on: for three steps with no
    // image, image A and image B, the count is 3 and the cover A.
    if (counted.cover_asset_id) continue;
    if (const std::string* asset_id = step_image_asset_id(block)) counted.cover_asset_id = *asset_id;
  }
  return counted;
}

// Only the first candidate counts: a later image does not stand in for a missing one.
std::optional<std::string> existing_cover(const fs::path& folder, const std::optional<std::string>& asset_id) {
  if (!asset_id) return std::nullopt;
  auto path = sop_asset_path(folder, *asset_id);
  std::error_code error;
  // With the error_code overload a failed lookup becomes a status that exists() takes as absent,
  // so the draft loses its cover and nothing is thrown.
  if (!path || !fs::exists(fs::symlink_status(*path, error))) return std::nullopt;
  return json::utf8_lossy(path->string());
}

std::optional<SopDraftSummary> summarize(const fs::path& folder) {
  const std::string name = folder.filename().string();
  if (!is_sop_draft_id(name)) return std::nullopt;
  auto capture = read_sop_capture(folder);
  if (!capture || capture->status == CaptureStatus::Capturing || capture->id != name) return std::nullopt;

  SopDraftSummary summary;
  summary.id = capture->id;
  summary.created_at = capture->created_at;
  summary.updated_at = capture->updated_at;
  summary.apps = distinct_apps(capture->events);
  summary.dir = json::utf8_lossy(folder.string());
  Counted counted;
  if (const auto document = read_sop_document(folder)) {
    counted = count_document_steps(*document);
    const json::Value* title = document->is_object() ? document->find("title") : nullptr;
    if (title != nullptr && title->is_string()) summary.title = title->as_string();
    if (auto modified = modified_unix_ms(folder / kSopDocumentFileName)) summary.updated_at = *modified;
  } else {
    counted = count_capture_steps(*capture);
  }
  summary.step_count = counted.step_count;
  summary.cover = existing_cover(folder, counted.cover_asset_id);
  return summary;
}

}  // namespace

std::optional<SopDraftSummary> scan_sop_drafts(fs::directory_iterator& listing) {
  while (listing != fs::directory_iterator()) {
    // Copied, because the increment below replaces the entry. Moving on before the folder is read
    // leaves the listing at the next entry when a summary is returned, so the following call does
    // not yield the same draft again.
    const fs::path folder = listing->path();
    std::error_code error;
    listing.increment(error);  // an unreadable entry ends the listing here: the rest cannot be reached
    if (error) listing = fs::directory_iterator();
    if (auto summary = summarize(folder)) return summary;
  }
  return std::nullopt;
}

}  // namespace vantorix::sop
