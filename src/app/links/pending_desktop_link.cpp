#include "app/links/pending_desktop_link.h"

#include "app/startup/application.h"
#include "app/windows/library_window.h"

// A holder that failed midway left at worst an older link: the lock is used anyway.
namespace vantorix::app {

void emit_desktop_link(Application& app, const DesktopLink& link) {
  app.events().emit(kDesktopLinkEvent, serialize_desktop_link(link));
}

void deliver_desktop_link(Application& app, const DesktopLink& link) {
  if (auto* pending = app.states().find<PendingDesktopLink>()) {
    pending->lock_ignoring_poison()->link = link;
  }
  (void)show_library_window(app, std::nullopt);  // the link stays pending for the next start
  emit_desktop_link(app, link);
}

void deliver_last_desktop_link(Application& app, std::span<const std::string> texts) {
  std::optional<DesktopLink> last;
  for (const auto& text : texts) {
    if (auto link = parse_deep_link(text)) last = std::move(link);
  }
  if (last) deliver_desktop_link(app, *last);
}

void handle_launch_desktop_links(Application& app, std::span<const std::string> arguments) {
  deliver_last_desktop_link(app, arguments);
}

std::optional<DesktopLink> take_desktop_link(common::Guarded<PendingDesktopLink>& pending) {
  return std::exchange(pending.lock_ignoring_poison()->link, std::nullopt);
}

}  // namespace vantorix::app
