/*
 * Builds one list of command rows by calling the subsystems' row functions in turn and joining
 * what they return. Each call hands over a finished vector, append moves its rows to the end, and
 * the result goes back by value, so no state stays behind between calls. The rows keep the order
 * of the calls. Including a header adds nothing by itself; its function must also be called here.
 */
#include "app/commands/application_commands.h"

#include "app/commands/agent_edit_commands.h"
#include "app/commands/agent_cloud_commands.h"
#include "app/commands/agent_file_commands.h"
#include "app/commands/cloud_commands.h"
#include "app/commands/cloud_screenshot_commands.h"
#include "app/commands/cloud_video_commands.h"
#include "app/commands/edit_commands.h"
#include "app/commands/editor_sop_commands.h"
#include "app/commands/export_commands.h"
#include "app/commands/guide_cloud_commands.h"
#include "app/commands/import_commands.h"
#include "app/commands/library_commands.h"
#include "app/commands/local_mcp_commands.h"
#include "app/commands/picker_commands.h"
#include "app/commands/publish_commands.h"
#include "app/commands/recorder_window_commands.h"
#include "app/commands/recording_commands.h"
#include "app/commands/screenshot_commands.h"
#include "app/commands/screenshot_editor_commands.h"
#include "app/commands/scroll_capture_commands.h"
#include "app/commands/settings_commands.h"
#include "app/commands/sharing_commands.h"
#include "app/commands/shell_commands.h"
#include "app/commands/shortcut_commands.h"
#include "app/commands/sop_commands.h"
#include "app/commands/text_capture_commands.h"
#include "app/commands/text_recognition_commands.h"
#include "app/commands/transcription_commands.h"
#include "app/commands/update_commands.h"

#include <iterator>

namespace vantorix::app::commands {
namespace {

// Takes the rows by value, so the temporary vector a row function returns belongs to this call and
// its specs can be moved out instead of copied. With 9 rows in the list and 2 coming in, the new
// ones land at positions 9 and 10. Names are not compared, so two rows with the same name would
// both stay in the list.
void append(std::vector<CommandSpec>& all, std::vector<CommandSpec> rows) {
  all.insert(all.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

}  // namespace

// Each subsystem's adapter adds one line here.
std::vector<CommandSpec> application_commands() {
  std::vector<CommandSpec> all;
  append(all, shell_commands());
  append(all, settings_commands());
  append(all, shortcut_commands());
  append(all, update_commands());
  append(all, library_commands());
  append(all, edit_commands());
  append(all, recording_commands());
  append(all, recorder_window_commands());
  append(all, picker_commands());
  append(all, publish_commands());
  append(all, export_commands());
  append(all, agent_edit_commands());
  append(all, import_commands());
  append(all, local_mcp_commands());
  append(all, text_recognition_commands());
  append(all, screenshot_editor_commands());
  append(all, screenshot_commands());
  // No header above bears this function's name; one of the included headers declares it.
  append(all, capture_stack_commands());
  append(all, transcription_commands());
  append(all, text_capture_commands());
  append(all, scroll_capture_commands());
  append(all, cloud_commands());
  append(all, sharing_commands());
  append(all, cloud_screenshot_commands());
  append(all, cloud_video_commands());
  append(all, sop_commands());
  append(all, guide_cloud_commands());
  append(all, agent_file_commands());
  append(all, agent_cloud_commands());
  append(all, editor_sop_commands());
  return all;
}

}  // namespace vantorix::app::commands
