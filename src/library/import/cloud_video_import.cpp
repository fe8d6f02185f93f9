/*
 * Copies one video of the backend into a new local project. The first phase pins the organisation,
 * asks for the video and its versions, and parses both replies into plain structs before a project
 * exists; its failures return directly. The second phase downloads the files, writes the
 * transcript and fills the project record in one change, and its failures meet in one place that
 * marks the project failed. The scope pinned at the start goes into both queries and is also the
 * source of the organisation recorded in the project's origin.
 */
#include "library/import/cloud_video_import.h"

#include "cloud/account_snapshot.h"
#include "cloud/cloud_video_id.h"
#include "cloud/tokens.h"
#include "common/clock.h"
#include "library/edit/edit_state_migration.h"
#include "library/import/cloud_media_download.h"
#include "library/import/cloud_reply_values.h"
#include "library/import/cloud_video_list.h"
#include "library/import/local_import.h"
#include "library/project/project_store.h"
#include "library/versions/cloud_version_entry.h"
#include "library/versions/version_name.h"
#include "transcription/transcript_file.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantorix::library {
namespace {

namespace fs = std::filesystem;
using common::AppError;
using common::Result;
using transcription::TranscriptFile;

// The edit-state form this build stores; a backend that does not know the argument is asked again without it.
constexpr std::uint64_t kStoredEditStateVersion = 3;
// With Main, a recording holds at most 50 edits.
constexpr std::size_t kMaxImportedVersions = 49;
constexpr std::string_view kCloudTranscriptEngine = "vantorix";
constexpr std::string_view kAudioFile = "audio";
constexpr std::string_view kThumbnailFile = "thumbnail";

// One file of the video to download, in the order of the list.
struct CloudMedia {
  // Serves twice: as the file name without its extension, and as the key by which download_media
  // picks the slot in ProjectFiles.
  std::string label;
  std::string url;
  // Holds no dot, because download_media puts one between label and extension.
  std::string default_extension;
  bool is_required = false;  // screen and camera: the import fails without them
};

// What the import takes from the video's reply.
struct CloudVideo {
  std::string title;
  std::string mode;
  std::vector<CloudMedia> media;
  // Duration and size as the reply states them, 0 when unknown; a positive value probed from the
  // screen file takes precedence.
  std::uint64_t duration_ms = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::optional<json::Value> edit_state;
  std::vector<json::Value> zoom_effects;
  std::uint64_t web_revision = 0;
  std::optional<TranscriptFile> transcript;
};

struct CloudVersions {
  std::vector<ProjectVersion> versions;
  // When set, it is the id of an element of `versions`.
  std::optional<std::string> default_version_id;
  std::optional<std::string> main_version_name;
};

// The organisation every call of one import names, and how the copy records it.
struct PinnedOrganization {
  cloud::TenantScope scope;
  // Id and name both stay none when the pinned scope belongs to no organisation.
  std::optional<std::string> org_id;
  std::optional<std::string> org_name;
};

// Any failure of the first call leads to the second, whatever its cause, so a lost connection is
// also tried twice. Both calls carry the same scope.
Result<json::Value> ask_for_video(const cloud::Cloud& cloud, const cloud::TenantScope& scope, std::string_view path,
                                  std::string_view video_id) {
  json::Value plain = json::Value::object();
  plain.set("videoId", std::string(video_id));
  // Copied before the version is added, so that `plain` stays without it for the second call.
  json::Value pinned_form = plain;
  pinned_form.set("editStateVersion", kStoredEditStateVersion);
  auto first = cloud::call_cloud_function(cloud, {"query", path, std::move(pinned_form), scope});
  if (first) return first;
  // The first failure is dropped: the second call's sentence is the one that counts.
  return cloud::call_cloud_function(cloud, {"query", path, std::move(plain), scope});
}

std::uint32_t reply_size(const json::Value& reply, std::string_view key) {
  // Capped before narrowing, because the cast alone would wrap: 4294967296 would turn into 0 and
  // pass for an unknown size, while here it becomes 4294967295.
  return static_cast<std::uint32_t>(
      std::min<std::uint64_t>(reply_count(reply, key), std::numeric_limits<std::uint32_t>::max()));
}

// No segment, no transcript: words alone are not one.
std::optional<TranscriptFile> cloud_transcript(const json::Value& reply, std::uint64_t duration_ms) {
  const json::Value* transcript = reply.find("transcript");
  if (transcript == nullptr || !transcript->is_object()) return std::nullopt;
  auto segments = reply_timed_texts(transcript->find("segments"));
  if (segments.empty()) return std::nullopt;
  std::vector<settings::TimedText> words;
  const json::Value* timing = transcript->find("wordTiming");
  const json::Value* chunks = transcript->find("wordChunks");
  // Word chunks count only under this kind of timing; otherwise the transcript keeps its segments
  // and has no words.
  if (timing != nullptr && timing->is_string() && timing->as_string() == transcription::kWordTimingWord &&
      chunks != nullptr && chunks->is_array()) {
    for (const json::Value& chunk : chunks->as_array()) {
      // Each chunk is a list of its own, and one that is not an array adds nothing. The words are
      // joined in the order of the chunks without sorting, so chunks of 3 and 2 words give 5 in
      // that order.
      auto chunk_words = reply_timed_texts(&chunk);
      words.insert(words.end(), chunk_words.begin(), chunk_words.end());
    }
  }
  return transcription::new_transcript_file(std::string(kCloudTranscriptEngine), std::nullopt, duration_ms,
                                            std::move(segments), std::move(words));
}

Result<CloudVideo> read_cloud_video(const json::Value& reply) {
  const auto screen_url = reply_text(reply, "screenUrl");
  // An empty `screenUrl` counts as missing, since reply_text refuses empty text, and the plain
  // `url` then stands in.
  const auto screen = screen_url ? screen_url : reply_text(reply, "url");
  if (!screen) return AppError::message(std::string(kNoDownloadableFile));
  // A camera layer belongs to a screen file of its own, never to the plain video address.
  const auto camera = screen_url ? reply_text(reply, "cameraUrl") : std::nullopt;

  CloudVideo video;
  video.mode = std::string(camera ? kModeScreenCamera : kModeScreen);
  const auto mime_type = reply_text(reply, "mimeType");
  // Tested as a prefix because a type may carry parameters, as in "video/webm;codecs=vp9". A
  // missing or different type falls back to mp4.
  const bool is_webm = mime_type && mime_type->starts_with("video/webm");
  // The required files go into the list before the optional ones, so a failed screen or camera
  // ends the import before audio and thumbnail are fetched.
  video.media.push_back({std::string(kScreenFile), *screen, is_webm ? "webm" : "mp4", true});
  if (camera) video.media.push_back({std::string(kCameraFile), *camera, "webm", true});
  if (auto audio = reply_text(reply, "audioUrl"))
    video.media.push_back({std::string(kAudioFile), *audio, "m4a", false});
  if (auto thumbnail = reply_text(reply, "thumbnailUrl")) {
    video.media.push_back({std::string(kThumbnailFile), *thumbnail, "jpg", false});
  }
  video.duration_ms = reply_count(reply, "durationMs");
  // Needs the duration read just above, which is handed on to the transcript file.
  video.transcript = cloud_transcript(reply, video.duration_ms);
  video.title = reply_text(reply, "title").value_or(std::string(kUntitledRecording));
  video.width = reply_size(reply, "width");
  video.height = reply_size(reply, "height");
  if (const json::Value* state = reply.find("editState"); state != nullptr && state->is_object()) {
    video.edit_state = upgrade_edit_state(*state);
  }
  if (const json::Value* zooms = reply.find("zoomEffects"); zooms != nullptr && zooms->is_array()) {
    video.zoom_effects = zooms->as_array();
  }
  video.web_revision = reply_count(reply, "editRevision");
  return video;
}

CloudVersions read_cloud_versions(const json::Value& reply, std::uint64_t now_ms) {
  CloudVersions read;
  if (const json::Value* versions = reply.find("versions"); versions != nullptr && versions->is_array()) {
    for (const json::Value& entry : versions->as_array()) {
      // The cap counts accepted entries, not those looked at: if the first 5 of 60 cannot be read,
      // entries 6 to 54 are taken and the loop stops.
      if (read.versions.size() == kMaxImportedVersions) break;
      if (auto version = version_from_cloud_entry(entry, now_ms)) read.versions.push_back(*std::move(version));
    }
  }
  if (auto default_id = reply_text(reply, "defaultVersionId")) {
    // Checked after the loop, because the default may name an entry that could not be read or lies
    // beyond the cap. Keeping such an id would leave the project pointing at a version it does not
    // have.
    const bool is_taken =
        std::ranges::any_of(read.versions, [&](const ProjectVersion& v) { return v.id == *default_id; });
    if (is_taken) read.default_version_id = std::move(default_id);
  }
  if (const json::Value* name = reply.find("mainVersionName"); name != nullptr && name->is_string()) {
    std::string normalized = normalize_version_name(name->as_string(), kMainVersionName);
    // A name equal to the standard one is left as none, so a set value means that Main has a name
    // of its own.
    if (normalized != kMainVersionName) read.main_version_name = std::move(normalized);
  }
  return read;
}

Result<PinnedOrganization> pin_organization(const cloud::Cloud& cloud) {
  auto active = cloud::active_tenant_token(cloud, cloud::kBackendWindowWait);
  if (!active) return active.error();
  PinnedOrganization pinned{std::move(active->second), std::nullopt, std::nullopt};
  // The pointer is taken from the pinned scope, not from `active`, whose scope has been moved out
  // by now; null means no organisation.
  if (const std::string* org_id = cloud::scope_organization(pinned.scope)) {
    pinned.org_id = *org_id;
    // The pinned organisation's name, whichever the person has switched to since.
    pinned.org_name = cloud::org_name_of(cloud::account_snapshot(cloud), pinned.org_id);
  }
  return pinned;
}

// The names of the downloaded files; an optional file that failed is left out.
Result<ProjectFiles> download_media(platform::HttpClient& http, const CloudVideo& video, std::string_view id,
                                    const fs::path& folder, const ImportEvents& events) {
  ProjectFiles files;
  for (const CloudMedia& media : video.media) {
    // The extension has to be settled before the download because it is part of the file name:
    // label "screen" with extension "webm" is stored as "screen.webm".
    const std::string extension =
        extension_for_content_type(probe_content_type(http, media.url), media.default_extension);
    const CloudFileDownload download{std::string(id), media.url, media.label, folder, media.label + "." + extension};
    auto downloaded = download_cloud_file(http, download, events.progress);
    if (!downloaded) {
      if (media.is_required) return downloaded.error();
      // An audio file or thumbnail is a nicety: the video imports without it, and a ready project
      // keeps no half of it.
      remove_partial_download(download);
      continue;
    }
    // The chain ends in the thumbnail slot, so a further kind of media needs a branch of its own
    // here, or its name would land in that slot.
    std::optional<std::string>& slot = media.label == kScreenFile   ? files.screen
                                       : media.label == kCameraFile ? files.camera
                                       : media.label == kAudioFile  ? files.audio
                                                                    : files.thumbnail;
    slot = download.file_name;
  }
  return files;
}

// The screen file's own duration and size; zeros when it cannot be read.
platform::MediaFacts probe_screen(platform::MediaFiles& media_files, const fs::path& screen) {
  // An exception must not leave this function: the caller would mark the project failed although
  // its required files are already complete.
  try {
    auto facts = media_files.probe(screen);
    if (facts) return *std::move(facts);
  } catch (const std::exception&) {
    // A probe that breaks off is a file it cannot read; the reply's numbers stand in.
  }
  return {};
}

// From step 12 on: every failure here marks the project failed.
Result<Project> download_and_finish(const Library& library, const cloud::Cloud& cloud,
                                    platform::MediaFiles& media_files, const CloudVideo& video,
                                    const CloudVersions& versions, const PinnedOrganization& pinned,
                                    std::string_view video_id, std::string_view id, const ImportEvents& events) {
  auto folder = project_dir_for_id(library, id);
  if (!folder) return folder.error();
  auto files = download_media(cloud.http(), video, id, *folder, events);
  if (!files) return files.error();

  // The dereference of `files->screen` relies on read_cloud_video listing the screen file as
  // required: had its download failed, download_media would have returned an error above.
  const platform::MediaFacts facts = probe_screen(media_files, *folder / *files->screen);
  // Zero stands for a duration that could not be told, and lets the reply's value through below.
  const std::uint64_t file_duration = platform::whole_milliseconds(facts.duration).value_or(0);

  std::optional<TranscriptState> transcript_state;
  if (video.transcript) {
    // Written before the record is changed, so that a project does not claim a transcript whose
    // file failed to be written.
    if (auto written = transcription::write_transcript_file(*folder, *video.transcript); !written) {
      return written.error();
    }
    transcript_state = transcription::transcript_state_from_file(*video.transcript);
  }
  // Taken before the change, which keeps the callback below free of calls into the cloud layer.
  const std::string server = cloud::cloud_settings_snapshot(cloud).web_url;

  return change_project(library, id, [&](Project& project, const fs::path&) -> Result<void> {
    project.mode = video.mode;
    project.title = video.title;
    project.files = *files;
    // Each of the three values falls back by itself: a probe that gives 61250 ms but a width of 0
    // yields the file's duration with the reply's width.
    project.duration_ms = file_duration > 0 ? file_duration : video.duration_ms;
    project.width = facts.width > 0 ? facts.width : video.width;
    project.height = facts.height > 0 ? facts.height : video.height;
    project.edit_state = video.edit_state;
    project.zoom_effects = video.zoom_effects;
    project.versions = versions.versions;
    project.default_version_id = versions.default_version_id;
    project.main_version_name = versions.main_version_name;
    project.transcript = transcript_state;
    ProjectOrigin origin;
    origin.kind = std::string(kOriginKindCloud);
    origin.name = video.title;
    origin.video_id = std::string(video_id);
    origin.server = server;
    origin.web_revision = video.web_revision;
    // Pairs the project's own revision with the backend's revision above, both as they stand at
    // the import, when the two sides hold the same content.
    origin.synced_revision = project.edit_revision;
    origin.synced_at = common::now_unix_ms();
    origin.org_id = pinned.org_id;
    origin.org_name = pinned.org_name;
    project.origin = std::move(origin);
    project.status = std::string(kStatusReady);
    return {};
  });
}

}  // namespace

