#pragma once

#include "support/child_process.h"
#include "support/temporary_folder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vantorix::test_support {

// What the stand-in portal offers and how it answers Start.
struct ScreenCastPortalOffer {
  std::uint32_t version = 4;
  std::uint32_t source_types = 3;  // monitor and window
  std::uint32_t cursor_modes = 2;  // embedded
  std::uint32_t start_response = 1;  // the person cancels the dialog
};

// One SelectSources call as the stand-in saw it.
struct SelectedSources {
  std::uint32_t types = 0;
  bool has_restore_token = false;
};

// A desktop portal of a test's own on a private session bus: org.freedesktop.portal.Desktop with
// the ScreenCast properties given and CreateSession, SelectSources and Start, each answered by its
// Request's Response signal, Start with the response given (it shares no stream). While it runs,
// DBUS_SESSION_BUS_ADDRESS names its bus; it is put back when the stand-in goes.
class ScreenCastPortalStandIn {
 public:
  ScreenCastPortalStandIn();
  ScreenCastPortalStandIn(const ScreenCastPortalStandIn&) = delete;
  ScreenCastPortalStandIn& operator=(const ScreenCastPortalStandIn&) = delete;
  ~ScreenCastPortalStandIn();

  // Error text, or the empty string once the portal answers.
  std::string start(const ScreenCastPortalOffer& offer);

  std::vector<SelectedSources> selections() const;
  int starts() const;

  struct Service;

 private:
  TemporaryFolder folder_;
  ChildProcess bus_;
  std::optional<std::string> saved_address_;
  std::unique_ptr<Service> service_;
};

}  // namespace vantorix::test_support
