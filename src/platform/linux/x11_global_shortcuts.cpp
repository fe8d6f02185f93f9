#include "platform/linux/x11_global_shortcuts.h"

#include "platform/linux/x11_connection.h"
#include "platform/linux/x11_keyboard_map.h"
#include "platform/thread_name.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace vantorix::platform::linux {

namespace {

constexpr std::string_view kThreadName = "x11-shortcuts";

// One combination as the server sees it: a key code and the modifier mask, lock keys left out.
struct Grab {
  Accelerator accelerator;
  xcb_keycode_t keycode = 0;
  std::uint16_t modifiers = 0;
};

// The event descriptor that wakes the reading thread to stop.
struct StopSignal {
  int fd = -1;
  explicit StopSignal(int descriptor) : fd(descriptor) {}
  StopSignal(const StopSignal&) = delete;
  StopSignal& operator=(const StopSignal&) = delete;
  ~StopSignal() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

struct X11GlobalShortcuts::State {
  State(X11Connection opened, int stop_fd) : connection(std::move(opened)), stop_signal(stop_fd) {}

  X11Connection connection;
  StopSignal stop_signal;
  std::mutex mutex;  // guards everything below
  Handler handler;
  KeyboardMap keyboard;
  std::vector<Grab> grabs;
  std::set<xcb_keycode_t> held;  // grabbed keys down now; touched by the reading thread only
  std::jthread reader;

  xcb_connection_t* c() const { return connection.get(); }

  // The modifier masks with every variant of Caps Lock and Num Lock.
  std::vector<std::uint16_t> lock_variants(std::uint16_t modifiers) const {
    const std::uint16_t num_lock = keyboard.num_lock_mask();
    return {modifiers, static_cast<std::uint16_t>(modifiers | XCB_MOD_MASK_LOCK),
            static_cast<std::uint16_t>(modifiers | num_lock),
            static_cast<std::uint16_t>(modifiers | XCB_MOD_MASK_LOCK | num_lock)};
  }

  void ungrab(const Grab& grab) {
    for (std::uint16_t mask : lock_variants(grab.modifiers)) {
      xcb_ungrab_key(c(), grab.keycode, connection.root(), mask);
    }
  }

  void read_events(std::stop_token stop);
  void deliver(const xcb_key_press_event_t& event, KeyState state);
};

void X11GlobalShortcuts::State::deliver(const xcb_key_press_event_t& event, KeyState state) {
  Handler target;
  std::optional<Accelerator> fired;
  {
    std::lock_guard lock(mutex);
    const std::uint16_t modifiers = event.state & keyboard.combination_mask();
    for (const auto& grab : grabs) {
      if (grab.keycode == event.detail && grab.modifiers == modifiers) fired = grab.accelerator;
    }
    target = handler;
  }
  // A key that went down with other modifiers than it went up with still reports its release.
  if (state == KeyState::Pressed) {
    if (!fired || !held.insert(event.detail).second) return;
  } else {
    if (held.erase(event.detail) == 0) return;
    if (!fired) {
      std::lock_guard lock(mutex);
      for (const auto& grab : grabs) {
        if (grab.keycode == event.detail) fired = grab.accelerator;
      }
    }
    if (!fired) return;
  }
  if (target) target(ShortcutEvent{*fired, state});
}

void X11GlobalShortcuts::State::read_events(std::stop_token stop) {
  name_current_thread(kThreadName);
  const int server = xcb_get_file_descriptor(c());
  while (!stop.stop_requested()) {
    pollfd watched[] = {{server, POLLIN, 0}, {stop_signal.fd, POLLIN, 0}};
    // Events may already sit in xcb's queue, read along with a reply for another thread.
    Reply<xcb_generic_event_t> event(xcb_poll_for_event(c()));
    if (!event) {
      if (xcb_connection_has_error(c()) != 0) return;  // the server went away: nothing more comes
      if (::poll(watched, 2, -1) < 0 && errno != EINTR) return;
      continue;
    }
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_KEY_PRESS) {
      deliver(*reinterpret_cast<xcb_key_press_event_t*>(event.get()), KeyState::Pressed);
    } else if (type == XCB_KEY_RELEASE) {
      const auto& release = *reinterpret_cast<xcb_key_release_event_t*>(event.get());
      // The server repeats a held key as a release and a press with the same time stamp.
      Reply<xcb_generic_event_t> next(xcb_poll_for_queued_event(c()));
      if (next && (next->response_type & 0x7F) == XCB_KEY_PRESS) {
        const auto& press = *reinterpret_cast<xcb_key_press_event_t*>(next.get());
        if (press.detail == release.detail && press.time == release.time) continue;
      }
      deliver(release, KeyState::Released);
      if (next && (next->response_type & 0x7F) == XCB_KEY_PRESS) {
        deliver(*reinterpret_cast<xcb_key_press_event_t*>(next.get()), KeyState::Pressed);
      }
    } else if (type == XCB_MAPPING_NOTIFY) {
      std::lock_guard lock(mutex);
      keyboard = KeyboardMap::read(c());
    }
  }
}

common::Result<std::unique_ptr<X11GlobalShortcuts>> X11GlobalShortcuts::open(const std::string& display_name) {
  auto connection = X11Connection::open(display_name);
  if (!connection) return connection.error();
  const int stop = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stop < 0) return common::AppError::message("Global shortcuts could not start their reader");
  auto state = std::make_unique<State>(std::move(*connection), stop);
  state->keyboard = KeyboardMap::read(state->c());
  State* reading = state.get();  // the thread is joined before the state goes, in the destructor
  state->reader = std::jthread([reading](std::stop_token token) { reading->read_events(token); });
  return std::unique_ptr<X11GlobalShortcuts>(new X11GlobalShortcuts(std::move(state)));
}

