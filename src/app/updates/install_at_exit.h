#pragma once

namespace vantorix::app {

class Application;

// The exit path's install: a downloaded update replaces the executable when nothing is being
// captured or exported and the executable's folder and file can be written (the probe folder is
// made and removed on every exit that gets that far, also when no update waits). No restart
// follows; every failure is silent, and a lost update is downloaded again by the next run.
// Main thread only; blocks while the install writes.
void install_update_at_exit(Application& app);

}  // namespace vantorix::app
