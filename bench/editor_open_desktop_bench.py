"""Opening a recording in the desktop app against a bare video element of the same web engine.

In one run on one file (30 s, 1920 × 1080, 30 fps, with sound), on the desktop harness's own desktop
(Xvfb with openbox and xcompmgr, a session bus, the accessibility bus and a sound server):

- the editor: the real desktop application, started afresh each round with the recording in its
  library; its card is clicked with a real X click and the time taken until the screen (the X
  server's framebuffer) shows the recording's picture in the preview, the timeline drawn with it;
- the peer: a WebKitGTK view in a window of the same desktop, already running, given a page with a
  bare <video> of the same file, timed until the screen shows the video's first frame.

Rounds alternate; the medians are compared. Prints each round and the ratio.

Each side keeps one graphics shader cache (Mesa's, which a person's machine keeps in ~/.cache across
launches) for the whole run, while the application's own folders are fresh each round: the first
round of each side starts with an empty cache and is printed apart, as the first launch after the
graphics drivers were installed or updated.

Usage: /usr/bin/python3 bench/editor_open_desktop_bench.py [rounds, default 5]
       (the desktop harness's Debian packages; the release build)
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPOSITORY, "desktop_e2e"))

from support import accessibility  # noqa: E402
from support.application import Application  # noqa: E402
from support.desktop_session import CONDITIONS, DesktopSession  # noqa: E402
from support.library import write_recording  # noqa: E402
from support.deadline import wait_for  # noqa: E402
from support.picture_watch import seconds_until_picture  # noqa: E402
from support.screenshots import grab_screen, pixel_at  # noqa: E402
from support.x_input import XInput  # noqa: E402

PROJECT_ID = "5e1d7a0c-0000-4000-8000-00000000b0e2"
TITLE = "Open bench"
PICTURE_WAIT_SECONDS = 30
# As the desktop host does before its web views start: GStreamer elements that fail here, and
# painting on the processor where no graphics device is there to draw with.
DEMOTED_MEDIA_ELEMENTS = "avdec_aac:NONE,av1enc:NONE"
BARE_PAGE = """<!doctype html><body style="margin:0;background:#fff">
<video src="{source}" preload="auto" muted style="width:100vw;height:100vh;object-fit:contain"></video>"""


def bare_video_window(source):
    """The peer's own process: a full-screen web view that shows a bare video of `source` once told
    to on standard input, and prints the moment it began (`time.monotonic`)."""
    import gi

    gi.require_version("Gtk", "3.0")
    gi.require_version("WebKit2", "4.1")
    from gi.repository import GLib, Gtk, WebKit2

    view = WebKit2.WebView()
    window = Gtk.Window()
    window.set_decorated(False)
    window.move(0, 0)
    window.set_default_size(1440, 900)
    window.add(view)
    window.show_all()
    started = []

    def go(_channel, _condition):
        sys.stdin.readline()
        started.append(time.monotonic())
        view.load_html(BARE_PAGE.format(source="file://" + source), "file:///")
        print(started[0], flush=True)
        return GLib.SOURCE_REMOVE

    def loaded(_view, event):
        if event != WebKit2.LoadEvent.FINISHED or started:
            return
        print("ready", flush=True)
        # Told to begin on standard input, without holding up the loop that paints the window.
        GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN, go)

    view.connect("load-changed", loaded)
    view.load_uri("about:blank")
    GLib.timeout_add_seconds(PICTURE_WAIT_SECONDS + 30, Gtk.main_quit)
    Gtk.main()


def engine_environment(environment):
    environment = dict(environment, GST_PLUGIN_FEATURE_RANK=DEMOTED_MEDIA_ELEMENTS)
    devices = "/dev/dri"
    if not (os.path.isdir(devices) and any(name.startswith("renderD") for name in os.listdir(devices))):
        environment.setdefault("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1")
    return environment


def editor_round(environment, recording):
    """Seconds from the click on the recording's card until its picture shows in the editor."""
    def lay_out(app):
        shutil.copytree(recording, os.path.join(app.library_dir, os.path.basename(recording)))

    app = Application(environment, prepare_home=lay_out)
    try:
        card = accessibility.find_control("the recording in the library", "push button", name=f"Open {TITLE}", seconds=30)
        pressed_at = XInput(environment).click(card)
        shown_after = seconds_until_picture(environment, pressed_at, PICTURE_WAIT_SECONDS)
        # The figure counts only when the timeline came with the picture.
        accessibility.find_control("the timeline's Zoom row", "panel", name="Drag to add a zoom, or click to seek", seconds=5)
        return shown_after
    finally:
        app.stop()


def bare_round(environment, source):
    """Seconds from giving a running web view the bare video until its first frame shows."""
    peer = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--bare-video", source], env=engine_environment(environment),
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        if peer.stdout.readline().strip() != "ready":
            raise RuntimeError("the bare video's window did not start")
        # Its empty page on the screen: the view is mapped and paints.
        wait_for("the bare video's window on the screen", lambda: pixel_at(environment, grab_screen(environment), 720, 450) == (255, 255, 255))
        peer.stdin.write("go\n")
        peer.stdin.flush()
        started = float(peer.stdout.readline())
        return seconds_until_picture(environment, started, PICTURE_WAIT_SECONDS)
    finally:
        peer.kill()
        peer.wait()


def main(rounds):
    scratch = tempfile.mkdtemp(prefix="vantorix-editor-open-bench-")
    session = DesktopSession(CONDITIONS[0])
    try:
        environment = dict(session.environment)
        editor_environment = dict(environment, MESA_SHADER_CACHE_DIR=os.path.join(scratch, "editor-shader-cache"))
        bare_environment = dict(environment, MESA_SHADER_CACHE_DIR=os.path.join(scratch, "bare-shader-cache"))
        if "VANTORIX_EXECUTABLE" in os.environ:
            editor_environment["VANTORIX_EXECUTABLE"] = os.environ["VANTORIX_EXECUTABLE"]
        # The harness's helpers read the display and buses from this process's environment.
        os.environ.update(environment)
        write_recording(scratch, PROJECT_ID, title=TITLE, seconds=30, size="1920x1080")
        recording = os.path.join(scratch, f"{PROJECT_ID}.vantorix")
        source = os.path.join(recording, "screen.mp4")
        editor, bare = [], []
        for _ in range(rounds):
            editor.append(editor_round(editor_environment, recording))
            bare.append(bare_round(bare_environment, source))
    finally:
        session.close()
        shutil.rmtree(scratch, ignore_errors=True)

    def figures(values):
        return f"median {statistics.median(values) * 1000:.0f} ms ({', '.join(f'{value * 1000:.0f}' for value in values)})"

    print("30 s 1920×1080 recording, desktop app (WebKitGTK) on Xvfb with openbox and xcompmgr; the screen read from the framebuffer")
    print(f"editor, click to the preview's picture with the timeline: {figures(editor)}")
    print(f"bare video element, page given to its first frame:      {figures(bare)}")
    print(f"ratio: {statistics.median(editor) / statistics.median(bare):.2f}")
    print(f"first round, shader caches empty: editor {editor[0] * 1000:.0f} ms, bare video element {bare[0] * 1000:.0f} ms")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--bare-video":
        bare_video_window(sys.argv[2])
    else:
        main(int(sys.argv[1]) if len(sys.argv) > 1 else 5)
