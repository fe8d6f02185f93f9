#pragma once

#include "common/json/json.h"
#include "common/result.h"
#include "library/project/library.h"
#include "library/project/project.h"

#include <cstdint>
#include <string>

namespace vantorix::library {

// A project as the interface receives it: its record followed by its folder and that folder's
// size, built fresh for each reply and never stored. In JSON (compact in replies and events) it
// is the record's declared members in their order and with their omissions, then `dir` and
// `sizeBytes`. Usable as a field of a reply record (e.g. a `project` member).
struct ProjectEntry {
  Project project;
  std::string dir;  // the folder of the record's id, as text
  std::uint64_t size_bytes = 0;

  friend bool operator==(const ProjectEntry&, const ProjectEntry&) = default;
};

// The entry of a record: its folder from its id ("Unknown project" for an invalid id) and the
// size of everything below it now (0 for a folder that is gone). A name in `files` that the record
// check refuses (record_file_path) is given as none. Thread-safe.
common::Result<ProjectEntry> build_project_entry(const Library& library, Project project);

// The compact entry form, appended to `out`.
void serialize_project_entry(std::string& out, const ProjectEntry& entry);

}  // namespace vantorix::library

namespace vantorix::common::json {

// Written only: the interface never sends an entry back. A record member that this build does not
// know stays in `project.json` and is left out of the entry, where it could clash with `dir` or
// `sizeBytes`.
template <>
struct Codec<library::ProjectEntry> {
  static std::string expected() { return "struct ProjectEntry"; }
  static void write(Writer& w, const library::ProjectEntry& entry) {
    w.begin_object();
    Codec<library::Project>::write_members(w, entry.project);
    w.key("dir");
    w.string(entry.dir);
    w.key("sizeBytes");
    w.unsigned_integer(entry.size_bytes);
    w.end_object();
  }
};

}  // namespace vantorix::common::json
