// Another application's window with known moving content, for the Wayland capture tests: a
// full-screen xdg-shell window on the compositor of WAYLAND_DISPLAY that draws the frame pattern
// (tests/support/frame_pattern.h) into shared memory, frame n at the n-th tick of a clock running
// at FRAMES_PER_SECOND from the first frame on. Ticks it could not draw in time are skipped, so
// the numbers a recording shows rise but may leave gaps.
//   wayland_pattern_window FRAMES_PER_SECOND
// Prints "drawing WIDTH HEIGHT" once its first frame is on screen; ends on SIGTERM or when the
// compositor goes.
#include "support/frame_pattern.h"
#include "xdg-shell-client-protocol.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

namespace {

namespace test_support = vantorix::test_support;

// More than one, so that a frame can be painted while the compositor still holds earlier ones.
constexpr int kBufferCount = 3;

// Filled in by the registry's and the output's listeners during the first round trips. A pointer
// that is still null afterwards means that the compositor did not announce the interface, which
// main treats as a failure.
struct Globals {
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  xdg_wm_base* wm_base = nullptr;
  wl_output* output = nullptr;
  int output_width = 0;  // of its current mode
  int output_height = 0;
};

// One picture in the shared memory. is_busy is set when the buffer is committed and cleared by
// on_release; in between the pixels belong to the compositor. The listener keeps the address of
// this object, so it must not move once make_buffers has run.
struct Buffer {
  wl_buffer* buffer = nullptr;
  std::uint32_t* pixels = nullptr;
  bool is_busy = false;
};

// What the compositor last said about the window. The listeners write it while events are
// dispatched, and main reads it between dispatches.
struct Window {
  xdg_surface* surface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  int width = 0;
  int height = 0;
  bool is_configured = false;
  bool is_sized_by_compositor = false;  // mapped and given its full-screen size
  bool is_closed = false;
};

void on_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char*,
                 const char*, std::int32_t) {}
void on_mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height, std::int32_t) {
  auto& globals = *static_cast<Globals*>(data);
  // An output may report modes it is not using; only the current one gives the size of a
  // full-screen window.
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  globals.output_width = width;
  globals.output_height = height;
}
void on_output_done(void*, wl_output*) {}
void on_scale(void*, wl_output*, std::int32_t) {}
void on_output_text(void*, wl_output*, const char*) {}
// libwayland needs a handler for each event that arrives, so the unused ones get empty functions.
// The output is bound at version 2, which has no name or description event; the last two only fill
// their slots.
const wl_output_listener kOutputListener{on_geometry, on_mode,        on_output_done,
                                         on_scale,    on_output_text, on_output_text};

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
  auto& globals = *static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0) {
    // Version 4 is the first with wl_surface_damage_buffer, which main uses for each frame.
    globals.compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 4));
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0) {
    globals.shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0) {
    globals.wm_base = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
  } else if (std::strcmp(interface, wl_output_interface.name) == 0 && globals.output == nullptr) {
    // Only the first output announced is taken. The listener is added at once, before the events
    // that answer the bind can be dispatched, so the mode is not missed.
    globals.output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 2));
    wl_output_add_listener(globals.output, &kOutputListener, &globals);
  }
  (void)version;
}
void on_global_remove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener{on_global, on_global_remove};

// The compositor asks this way whether the client is still alive and may treat a window that does
// not answer as hung.
void on_ping(void*, xdg_wm_base* wm_base, std::uint32_t serial) { xdg_wm_base_pong(wm_base, serial); }
const xdg_wm_base_listener kWmBaseListener{on_ping};

void on_surface_configure(void* data, xdg_surface* surface, std::uint32_t serial) {
  // The configure event has to be acknowledged before the commit that responds to it. Only after
  // the first one may a buffer be attached, which is what main waits for.
  xdg_surface_ack_configure(surface, serial);
  static_cast<Window*>(data)->is_configured = true;
}
const xdg_surface_listener kSurfaceListener{on_surface_configure};

void on_toplevel_configure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array*) {
  auto& window = *static_cast<Window*>(data);
  // A size of 0 × 0 leaves the choice to the window, so it neither overwrites a known size nor
  // counts as one given by the compositor.
  if (width > 0 && height > 0) {
    window.width = width;
    window.height = height;
    window.is_sized_by_compositor = true;
  }
}
void on_toplevel_close(void* data, xdg_toplevel*) { static_cast<Window*>(data)->is_closed = true; }
void on_toplevel_bounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void on_toplevel_capabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener{on_toplevel_configure, on_toplevel_close, on_toplevel_bounds,
                                              on_toplevel_capabilities};

