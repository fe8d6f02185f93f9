// A screen's stream as a desktop portal that sends the cursor as metadata would share it: a
// PipeWire video source of the frame pattern (tests/support/frame_pattern.h) at WIDTH × HEIGHT,
// 30 frames a second, each buffer carrying the cursor's position (SPA_META_Cursor) on a known
// path: x = kCursorLeft + frame × kCursorStep modulo the width's travel, y = kCursorTop.
//   pipewire_pattern_source WIDTH HEIGHT
// Prints "node ID" once the stream is ready to be connected to; ends on SIGTERM.
#include "support/frame_pattern.h"

#include <pipewire/pipewire.h>
#include <spa/buffer/meta.h>
#include <spa/param/video/format-utils.h>
#include <spa/pod/builder.h>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

namespace test_support = vantorix::test_support;

constexpr std::uint32_t kFramesPerSecond = 30;
constexpr int kCursorLeft = 100;
constexpr int kCursorTop = 200;
constexpr int kCursorStep = 7;

// What the callbacks share, handed to them as their data pointer. It lives in main, which outlasts
// the loop. The stream is connected without PW_STREAM_FLAG_RT_PROCESS, so on_process runs on the
// main loop like the timer and the fields need no lock. The painter is borrowed from main.
struct Source {
  pw_main_loop* loop = nullptr;
  pw_stream* stream = nullptr;
  spa_hook listener{};
  int width = 0;
  int height = 0;
  std::uint32_t frame = 0;
  bool has_said_node = false;
  const test_support::PatternPainter* painter = nullptr;
};

void on_state_changed(void* data, pw_stream_state, pw_stream_state state, const char* error) {
  auto& source = *static_cast<Source*>(data);
  if (state == PW_STREAM_STATE_ERROR) {
    std::fprintf(stderr, "pipewire_pattern_source: %s\n", error != nullptr ? error : "stream error");
    pw_main_loop_quit(source.loop);
  }
  // The stream comes back to the paused state whenever streaming stops, so the flag keeps the line
  // from being printed again.
  if (state == PW_STREAM_STATE_PAUSED && !source.has_said_node) {
    std::printf("node %u\n", pw_stream_get_node_id(source.stream));
    // Output into a pipe is buffered in full; without the flush a waiting test would not see the
    // line while the loop runs.
    std::fflush(stdout);
    source.has_said_node = true;
  }
}

void on_param_changed(void* data, std::uint32_t id, const spa_pod* param) {
  auto& source = *static_cast<Source*>(data);
  // A null parameter means that the format was cleared. The format's content is not parsed,
  // because the one offered in main leaves no choice of size or pixel layout.
  if (param == nullptr || id != SPA_PARAM_Format) return;
  std::array<std::uint8_t, 1024> storage{};
  spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage.data(), storage.size());
  // BGRx takes four bytes a pixel, so a width of 640 gives a stride of 2560.
  const int stride = source.width * 4;
  // The upper limit has room for a cursor picture of 64 × 64 pixels, 16384 bytes, behind the two
  // headers. A reader may settle for as little as the bare spa_meta_cursor, which is all that
  // on_process fills in.
  const std::uint32_t cursor_size = sizeof(spa_meta_cursor) + sizeof(spa_meta_bitmap) + 64 * 64 * 4;
  // The pods are built inside storage and these are pointers into it, so storage has to live until
  // the update call is done. Buffers are asked for as one block of memfd memory each, four by
  // preference and two to eight if the reader wants.
  std::array<const spa_pod*, 3> params{
      static_cast<const spa_pod*>(spa_pod_builder_add_object(
          &builder, SPA_TYPE_OBJECT_ParamBuffers, SPA_PARAM_Buffers, SPA_PARAM_BUFFERS_buffers,
          SPA_POD_CHOICE_RANGE_Int(4, 2, 8), SPA_PARAM_BUFFERS_blocks, SPA_POD_Int(1), SPA_PARAM_BUFFERS_size,
          SPA_POD_Int(stride * source.height), SPA_PARAM_BUFFERS_stride, SPA_POD_Int(stride),
          SPA_PARAM_BUFFERS_dataType, SPA_POD_CHOICE_FLAGS_Int(1 << SPA_DATA_MemFd))),
      static_cast<const spa_pod*>(spa_pod_builder_add_object(
          &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Header),
          SPA_PARAM_META_size, SPA_POD_Int(sizeof(spa_meta_header)))),
      static_cast<const spa_pod*>(spa_pod_builder_add_object(
          &builder, SPA_TYPE_OBJECT_ParamMeta, SPA_PARAM_Meta, SPA_PARAM_META_type, SPA_POD_Id(SPA_META_Cursor),
          SPA_PARAM_META_size, SPA_POD_CHOICE_RANGE_Int(cursor_size, sizeof(spa_meta_cursor), cursor_size))),
  };
  pw_stream_update_params(source.stream, params.data(), params.size());
}

