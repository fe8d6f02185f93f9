#pragma once

#include "app/web_shell/shell_operations.h"
#include "app/web_shell/shell_services.h"
#include "platform/opener.h"

namespace vantorix::app {

class Application;
class HostShell;

// Does a shell operation that passed its checks: the address or items through the opener, the
// drag through the host, the close as if the user closed the window. 204 when done; 500 with
// the desktop's reason when it could not be. Main thread only.
web_shell::ControlAnswer perform_shell_operation(Application& app, HostShell& host, platform::Opener& opener,
                                                 const web_shell::ShellOperation& operation);

}  // namespace vantorix::app
