#pragma once

#include "common/json/value.h"
#include "common/result.h"
#include "library/project/project.h"
#include "library/versions/project_version.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorix::library {

inline constexpr std::string_view kNotReadyToEdit = "This project is not ready to edit yet";

// "Version not found: {id}. list_versions lists this project's versions."
std::string version_not_found(std::string_view version_id);

// The first version with that id, or the version-not-found sentence.
common::Result<ProjectVersion*> find_version(std::vector<ProjectVersion>& versions, std::string_view version_id);
common::Result<const ProjectVersion*> find_version(const std::vector<ProjectVersion>& versions,
                                                   std::string_view version_id);

// The edit a call works on: the recording's own edit (Main) or the edit of one version, named by
// its id exactly as given. Plain data.
class EditTarget {
 public:
  static EditTarget main_edit() { return EditTarget(std::nullopt); }
  // The version with exactly this id; "" and "main" are looked up like any other id (and found
  // in no project).
  static EditTarget version(std::string id) { return EditTarget(std::move(id)); }
  // The agents' form of the argument: none, empty or "main" selects Main.
  static EditTarget from_version_argument(const std::optional<std::string>& version_id);

  bool is_main() const { return !version_id_; }
  // Only for a version target.
  const std::string& version_id() const { return *version_id_; }

  friend bool operator==(const EditTarget&, const EditTarget&) = default;

 private:
  explicit EditTarget(std::optional<std::string> version_id) : version_id_(std::move(version_id)) {}

  std::optional<std::string> version_id_;
};

// A target's edit, copied out of its record.
struct EditParts {
  std::optional<common::json::Value> edit_state;
  std::vector<common::json::Value> zoom_effects;
  std::uint64_t revision = 0;
};

// Thread-safe: pure functions on the caller's records.

// The target's edit state, zoom effects and revision; the version-not-found sentence for a
// version the project does not have.
common::Result<EditParts> current_edit_parts(const Project& project, const EditTarget& target);

// The one place where a target's edit is replaced: the state (upgraded to the stored form; none
// removes it) and the zoom effects, the revision one higher, and for a version its `updatedAt`
// now. Returns the new revision. Changes only the record; the caller saves it under the lock it
// holds. Fails with the version-not-found sentence, or when the revision cannot grow any further.
common::Result<std::uint64_t> apply_edit_state(Project& project, const EditTarget& target,
                                               std::optional<common::json::Value> edit_state,
                                               std::vector<common::json::Value> zoom_effects);

// Only a "ready" project's edits are changed by versions and agents; else kNotReadyToEdit.
common::Result<void> require_ready_to_edit(const Project& project);

// The revision after `revision`: a revision only ever grows, so the largest one refuses to move.
common::Result<std::uint64_t> next_revision(std::uint64_t revision);

}  // namespace vantorix::library
