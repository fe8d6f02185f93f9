/*
 * Carries out one shell operation according to its kind and turns the outcome into a control
 * answer.
 */
#include "app/host/shell_operation_performer.h"

#include "app/host/host_shell.h"
#include "app/startup/application.h"
#include "app/windows/window_events.h"
#include "common/json/json.h"

namespace vantorix::app {

web_shell::ControlAnswer perform_shell_operation(Application& app, HostShell& host, platform::Opener& opener,
                                                 const web_shell::ShellOperation& operation) {
  using Kind = web_shell::ShellOperationKind;
  // Begins as success and stays so for a drag or a close, which assign nothing to it; only the
  // opener's two acts can make it a failure.
  common::Result<void> result;
  switch (operation.kind) {
    case Kind::OpenUrl:
      result = opener.open_url(operation.url);
      break;
    case Kind::RevealItems:
      result = opener.reveal(operation.items);
      break;
    case Kind::StartDragging:
      host.start_dragging(operation.window_label);
      break;
    case Kind::CloseWindow:
      deliver_window_event(app, operation.window_label, WindowEvent::CloseRequested);
      break;
  }
  web_shell::ControlAnswer answer;
  // On success the answer goes back as constructed; a failure sets the status and the reason as
  // JSON.
  if (!result) {
    answer.status = 500;
    answer.body = common::json::to_compact(result.error().display());
  }
  return answer;
}

}  // namespace vantorix::app