// Each buffer is shared memory of its own (a memfd), mapped here and by the reader.
void on_add_buffer(void* data, pw_buffer* buffer) {
  // PW_STREAM_FLAG_ALLOC_BUFFERS leaves the memory to this program, so it is made here for each
  // buffer that the stream adds. The size has to agree with the one announced in on_param_changed.
  auto& source = *static_cast<Source*>(data);
  spa_data& plane = buffer->buffer->datas[0];
  const std::size_t size = static_cast<std::size_t>(source.width) * 4 * static_cast<std::size_t>(source.height);
  const int fd = memfd_create("pattern-buffer", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) return;
  // Only a shared mapping lets the reader see through the same descriptor what is painted here.
  void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    close(fd);
    return;
  }
  plane.type = SPA_DATA_MemFd;
  plane.flags = SPA_DATA_FLAG_READWRITE;
  plane.fd = fd;
  plane.mapoffset = 0;
  plane.maxsize = static_cast<std::uint32_t>(size);
  plane.data = memory;
}

// Undoes on_add_buffer, with maxsize as the length that was mapped. The fields are reset so that
// nothing refers to the released memory.
void on_remove_buffer(void*, pw_buffer* buffer) {
  spa_data& plane = buffer->buffer->datas[0];
  if (plane.data != nullptr) munmap(plane.data, plane.maxsize);
  if (plane.fd >= 0) close(static_cast<int>(plane.fd));
  plane.data = nullptr;
  plane.fd = -1;
}

void on_process(void* data) {
  auto& source = *static_cast<Source*>(data);
  pw_buffer* buffer = pw_stream_dequeue_buffer(source.stream);
  // No buffer is free while the reader holds them. The frame number is not advanced then, so the
  // next painted frame follows the last one without a gap.
  if (buffer == nullptr) return;
  spa_buffer* picture = buffer->buffer;
  spa_data& plane = picture->datas[0];
  // A buffer without memory is queued unpainted below, which keeps it in circulation, and uses up
  // no frame number.
  if (plane.data != nullptr) {
    const std::uint32_t frame = source.frame++;
    source.painter->paint(frame, static_cast<std::uint32_t*>(plane.data), static_cast<std::size_t>(source.width));
    plane.chunk->offset = 0;
    plane.chunk->stride = source.width * 4;
    plane.chunk->size = static_cast<std::uint32_t>(source.width * 4 * source.height);
    auto* cursor =
        static_cast<spa_meta_cursor*>(spa_buffer_find_meta_data(picture, SPA_META_Cursor, sizeof(spa_meta_cursor)));
    if (cursor != nullptr) {
      // The path leaves 100 pixels free on both sides. At a width of 640 the travel is 440, so x
      // runs from 100 to 539; frame 63 gives 441 modulo 440, which is 1, and x = 101.
      const int travel = source.width - 2 * kCursorLeft;
      // An id of 0 would tell the reader that there is no cursor data.
      cursor->id = 1;
      cursor->flags = 0;
      cursor->position.x = kCursorLeft + static_cast<int>((frame * kCursorStep) % static_cast<std::uint32_t>(travel));
      cursor->position.y = kCursorTop;
      cursor->hotspot.x = 0;
      cursor->hotspot.y = 0;
      cursor->bitmap_offset = 0;  // the position only
    }
  }
  pw_stream_queue_buffer(source.stream, buffer);
}