Result<ProjectEntry> import_cloud_video(const Library& library, const cloud::Cloud& cloud,
                                        platform::MediaFiles& media_files, std::string_view video_id,
                                        const ImportEvents& events) {
  // A malformed id is turned away before a token is asked for or a request is sent.
  if (!cloud::is_cloud_video_id(video_id)) return AppError::message(std::string(kUnknownCloudVideo));
  auto pinned = pin_organization(cloud);
  if (!pinned) return pinned.error();
  auto reply = ask_for_video(cloud, pinned->scope, kGetCloudVideo, video_id);
  if (!reply) return reply.error();
  auto video = read_cloud_video(*reply);
  if (!video) return video.error();
  // Versions are a nicety: a backend without them imports the video alone.
  const auto versions_reply = ask_for_video(cloud, pinned->scope, kCloudVideoVersions, video_id);
  // A failed call is replaced by a JSON null, which leaves the versions, the default and the name
  // of Main empty.
  const CloudVersions versions =
      read_cloud_versions(versions_reply ? *versions_reply : json::Value(nullptr), common::now_unix_ms());

  auto project = create_project(library, video->mode, video->title, kStatusImporting);
  if (!project) return project.error();
  // Copied now, because the project is moved away in the next step while the id is needed until
  // the end.
  const std::string id = project->id;
  // Without an entry the project stays "importing" for the start-up repair to settle.
  auto entry = build_project_entry(library, *std::move(project));
  if (!entry) return entry.error();
  // Sent before the download starts, so that listeners know the project before progress with its
  // id arrives.
  events.started(*entry);

  // A placeholder, as the result is assigned inside the try block: both the normal path and the
  // handler replace it.
  Result<Project> finished = AppError::message(std::string(kImportStopped));
  try {
    finished = download_and_finish(library, cloud, media_files, *video, versions, *pinned, video_id, id, events);
  } catch (const std::exception& failure) {
    // The work ended without a result; the project must not stay "importing" until a restart.
    finished = AppError::message(std::string(kImportStopped) + failure.what());
  }
  if (!finished) {
    // Error results and caught exceptions both arrive here. The caller gets the sentence of the
    // original failure, whatever becomes of the marking.
    mark_import_failed(library, id, finished.error());
    return finished.error();
  }
  // Sent after the record has become ready, so a window that reloads the project on this event
  // finds it finished.
  events.progress(import_stage(id, kStageDone, std::nullopt));
  return build_project_entry(library, *std::move(finished));
}

}  // namespace vantorix::library
