"""Exporting an edit with a zoom in the real window: the files are read back with ffprobe and ffmpeg."""

import glob
import json
import os
import subprocess

from support import accessibility
from support.deadline import wait_for
from support.desktop_case import DesktopCase
from support.library import write_recording
from support.media import streams_of

PROJECT_ID = "d35c7e1a-0b6e-4c42-9a51-7e2f00000077"
SECONDS = 4
# A zoom of 2 on the top-left quarter from 1 s to 3 s: the source's 640 × 360 from (160, 90) fills the frame.
ZOOM = {"id": "zoom-1", "startMs": 1000, "endMs": 3000, "x": 0.25, "y": 0.25, "scale": 2}
ZOOMED_CROP = "crop=640:360:160:90,scale=1280:720"
# Testsrc's darkest frame averages far above this; a frame drawn before its picture came is black.
BLACK_LUMA = 20


def luma_of_every_frame(path):
    """The mean luma of each frame of a video, in order."""
    output = subprocess.run(["ffmpeg", "-v", "error", "-i", path, "-vf", "signalstats,metadata=print:key=lavfi.signalstats.YAVG:file=-",
                             "-f", "null", "-"], capture_output=True, text=True, check=True).stdout
    return [float(line.split("=")[1]) for line in output.splitlines() if "YAVG=" in line]


def frame_psnr(video, index, source, filter_=None):
    """ffmpeg's PSNR of frame `index` of `video` against the same frame of `source`, passed through `filter_`."""
    select = f"select=eq(n\\,{index})"
    second = select + ("," + filter_ if filter_ else "")
    run = subprocess.run(["ffmpeg", "-v", "info", "-i", video, "-i", source, "-lavfi",
                          f"[0:v]{select},setpts=N[a];[1:v]{second},setpts=N[b];[a][b]psnr", "-frames:v", "1", "-f", "null", "-"],
                         capture_output=True, text=True, check=True)
    average = next(part.split(":")[1] for part in run.stderr.split() if part.startswith("average:"))
    return 100.0 if average == "inf" else float(average)


class EditorExport(DesktopCase):
    """The export page of a 4 s recording with a zoom, opened from the editor's Export menu."""

    @classmethod
    def prepare_home(cls, app):
        project_file = write_recording(app.library_dir, PROJECT_ID, seconds=SECONDS)
        with open(project_file, encoding="utf-8") as file:
            record = json.load(file)
        # An edit of the whole recording (no first edit made at opening) with the zoom.
        record["editState"] = {"version": 2, "trim": {"startMs": 0, "endMs": SECONDS * 1000}, "cuts": []}
        record["zoomEffects"] = [ZOOM]
        with open(project_file, "w", encoding="utf-8") as file:
            json.dump(record, file, indent=2)
        cls.project_dir = os.path.dirname(project_file)

    def test_exports_mp4_with_every_frame_and_the_zoom_and_a_gif(self):
        self.input.click(accessibility.find_control("the recording in the library", "push button",
                                                    name="Open Product walkthrough", seconds=30))
        self.input.click(accessibility.find_control("the editor's Export menu", "combo box", name="Export", seconds=30))
        self.input.click(accessibility.find_control("the export page's menu item", "menu item", name_starts="Formats"))
        # GIF is offered here, as in any browser: not "Not in this browser".
        gif = accessibility.find_control("the GIF format", "toggle button", name_starts="GIF", seconds=30)
        self.assertNotIn("Not in this browser", gif.name)
        self.input.click(gif)
        self.input.click(accessibility.find_control("the start button", "push button", name="Export 2 files"))

        exports = os.path.join(self.project_dir, "exports")
        files = wait_for("the MP4 and the GIF in the exports folder",
                         lambda: (lambda found: found if len(found) == 2 else None)(
                             sorted(glob.glob(os.path.join(exports, "*.mp4")) + glob.glob(os.path.join(exports, "*.gif")))),
                         seconds=120, poll_seconds=0.5)
        wait_for("the progress window to say the files are ready",
                 lambda: any(control.name.startswith("All 2 files are ready") for control in accessibility.all_controls()),
                 seconds=60, poll_seconds=0.5)
        gif_path, mp4_path = sorted(files, key=lambda path: not path.endswith(".gif"))

        self.assertEqual([codec for codec, _ in streams_of(mp4_path)], ["h264", "aac"])
        lumas = luma_of_every_frame(mp4_path)
        self.assertEqual(len(lumas), SECONDS * 30)
        self.assertEqual([index for index, luma in enumerate(lumas) if luma < BLACK_LUMA], [], "fully black frames")
        source = os.path.join(self.project_dir, "screen.mp4")
        # 2 s in, the zoom shows the top-left quarter of the source's picture, as the preview does.
        zoomed = frame_psnr(mp4_path, 60, source, ZOOMED_CROP)
        whole = frame_psnr(mp4_path, 60, source)
        self.assertGreater(zoomed, whole + 8, f"zoomed {zoomed:.1f} dB against the whole picture's {whole:.1f} dB")
        # Before the zoom, the whole picture.
        self.assertGreater(frame_psnr(mp4_path, 15, source), frame_psnr(mp4_path, 15, source, ZOOMED_CROP) + 8)

        [(codec, frames)] = streams_of(gif_path)
        self.assertEqual(codec, "gif")
        self.assertGreater(frames, SECONDS * 5)