// Events not set here stay null and are not reported.
const pw_stream_events kStreamEvents = [] {
  pw_stream_events events{};
  events.version = PW_VERSION_STREAM_EVENTS;
  events.state_changed = on_state_changed;
  events.param_changed = on_param_changed;
  events.add_buffer = on_add_buffer;
  events.remove_buffer = on_remove_buffer;
  events.process = on_process;
  return events;
}();

// The stream drives its graph, so nothing is produced until this call starts a cycle, which leads
// to on_process.
void on_tick(void* data, std::uint64_t) { pw_stream_trigger_process(static_cast<Source*>(data)->stream); }

void on_quit(void* data, int) { pw_main_loop_quit(static_cast<Source*>(data)->loop); }

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number, so such arguments are turned away here as well.
  if (argc != 3 || std::atoi(argv[1]) <= 0 || std::atoi(argv[2]) <= 0) {
    std::fprintf(stderr, "usage: pipewire_pattern_source WIDTH HEIGHT\n");
    return 2;
  }
  pw_init(&argc, &argv);
  Source source;
  source.width = std::atoi(argv[1]);
  source.height = std::atoi(argv[2]);
  const test_support::PatternPainter painter(source.width, source.height);
  source.painter = &painter;
  source.loop = pw_main_loop_new(nullptr);
  pw_loop* loop = pw_main_loop_get_loop(source.loop);
  // The loop delivers these signals as ordinary events, not in a signal handler, so on_quit may
  // call into PipeWire.
  pw_loop_add_signal(loop, SIGTERM, on_quit, &source);
  pw_loop_add_signal(loop, SIGINT, on_quit, &source);
  source.stream =
      pw_stream_new_simple(loop, "pattern screen",
                           pw_properties_new(PW_KEY_MEDIA_CLASS, "Video/Source", PW_KEY_MEDIA_ROLE, "Screen", nullptr),
                           &kStreamEvents, &source);

  std::array<std::uint8_t, 1024> storage{};
  spa_pod_builder builder = SPA_POD_BUILDER_INIT(storage.data(), storage.size());
  spa_rectangle size{static_cast<std::uint32_t>(source.width), static_cast<std::uint32_t>(source.height)};
  // A rate of 0/1 stands for a variable frame rate; the real limit is in maxFramerate, 30 by
  // preference and at least 1.
  spa_fraction variable_rate{0, 1};
  spa_fraction rate{kFramesPerSecond, 1};
  spa_fraction least_rate{1, 1};
  const spa_pod* format = static_cast<const spa_pod*>(spa_pod_builder_add_object(
      &builder, SPA_TYPE_OBJECT_Format, SPA_PARAM_EnumFormat, SPA_FORMAT_mediaType, SPA_POD_Id(SPA_MEDIA_TYPE_video),
      SPA_FORMAT_mediaSubtype, SPA_POD_Id(SPA_MEDIA_SUBTYPE_raw), SPA_FORMAT_VIDEO_format,
      SPA_POD_Id(SPA_VIDEO_FORMAT_BGRx), SPA_FORMAT_VIDEO_size, SPA_POD_Rectangle(&size), SPA_FORMAT_VIDEO_framerate,
      SPA_POD_Fraction(&variable_rate), SPA_FORMAT_VIDEO_maxFramerate,
      SPA_POD_CHOICE_RANGE_Fraction(&rate, &least_rate, &rate)));
  if (pw_stream_connect(source.stream, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                        static_cast<pw_stream_flags>(PW_STREAM_FLAG_DRIVER | PW_STREAM_FLAG_ALLOC_BUFFERS), &format,
                        1) < 0) {
    std::fprintf(stderr, "pipewire_pattern_source: cannot connect the stream\n");
    return 1;
  }
  spa_source* timer = pw_loop_add_timer(loop, on_tick, &source);
  // A first value of zero would disarm the timer, so it starts after one nanosecond. The period is
  // 1,000,000,000 / 30 = 33,333,333 ns.
  timespec first{0, 1};
  timespec period{0, static_cast<long>(1'000'000'000 / kFramesPerSecond)};
  pw_loop_update_timer(loop, timer, &first, &period, false);
  pw_main_loop_run(source.loop);
  // The stream was created on this loop, so it has to go first; its buffers are taken back through
  // on_remove_buffer while source still exists.
  pw_stream_destroy(source.stream);
  pw_main_loop_destroy(source.loop);
  pw_deinit();
  return 0;
}
