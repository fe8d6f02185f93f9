/*
 * Converts project records to and from JSON text by handing both directions to the JSON layer.
 */
#include "library/project/project.h"

namespace vantorix::library {

json::ReadResult<Project> parse_project_json(std::string_view text) { return json::from_text<Project>(text); }

std::string serialize_project_pretty(const Project& project) { return json::to_pretty(project); }

}  // namespace vantorix::library
