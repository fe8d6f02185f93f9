/*
 * Binds the steps of publishing a project's edit to the library. Beginning and failing a publish
 * take plain arguments and go straight to library functions, while finishing one and writing a
 * side file carry their bytes as a raw body and pass through library_raw_body first. All of these
 * rows run in place.
 */
#include "app/commands/publish_commands.h"

#include "app/commands/library_raw_body.h"
#include "app/dispatch/command_binding.h"
#include "library/export/audio_ranges.h"
#include "library/export/publishing.h"
#include "library/export/raw_body_request.h"
#include "library/export/rendered_video.h"
#include "library/project/library.h"
#include "library/project/project_side_files.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vantorix::app::commands {
namespace {

using library::Library;

// Works in two steps: the headers and body are read into a rendered video, and only if that
// succeeds is the publish finished. A bad request therefore returns its error before
// library::finish_publish is called.
common::Result<library::ProjectEntry> finish_publish(const Library& library, CommandRequest& request) {
  auto video = library::read_rendered_video(library_raw_body(request, HeaderText::AsSent));
  if (!video) return video.error();
  return library::finish_publish(library, *video);
}

auto write_project_file(const Library& library, CommandRequest& request) {
  return library::write_project_file(library, library_raw_body(request, HeaderText::AsSent));
}

}  // namespace

std::vector<CommandSpec> publish_commands() {
  constexpr auto library = state<Library>("Library");
  const auto id = arg<std::string>("id");
  const auto edit_revision = arg<std::uint64_t>("editRevision");
  // Optional because the same commands serve the main edit and its versions.
  const auto version_id = optional_arg<std::string>("versionId");
  std::vector<CommandSpec> rows;
  rows.push_back(in_place("begin_publish", &library::begin_publish, library, id, edit_revision, version_id));
  rows.push_back(in_place("fail_publish", &library::fail_publish, library, id, edit_revision,
                          arg<std::string>("message"), version_id));
  // The body holds the video, so the revision and version that begin_publish takes as arguments
  // arrive here as headers.
  rows.push_back(
      in_place("finish_publish", &finish_publish, library, raw_request)
          .reads_headers({library::kProjectIdHeader, library::kEditRevisionHeader, library::kDurationHeader,
                          library::kMimeTypeHeader, library::kAudioRangesHeader, library::kVersionIdHeader}));
  rows.push_back(in_place("write_project_file", &write_project_file, library, raw_request)
                     .reads_headers({library::kProjectIdHeader, library::kFileNameHeader, library::kVersionIdHeader}));
  return rows;
}

}  // namespace vantorix::app::commands
