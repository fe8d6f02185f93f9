"""Export speed in the desktop app's web engine (WebKitGTK) against ffmpeg, in one run on one input.

A 1080p, 30 fps recording with sound and a key frame every 2 s (as recorded) is exported to MP4 at
`high` by the export pipeline in a WebKitGTK view of the headless core's main window, as the desktop
window runs it (WebKit's frames drawn to pixels, encoded by the core), and the same frames are
encoded by ffmpeg (libx264 veryfast, the core's quality and cap). Prints each as a multiple of real
time and the export's time over ffmpeg's.

With `--edited`, the edit is what users make of a recording: a frame style with a shadow, a zoom in
and out, a text over the picture for a quarter of the time and a camera bubble kept apart (a
640 × 480 camera recording), against the same ffmpeg encoding of the screen recording.

Usage: /usr/bin/python3 bench/export_speed_desktop_bench.py [seconds, default 20] [--edited]   (under an X display)
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, Gtk, WebKit2  # noqa: E402

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NUMBERS = [argument for argument in sys.argv[1:] if not argument.startswith("--")]
SECONDS = int(NUMBERS[0]) if NUMBERS else 20
EDITED = "--edited" in sys.argv[1:]
FPS = 30
# The pipeline's cap at 1920 × 1080, 30 fps, `high`, and the core's H.264 quality.
H264_BITRATE = 12_441_600
H264_QUALITY = "21"
# As the desktop host does before its web views start: GStreamer elements that fail here.
DEMOTED_MEDIA_ELEMENTS = "avdec_aac:NONE,av1enc:NONE"

EXPORT_IN_PAGE = """
const pipeline = await import('/assets/export_pipeline.js');
const { browserNetwork, create_window_client } = await import('/assets/window_client.js');
const { bridge, desktop_api } = create_window_client(location.href, browserNetwork());
const durationMs = seconds * 1000;
const plain = { version: 2, trim: { startMs: 0, endMs: durationMs }, cuts: [], audio: { muted: false, gain: 1, fadeInMs: 0, fadeOutMs: 0 } };
const editState = camera === '' ? plain : {
  ...plain,
  frameStyle: { background: { kind: 'color', color: '#2b6cb0' }, padding: 0.06, radius: 24, shadow: 0.6 },
  textOverlays: [{ id: 't1', text: 'Open the settings', startMs: durationMs / 4, endMs: durationMs / 2, x: 0.5, y: 0.85, fontSize: 42, color: '#ffffff', background: '#111827cc' }],
  camera: { x: 0.86, y: 0.78, size: 0.22, shape: 'circle', strokeWidth: 4, strokeColor: '#ffffff', mirror: true, visible: true },
};
const zoomEffects = camera === '' ? [] : [{ id: 'z1', startMs: durationMs / 2, endMs: (3 * durationMs) / 4, x: 0.3, y: 0.3, scale: 1.8 }];
const layers = camera === '' ? {} : { screenSrc: bridge.convertFileSrc(source, 'asset'), cameraSrc: bridge.convertFileSrc(camera, 'asset') };
const started = performance.now();
let firstFrame = null;
let lastFrame = null;
const result = await pipeline.export_edited_video({
  primarySrc: bridge.convertFileSrc(source, 'asset'), ...layers, durationMs, editState, zoomEffects, format: 'mp4', quality: 'high', frameRate: 30,
  coreEncoding: pipeline.core_encoding(desktop_api),
  onProgress: (record) => { if (record.progress < 1) { firstFrame ??= performance.now(); lastFrame = performance.now(); } },
});
const ended = performance.now();
return JSON.stringify({ ms: ended - started, prepareMs: firstFrame - started, loopMs: lastFrame - firstFrame, finishMs: ended - lastFrame,
  encoder: result.encoder, size: result.blob.size, threads: navigator.hardwareConcurrency });
