#pragma once

#include "app/links/desktop_link.h"
#include "common/guarded.h"

#include <optional>
#include <span>
#include <string>

namespace vantorix::app {

class Application;

inline constexpr std::string_view kDesktopLinkEvent = "desktop-link";

// The desktop link received last and not yet taken by the interface: a link that arrives before
// the main window listens waits here, and is handled once. Registered empty by the setup hook
// just before it reads the launch arguments.
struct PendingDesktopLink {
  std::optional<DesktopLink> link;
};

// Stores the link as the pending one (an unusable lock is taken over; nothing is stored when the
// state is not registered), shows the library window and sends "desktop-link" to every window;
// the errors of the last two are dropped, the link stays pending either way. Main thread only.
void deliver_desktop_link(Application& app, const DesktopLink& link);

// Of the texts, the last that is a desktop link is delivered; none: nothing happens. Texts that
// are not valid UTF-8 are no links. Main thread only.
void deliver_last_desktop_link(Application& app, std::span<const std::string> texts);

// The launch arguments after the program's path, read once by the setup hook.
void handle_launch_desktop_links(Application& app, std::span<const std::string> arguments);

// "desktop-link" with the link's JSON form, to every window and listener.
void emit_desktop_link(Application& app, const DesktopLink& link);

// Takes the pending link out, leaving none (written as its JSON form, or null).
std::optional<DesktopLink> take_desktop_link(common::Guarded<PendingDesktopLink>& pending);

}  // namespace vantorix::app
