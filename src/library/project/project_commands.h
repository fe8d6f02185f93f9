#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project_entry.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library {

inline constexpr std::string_view kProjectRenamedEvent = "project-renamed";
inline constexpr std::string_view kInvalidScript = "Invalid script";
inline constexpr std::string_view kCouldNotTrashProject = "Could not move the project to the Trash: ";
// Longest teleprompter script kept, in bytes of its compact JSON.
inline constexpr std::size_t kMaxScriptBytes = 524288;

// The payload of "project-renamed", sent to every window after a rename is saved.
struct ProjectRenamed {
  std::string project_id;
  std::string title;  // as stored

  friend bool operator==(const ProjectRenamed&, const ProjectRenamed&) = default;
};

constexpr auto json_record(json::Tag<ProjectRenamed>) {
  return json::record<ProjectRenamed>("ProjectRenamed", json::required("projectId", &ProjectRenamed::project_id),
                                      json::required("title", &ProjectRenamed::title));
}

// Sends "project-renamed" to every window; a failure to send is the sender's to ignore.
using ProjectRenamedSender = std::function<void(const ProjectRenamed&)>;

// The commands of the library screen on whole projects. Each is short, so the dispatcher runs
// them on the main thread; those that change a record do it in one read-modify-write, and every
// reply entry is built after the change, outside the lock. Errors are the users' sentences.

// The library folder as text.
std::string library_dir(const Library& library);

// Every readable project, newest first, as entries; a file error of the listing, or "Unknown
// project" when a listed record holds an invalid id (the whole command fails).
common::Result<std::vector<ProjectEntry>> list_projects(const Library& library);

// The project's entry. A ready camera project whose camera layer was written but never finished
// gets it first (promote_camera_part); otherwise nothing is written.
common::Result<ProjectEntry> get_project(const Library& library, std::string_view id);

// Stores the normalised title ("Enter a title" before any file is touched when nothing is left),
// then sends "project-renamed" with the stored title.
common::Result<ProjectEntry> rename_project(const Library& library, std::string_view id, std::string_view title,
                                            const ProjectRenamedSender& send_renamed);

// Stores the trimmed description cut to 5000 characters, or removes it when nothing is left.
common::Result<ProjectEntry> set_project_description(const Library& library, std::string_view id,
                                                     std::string_view description);

// Removes the script for none or null; stores an object of at most kMaxScriptBytes in compact
// JSON unchanged; refuses anything else with "Invalid script" before any file is touched.
common::Result<ProjectEntry> save_project_script(const Library& library, std::string_view id,
                                                 const std::optional<json::Value>& script);

// Moves the project's folder, whatever it holds, to the library's Trash, without the lock and
// without reading `project.json`; a folder that is not there is already deleted. Fails with
// "Unknown project" or "Could not move the project to the Trash: " followed by the Trash's text.
common::Result<void> delete_project(const Library& library, std::string_view id);

}  // namespace vantorix::library
