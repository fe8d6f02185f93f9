/*
 * Assembles the application inside the test process with fakes in place of the platform services.
 * The constructor builds the command harness and the services, setup() runs the start-up on both,
 * and call() sends a command through the harness and returns its reply as text. The tests and the
 * start-up steps work on the same harness and service objects, so a test can prepare or inspect
 * them through the accessors.
 */
#include "support/assembled_app.h"

#include "app/commands/application_commands.h"
#include "app/startup/desktop_setup_steps.h"
#include "app/startup/setup_app.h"
#include "platform/fake/fake_accessibility.h"
#include "platform/fake/fake_audio_conversion.h"
#include "platform/fake/fake_audio_inputs.h"
#include "platform/fake/fake_clipboard.h"
#include "platform/fake/fake_dialogs.h"
#include "platform/fake/fake_global_shortcuts.h"
#include "platform/fake/fake_http_client.h"
#include "platform/fake/fake_http_downloads.h"
#include "platform/fake/fake_image_recognizer.h"
#include "platform/fake/fake_input_monitoring.h"
#include "platform/fake/fake_key_events.h"
#include "platform/fake/fake_media_files.h"
#include "platform/fake/fake_opener.h"
#include "platform/fake/fake_pointer.h"
#include "platform/fake/fake_screen_capture.h"
#include "platform/fake/fake_secret_store.h"
#include "platform/fake/fake_synthetic_input.h"
#include "platform/fake/fake_system_settings.h"
#include "platform/fake/fake_trash.h"
#include "platform/fake/fake_tray.h"
#include "platform/fake/fake_updater.h"
#include "support/fake_speech_engine.h"

#include <memory>

namespace vantorix::test_support {

// Members are initialised in the order the class declares them, so home_ exists before the trash
// folder is derived from it; keep it declared ahead of services_. The list of services is
// positional: a new entry must go in at the place its counterpart has in PlatformServices. The
// updater is the one fake wrapped in a factory, and the lambda answers false for every path.
AssembledApp::AssembledApp()
    : harness_(app::commands::application_commands()),
      services_{std::make_shared<platform::fake::FakeTrash>(home_.data_home() / "Trash"),
                std::make_shared<platform::fake::FakeScreenCapture>(),
                std::make_shared<platform::fake::FakePointer>(),
                std::make_shared<platform::fake::FakeInputMonitoring>(),
                std::make_shared<platform::fake::FakeDialogs>(),
                std::make_shared<platform::fake::FakeGlobalShortcuts>(),
                std::make_shared<platform::fake::FakeTray>(),
                std::make_shared<platform::fake::FakeMediaFiles>(),
                std::make_shared<platform::fake::FakeKeyEvents>(),
                std::make_shared<platform::fake::FakeClipboard>(),
                std::make_shared<platform::fake::FakeAudioInputs>(),
                std::make_shared<platform::fake::FakeSystemSettings>(),
                platform::fake::factory_of(std::make_shared<platform::fake::FakeUpdater>()),
                {},
                [](const std::filesystem::path&) { return false; },
                std::make_shared<platform::fake::FakeImageRecognizer>(),
                std::make_shared<FakeSpeechEngine>(),
                std::make_shared<platform::fake::FakeAudioConversion>(),
                std::make_shared<platform::fake::FakeHttpDownloads>(),
                std::make_shared<platform::fake::FakeHttpClient>(),
                std::make_shared<platform::fake::FakeSecretStore>(),
                std::make_shared<platform::fake::FakeOpener>(),
                std::make_shared<platform::fake::FakeSyntheticInput>(),
                std::make_shared<platform::fake::FakeAccessibility>()} {}

common::Result<void> AssembledApp::setup() {
  // The steps are built here and not in the constructor, so a media_files replaced through
  // services() before setup() is the one they use. It must not be null, as it is dereferenced. The
  // steps object lives only until setup_app returns.
  app::DesktopSetupSteps steps(harness_.opened_folders(), *services_.media_files);
  return app::setup_app(harness_.application(), steps, services_);
}

std::string AssembledApp::call(std::string name, std::string_view arguments) {
  // The harness's reply is turned into one string, so a test can compare successes and failures
  // alike.
  return CommandHarness::marked_text(harness_.call(std::move(name), arguments));
}

}  // namespace vantorix::test_support
