#pragma once

#include "app/dispatch/command_spec.h"

#include <vector>

namespace vantorix::app::commands {

// The rows of local transcription: settings and catalogue, transcripts, jobs, decoded audio.
std::vector<CommandSpec> transcription_commands();

}  // namespace vantorix::app::commands
