#pragma once

#include "cloud/cloud.h"
#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

// The editor's enhance features (templates, interactive elements, tasks, documents, the edit plan,
// metadata, the cloud video's title and description) live on the backend and work on the cloud
// copy of a recording. Each operation of the fixed table below becomes exactly one backend call
// carrying only the arguments the operation allows, and the backend's value is handed back as it
// came. The project record is read afresh for every call and never written.
// Thread-safe; blocks on the token machinery and the network (run it as a task).
namespace vantorix::library {

namespace json = common::json;

// Whether an operation works on the project's cloud video, whose id it then sends as `videoId`.
enum class OnVideo : bool { No, Yes };

// One backend function the editor reaches: the call name the interface sends, the function's path
// and kind, the argument keys passed on (the unused places empty), and whether it is the video's.
struct EnhanceOperation {
  std::string_view call;
  std::string_view path;
  std::string_view kind;  // "query", "mutation" or "action"
  std::array<std::string_view, 13> keys{};
  OnVideo on_video = OnVideo::No;
};

// An index into the table; a name outside it fails at argument decoding.
enum class EnhanceCall : std::size_t {};

std::span<const EnhanceOperation> enhance_operations();

// The backend's value of the call. Fails, in this order, with the project's reading errors,
// "Expected an object of arguments" (args neither an object nor null), and for the video's
// operations "Share this recording to Vantorix first" (no copy on the web application the
// settings name now), the token machinery's sentence, and "This recording was uploaded to {}.
// Switch to it to update it."; then with the backend client's sentence. A video's call is made
// for the organisation whose token the check was made with.
common::Result<json::Value> enhance_call(const Library& library, const cloud::Cloud& cloud, std::string_view project_id,
                                         EnhanceCall call, const std::optional<json::Value>& args);

namespace detail {

inline constexpr std::array<EnhanceOperation, 17> kEnhanceOperations = {{
    {"listTemplates", "vantorixV2:listTemplates", "query", {}, OnVideo::No},
    {"saveTemplate",
     "vantorixV2:saveTemplate",
     "mutation",
     {"templateId", "name", "background", "screenPadding", "screenRadius", "screenShadow", "cameraPosition",
      "captionPreset", "introTitle", "outroTitle", "defaultCta"},
     OnVideo::No},
    {"listInteractiveElements", "vantorixV2:listInteractiveElements", "query", {}, OnVideo::Yes},
    {"saveInteractiveElement",
     "vantorixV2:saveInteractiveElement",
     "mutation",
     {"elementId", "kind", "startMs", "endMs", "label", "description", "x", "y", "width", "height", "url", "options",
      "required"},
     OnVideo::Yes},
    {"removeInteractiveElement", "vantorixV2:removeInteractiveElement", "mutation", {"elementId"}, OnVideo::No},
    {"listDocuments", "vantorixV2:listDocuments", "query", {}, OnVideo::Yes},
    {"listTaskProposals", "vantorixV2:listTaskProposals", "query", {}, OnVideo::Yes},
    {"acceptTaskProposal", "vantorixV2:acceptTaskProposal", "mutation", {"proposalId"}, OnVideo::No},
    {"rejectTaskProposal", "vantorixV2:rejectTaskProposal", "mutation", {"proposalId"}, OnVideo::No},
    {"listTasks", "vantorixV2:listTasks", "query", {}, OnVideo::Yes},
    {"createTask", "vantorixV2:createTask", "mutation", {"title", "description", "sourceTimestampMs"}, OnVideo::Yes},
    {"updateTask", "vantorixV2:updateTask", "mutation", {"taskId", "title", "description", "status"}, OnVideo::No},
    {"updateVideo", "videos:update", "mutation", {"title", "description"}, OnVideo::Yes},
    {"generateDocument", "vantorixV2Actions:generateDocument", "action", {"kind"}, OnVideo::Yes},
    {"generateDirectorPlan",
     "vantorixV2Actions:generateDirectorPlan",
     "action",
     {"instruction", "silenceRanges", "hasCaptionTrack", "hasTemplate", "hasClickMarkers"},
     OnVideo::Yes},
    {"generateMetadata", "vantorixV2Actions:generateMetadata", "action", {}, OnVideo::Yes},
    {"generateTaskProposals", "vantorixV2Actions:generateTaskProposals", "action", {}, OnVideo::Yes},
}};

}  // namespace detail

constexpr auto json_enum(json::Tag<EnhanceCall>) {
  return json::indexed_variants<EnhanceCall>(detail::kEnhanceOperations, &EnhanceOperation::call);
}

}  // namespace vantorix::library