"""


def start_core(scratch):
    folders = {name: os.path.join(scratch, name) for name in ("home", "config", "data", "cache", "state")}
    for folder in folders.values():
        os.makedirs(folder)
    environment = dict(os.environ, HOME=folders["home"], XDG_CONFIG_HOME=folders["config"], XDG_DATA_HOME=folders["data"],
                       XDG_CACHE_HOME=folders["cache"], XDG_STATE_HOME=folders["state"], VANTORIX_UI_PORT="0")
    log = os.path.join(scratch, "host.log")
    executable = os.environ.get("VANTORIX_EXECUTABLE", os.path.join(REPOSITORY, "build", "release", "vantorix"))
    core = subprocess.Popen([executable, "--headless", "--host-log", log], env=environment, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        lines = [json.loads(line) for line in open(log).read().split("\n")[:-1]] if os.path.exists(log) else []
        main = next((line["url"] for line in lines if line["op"] == "create" and line.get("label") == "main"), None)
        if main is not None and any(line["op"] == "setup-done" for line in lines):
            return core, main, os.path.join(folders["home"], "Vantorix")
        time.sleep(0.1)  # the host log gives no other sign of being ready
    core.terminate()
    raise RuntimeError("the core did not start")


def export_in_webkit(url, source, camera):
    view = WebKit2.WebView()
    settings = view.get_settings()
    settings.set_property("enable-mediasource", True)
    settings.set_property("media-playback-requires-user-gesture", False)
    window = Gtk.Window()
    window.set_default_size(1280, 800)
    window.add(view)
    window.show_all()
    answer = {}

    def finished(web_view, result, _data):
        try:
            answer["value"] = json.loads(web_view.call_async_javascript_function_finish(result).to_string())
        except GLib.Error as error:
            answer["error"] = error.message
        Gtk.main_quit()

    def loaded(web_view, event):
        if event == WebKit2.LoadEvent.FINISHED and not answer:
            answer["started"] = True
            arguments = GLib.Variant("a{sv}", {"source": GLib.Variant("s", source), "camera": GLib.Variant("s", camera),
                                               "seconds": GLib.Variant("i", SECONDS)})
            web_view.call_async_javascript_function(EXPORT_IN_PAGE, -1, arguments, None, None, None, finished, None)

    view.connect("load-changed", loaded)
    view.load_uri(url)
    GLib.timeout_add_seconds(SECONDS * 20 + 60, Gtk.main_quit)
    Gtk.main()
    window.destroy()
    if "value" not in answer:
        raise RuntimeError(f"the export did not finish: {answer.get('error', 'timed out')}")
    return answer["value"]


def main():
    os.environ["GST_PLUGIN_FEATURE_RANK"] = ",".join(filter(None, [os.environ.get("GST_PLUGIN_FEATURE_RANK"), DEMOTED_MEDIA_ELEMENTS]))
    scratch = tempfile.mkdtemp(prefix="vantorix-export-bench-")
    core = None
    try:
        core, url, library = start_core(scratch)
        folder = os.path.join(library, "export-bench")
        os.makedirs(folder)
        source = os.path.join(folder, "screen.mp4")
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", f"testsrc2=size=1920x1080:rate={FPS}", "-f", "lavfi",
                        "-i", "sine=frequency=440:sample_rate=48000", "-t", str(SECONDS), "-c:v", "libx264", "-preset", "veryfast",
                        "-g", str(FPS * 2), "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "160k", source], check=True)
        camera = ""
        if EDITED:
            camera = os.path.join(folder, "camera.mp4")
            subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", f"testsrc=size=640x480:rate={FPS}", "-t", str(SECONDS),
                            "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", camera], check=True)
        exported = export_in_webkit(url, source, camera)
        started = time.monotonic()
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", source, "-c:v", "libx264", "-preset", "veryfast", "-crf", H264_QUALITY,
                        "-maxrate", str(H264_BITRATE), "-bufsize", str(2 * H264_BITRATE), "-g", str(FPS * 2), "-c:a", "aac",
                        "-b:a", "160k", os.path.join(folder, "ffmpeg.mp4")], check=True)
        ffmpeg_ms = (time.monotonic() - started) * 1000
    finally:
        if core is not None:
            core.terminate()
            core.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    real_ms = SECONDS * 1000

    def times(ms):
        return f"{real_ms / ms:.2f}× real time ({ms / 1000:.1f} s)"

    edit = "framed, zoomed, a text and a camera bubble" if EDITED else "no edit"
    print(f"\n1920×1080, {FPS} fps, {SECONDS} s with sound, key frame every 2 s, {edit}; WebKitGTK, {exported['threads']} cores")
    print(f"export MP4 (desktop engine, {exported['encoder']} encoder): {times(exported['ms'])}, {exported['size'] / 1e6:.1f} MB")
    print(f"  preparing {exported['prepareMs'] / 1000:.2f} s, frames {exported['loopMs'] / 1000:.2f} s "
          f"({exported['loopMs'] / (SECONDS * FPS - 1):.1f} ms a frame), finishing {exported['finishMs'] / 1000:.2f} s")
    print(f"ffmpeg libx264 veryfast, the same frames: {times(ffmpeg_ms)}; export / ffmpeg {ffmpeg_ms / exported['ms']:.2f}")


if __name__ == "__main__":
    main()
