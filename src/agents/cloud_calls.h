#pragma once

#include "cloud/cloud.h"
#include "common/json/json.h"
#include "common/json/messages.h"
#include "common/result.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace vantorix::agents {

namespace json = common::json;

inline constexpr std::string_view kExpectedAnObjectOfArguments = json::messages::kExpectedAnObjectOfArguments;

// One allow-listed backend function: the call name the interface sends, the function's path and
// kind, and the argument keys passed on, in order (the unused places empty).
struct CloudOperation {
  std::string_view call;
  std::string_view path;
  std::string_view kind;  // "query", "mutation" or "action"
  std::array<std::string_view, 8> keys{};
};

// `filter_call_arguments`: null gives {}; an object gives the allowed keys it has with a non-null
// value, copied in the keys' order, every other key dropped; anything else is "Expected an object of
// arguments". Thread-safe: pure.
common::Result<json::Value> filter_call_arguments(const json::Value& arguments,
                                                  std::span<const std::string_view> allowed);

// `image_mime_type`: the MIME type and extension (no dot) of PNG, JPEG or WebP bytes, told by their
// first bytes. Thread-safe: pure.
std::optional<std::pair<std::string_view, std::string_view>> image_mime_type(std::span<const std::byte> bytes);

// The calls of `media_cloud_call`, `bug_cloud_call` and `doc_cloud_call`: each is an index into
// its table; a name outside the table fails at argument decoding.
enum class MediaCall : std::size_t {};
enum class BugCall : std::size_t {};
enum class DocCall : std::size_t {};

std::span<const CloudOperation> media_operations();
std::span<const CloudOperation> bug_operations();
std::span<const CloudOperation> doc_operations();

// The call through `post_cloud_function` with the active organisation's token and the filtered
// arguments: {"ok": true, "value"} or {"ok": false, "error"} for the function's error data; every
// other failure is the error. Nothing is sent for arguments that are refused. Blocks.
common::Result<json::Value> call_cloud_operation(const cloud::Cloud& cloud, const CloudOperation& operation,
                                                 const json::Value& arguments);

namespace detail {

// The tables: fixed data, one row per backend function an agent can reach.
inline constexpr std::array<CloudOperation, 13> kMediaOperations = {{
    {"list", "media:list", "query", {"kinds", "view", "search", "limit"}},
    {"prepareUpload", "media:prepareUpload", "mutation", {"contentType", "sizeBytes"}},
    {"finishUpload", "media:finishUpload", "action", {"storageId", "name", "durationMs", "width", "height"}},
    {"searchGifs", "media:searchGifs", "action", {"query", "offset"}},
    {"gifStatus", "media:gifSearchStatus", "query", {}},
    {"voiceoverStatus", "aiVoiceover:status", "query", {}},
    {"voiceoverGenerate",
     "aiVoiceover:generate",
     "mutation",
     {"source", "provider", "voice", "speed", "videoId", "localProjectId"}},
    {"voiceoverJob", "aiVoiceover:job", "query", {"jobId"}},
    {"voiceoverRecent", "aiVoiceover:recentJobs", "query", {"videoId", "localProjectId", "limit"}},
    {"voiceoverRegenerate",
     "aiVoiceover:regenerateLine",
     "mutation",
     {"jobId", "index", "text", "provider", "voice", "speed"}},
    {"templateList", "socialPresets:listTemplates", "query", {}},
    {"templateGet", "socialPresets:getTemplate", "query", {"templateId"}},
    {"templateSave", "socialPresets:saveTemplate", "mutation", {"name", "look"}},
}};

inline constexpr std::array<CloudOperation, 4> kBugOperations = {{
    {"formats", "bugReports:agentFormats", "query", {}},
    {"recordingContext", "bugReportActions:agentContext", "action", {"reportId", "videoId"}},
    {"save",
     "bugReports:agentSave",
     "mutation",
     {"reportId", "videoId", "formatId", "title", "fields", "steps", "ready", "overwrite"}},
    {"diagnostics",
     "bugReportActions:agentDiagnostics",
     "action",
     {"videoId", "kinds", "level", "failedOnly", "fromMs", "toMs", "limit", "offset"}},
}};

inline constexpr std::array<CloudOperation, 20> kDocOperations = {{
    {"access", "docArticles:access", "query", {}},
    {"list", "docArticles:list", "query", {}},
    {"get", "docArticles:get", "query", {"articleId"}},
    {"recordingContext", "docArticles:recordingContext", "query", {"videoId", "sopId", "articleId"}},
    {"create", "docArticles:create", "mutation", {"videoId", "sopId", "types", "title", "categoryId", "document"}},
    {"save", "docArticles:save", "mutation", {"articleId", "document", "expectedRevision"}},
    {"exportData", "docArticles:exportData", "query", {"articleId", "lang"}},
    {"categories", "kb:categories", "query", {}},
    {"moveArticle", "kb:moveArticle", "mutation", {"articleId", "categoryId", "beforeId"}},
    {"createCategory", "kb:createCategory", "mutation", {"name", "description", "icon", "parentId"}},
    {"updateCategory",
     "kb:updateCategory",
     "mutation",
     {"categoryId", "name", "slug", "description", "icon", "visibility"}},
    {"setSummary", "kb:setSummary", "mutation", {"articleId", "summary"}},
    {"siteSettings", "kb:siteSettings", "query", {}},
    {"saveSite", "kb:saveSite", "mutation", {"name", "slug", "tagline", "brandColor", "visibility", "live"}},
    {"saveHeaderLinks", "kb:saveHeaderLinks", "mutation", {"links"}},
    {"languages", "kbTranslate:languages", "query", {}},
    {"saveLanguages", "kbTranslate:saveLanguages", "mutation", {"enabled", "defaultLang", "others"}},
    {"translation", "kbTranslate:get", "query", {"articleId", "lang"}},
    {"saveTranslation",
     "kbTranslate:save",
     "mutation",
     {"articleId", "lang", "entries", "summary", "expectedRevision"}},
    {"publishTranslation", "kbTranslate:publish", "mutation", {"articleId", "lang"}},
}};

}  // namespace detail

constexpr auto json_enum(json::Tag<MediaCall>) {
  return json::indexed_variants<MediaCall>(detail::kMediaOperations, &CloudOperation::call);
}
constexpr auto json_enum(json::Tag<BugCall>) {
  return json::indexed_variants<BugCall>(detail::kBugOperations, &CloudOperation::call);
}
constexpr auto json_enum(json::Tag<DocCall>) {
  return json::indexed_variants<DocCall>(detail::kDocOperations, &CloudOperation::call);
}

}  // namespace vantorix::agents