void on_release(void* data, wl_buffer*) { static_cast<Buffer*>(data)->is_busy = false; }

// The compositor has shown the window's content: the first frame is on screen.
void on_presented(void* data, wl_callback* callback, std::uint32_t) {
  *static_cast<bool*>(data) = true;
  // A frame callback fires once, so the object has no further use.
  wl_callback_destroy(callback);
}
const wl_callback_listener kPresentedListener{on_presented};
const wl_buffer_listener kBufferListener{on_release};

// Cuts one memfd into equal buffers that lie one after the other. At 1920 × 1080 the stride is
// 7680 bytes and a buffer 8,294,400, so they start at 0, 8,294,400 and 16,588,800. The pixels are
// mapped shared, so that what the painter writes is what the compositor reads.
bool make_buffers(const Globals& globals, int width, int height, std::array<Buffer, kBufferCount>& buffers) {
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  const std::size_t size = stride * static_cast<std::size_t>(height);
  const int fd = memfd_create("pattern", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size * kBufferCount)) != 0) return false;
  void* memory = mmap(nullptr, size * kBufferCount, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) return false;
  wl_shm_pool* pool = wl_shm_create_pool(globals.shm, fd, static_cast<std::int32_t>(size * kBufferCount));
  for (int i = 0; i < kBufferCount; ++i) {
    Buffer& buffer = buffers[static_cast<std::size_t>(i)];
    buffer.buffer = wl_shm_pool_create_buffer(pool, static_cast<std::int32_t>(size * static_cast<std::size_t>(i)),
                                              width, height, static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    buffer.pixels =
        reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(memory) + size * static_cast<std::size_t>(i));
    wl_buffer_add_listener(buffer.buffer, &kBufferListener, &buffer);
  }
  // The buffers keep the pool's memory alive on the compositor's side and the mapping does so
  // here, so neither the pool nor the descriptor is needed any longer.
  wl_shm_pool_destroy(pool);
  close(fd);
  return true;
}