X11GlobalShortcuts::X11GlobalShortcuts(std::unique_ptr<State> state) : state_(std::move(state)) {}

X11GlobalShortcuts::~X11GlobalShortcuts() {
  unregister_all();
  state_->reader.request_stop();
  const std::uint64_t one = 1;
  [[maybe_unused]] auto written = ::write(state_->stop_signal.fd, &one, sizeof one);  // wakes the poll
  state_->reader.join();
}

void X11GlobalShortcuts::set_handler(Handler handler) {
  std::lock_guard lock(state_->mutex);
  state_->handler = std::move(handler);
}

common::Result<void> X11GlobalShortcuts::register_shortcut(const Accelerator& accelerator) {
  State& s = *state_;
  std::lock_guard lock(s.mutex);
  for (const auto& grab : s.grabs) {
    if (grab.accelerator.identity() == accelerator.identity()) return {};
  }
  if (xcb_connection_has_error(s.c()) != 0) return common::AppError::message("The X server is gone");
  const auto keycode = s.keyboard.keycode_of(accelerator.key);
  if (!keycode) return common::AppError::message("No key of this keyboard is " + accelerator.key);
  const Grab grab{accelerator, *keycode, s.keyboard.modifier_mask(accelerator)};

  std::vector<xcb_void_cookie_t> cookies;
  for (std::uint16_t mask : s.lock_variants(grab.modifiers)) {
    cookies.push_back(xcb_grab_key_checked(s.c(), 1, s.connection.root(), mask, grab.keycode, XCB_GRAB_MODE_ASYNC,
                                           XCB_GRAB_MODE_ASYNC));
  }
  bool refused = false;
  for (auto cookie : cookies) {
    Reply<xcb_generic_error_t> error(xcb_request_check(s.c(), cookie));
    refused = refused || error != nullptr;
  }
  if (refused) {
    // Some variants may have been granted; none may stay behind.
    s.ungrab(grab);
    xcb_flush(s.c());
    return common::AppError::message("Another application uses " + accelerator.text());
  }
  s.grabs.push_back(grab);
  return {};
}

void X11GlobalShortcuts::unregister_all() {
  State& s = *state_;
  std::lock_guard lock(s.mutex);
  for (const auto& grab : s.grabs) s.ungrab(grab);
  s.grabs.clear();
  xcb_flush(s.c());
}

}  // namespace vantorix::platform::linux