int fail(const char* what) {
  std::fprintf(stderr, "wayland_pattern_window: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::atoi(argv[1]) <= 0) {
    std::fprintf(stderr, "usage: wayland_pattern_window FRAMES_PER_SECOND\n");
    return 2;
  }
  const long frames_per_second = std::atol(argv[1]);
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return fail("no Wayland compositor");
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  // This round trip brings the globals, and on_global binds them meanwhile. The events that answer
  // those binds need the second one below.
  wl_display_roundtrip(display);
  if (globals.compositor == nullptr || globals.shm == nullptr || globals.wm_base == nullptr ||
      globals.output == nullptr) {
    return fail("the compositor lacks wl_compositor, wl_shm, xdg_wm_base or an output");
  }
  wl_display_roundtrip(display);  // the output's mode
  // Added before the window exists, so that pings are answered from the first dispatch on.
  xdg_wm_base_add_listener(globals.wm_base, &kWmBaseListener, nullptr);

  Window window;
  wl_surface* surface = wl_compositor_create_surface(globals.compositor);
  window.surface = xdg_wm_base_get_xdg_surface(globals.wm_base, surface);
  xdg_surface_add_listener(window.surface, &kSurfaceListener, &window);
  window.toplevel = xdg_surface_get_toplevel(window.surface);
  xdg_toplevel_add_listener(window.toplevel, &kToplevelListener, &window);
  xdg_toplevel_set_title(window.toplevel, "Pattern");
  xdg_toplevel_set_app_id(window.toplevel, "pattern");
  xdg_toplevel_set_fullscreen(window.toplevel, nullptr);
  // A commit without a buffer asks for the first configure event. Attaching a buffer before that
  // event is a protocol error.
  wl_surface_commit(surface);
  while (!window.is_configured) {
    if (wl_display_dispatch(display) < 0) return fail("the compositor went before configuring the window");
  }
  // sway leaves the size to the window until it is mapped; full screen is the output's size.
  if (window.width == 0) {
    window.width = globals.output_width;
    window.height = globals.output_height;
  }
  if (window.width <= 0 || window.height <= 0) return fail("the output has no mode");
  const int width = window.width;  // of the buffers, which are made once
  const int height = window.height;

  std::array<Buffer, kBufferCount> buffers{};
  if (!make_buffers(globals, width, height, buffers)) return fail("no shared memory for the buffers");
  const test_support::PatternPainter painter(width, height);

  const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  // At 30 frames a second this is 33,333,333 ns. The schedule splits it into seconds and a rest,
  // because tv_nsec has to stay below a second: a rate of 1 gives 1 s and 0 ns. The first expiry
  // is 1 ns away, as zero would disarm the timer.
  const long period_ns = 1'000'000'000L / frames_per_second;
  const itimerspec schedule{{period_ns / 1'000'000'000L, period_ns % 1'000'000'000L}, {0, 1}};
  timerfd_settime(timer, 0, &schedule, nullptr);

  std::uint32_t frame = 0;
  std::uint64_t ticks_to_come = 0;  // the first tick draws frame 0
  // sway shows a new window only once it has drawn at the size given after mapping it; the first
  // frame shown is the first one drawn after that, and the callback of its commit says when.
  bool is_first_on_screen = false;
  // Lets the callback be asked for once only, with the first frame drawn at the compositor's size.
  bool is_waiting_to_be_shown = false;
  bool has_said_so = false;
  while (!window.is_closed) {
    while (wl_display_prepare_read(display) != 0) wl_display_dispatch_pending(display);
    // Requests wait in a local buffer and have to be sent before sleeping in poll. EAGAIN means
    // that the socket is full; the rest goes out on a later pass.
    if (wl_display_flush(display) < 0 && errno != EAGAIN) return fail("the compositor went");
    pollfd watched[2] = {{wl_display_get_fd(display), POLLIN, 0}, {timer, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      // Each successful wl_display_prepare_read has to be followed by a read or a cancel, so the
      // paths that read nothing cancel it.
      wl_display_cancel_read(display);
      if (errno == EINTR) continue;
      return fail("poll failed");
    }
    if (watched[0].revents & POLLIN) {
      if (wl_display_read_events(display) < 0) return fail("the compositor went");
    } else {
      wl_display_cancel_read(display);
    }
    if (watched[0].revents & (POLLHUP | POLLERR)) return fail("the compositor went");
    // Runs the listeners for what was read, so released buffers, a new size or a close are known
    // before the next frame is drawn.
    if (wl_display_dispatch_pending(display) < 0) return fail("the compositor went");
    if (!(watched[1].revents & POLLIN)) continue;
    std::uint64_t expirations = 0;
    // The timer reports how often it expired since the last read, which is more than 1 when the
    // loop was late.
    if (read(timer, &expirations, sizeof expirations) != sizeof expirations) continue;
    // The newest tick that has passed is drawn. With 5 ticks to come and 3 expirations, ticks 5, 6
    // and 7 have passed, so frame 7 is drawn and 8 comes next.
    const std::uint64_t tick = ticks_to_come + expirations - 1;
    ticks_to_come += expirations;
    Buffer* free_buffer = nullptr;
    for (Buffer& buffer : buffers) {
      if (!buffer.is_busy) free_buffer = &buffer;
    }
    // The tick is dropped while the compositor holds all the buffers. ticks_to_come has already
    // moved on, so later frames still carry the number of their tick.
    if (free_buffer == nullptr) continue;
    frame = static_cast<std::uint32_t>(tick);
    // The buffers keep the size they were made with, so a window of another size could not be
    // filled.
    if (window.width != width || window.height != height) return fail("the compositor gave the window another size");
    painter.paint(frame, free_buffer->pixels, static_cast<std::size_t>(width));
    wl_surface_attach(surface, free_buffer->buffer, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, width, height);
    // A frame callback belongs to the next commit, so it has to be requested before the one below.
    if (window.is_sized_by_compositor && !is_waiting_to_be_shown) {
      wl_callback_add_listener(wl_surface_frame(surface), &kPresentedListener, &is_first_on_screen);
      is_waiting_to_be_shown = true;
    }
    wl_surface_commit(surface);
    free_buffer->is_busy = true;
    // The callback is dispatched on a later pass, so the line comes with the first frame drawn
    // after it. The flush gets it through a pipe at once.
    if (is_first_on_screen && !has_said_so) {
      std::printf("drawing %d %d\n", width, height);
      std::fflush(stdout);
      has_said_so = true;
    }
  }
  wl_display_disconnect(display);
  return 0;
}
