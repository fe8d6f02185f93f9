"""A screen recording made from the recorder bar with the pointer, as a new user makes one: the
countdown, the recording pill, and the file it leaves, read with ffprobe and ffmpeg."""

import glob
import json
import os
import subprocess

from support import accessibility
from support.deadline import wait_for
from support.desktop_case import DesktopCase
from support.screenshots import grab_screen, margin_fault, region_look, save_grab, save_screenshot
from support.window_watch import bare_looks, watch_window
from support.x_windows import logged_frame, shown_frame, work_area

BAR_TITLE = "Vantorix Recorder"
PILL_SIZE = (300, 72)
# Time enough for the pill's rectangle to be in many frames of the file.
RECORDED_SECONDS = 3.0


class RecordingFromTheBar(DesktopCase):
    """One recording with the bar's defaults (the display, the default microphone), kept for every check."""

    countdown_looks = []
    # How the countdown's rectangle looked before the window showed.
    countdown_beneath = None
    # Where the countdown first showed, and the recorder bar then.
    countdown_frame = None
    bar_during_countdown = None
    pill = None
    pill_margin = None
    pill_asked = None
    project_folder = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.input.click(accessibility.find_control("the library's record button", "push button", name="New recording",
                                                   seconds=30))
        record = accessibility.find_control("the bar's record button", "push button", name="Record Video")
        before = grab_screen(cls.environment)
        cls.input.click(record)
        cls._watch_countdown(before)
        cls.pill = wait_for("the recording pill on screen", cls._pill_frame, seconds=20)
        cls.pill_margin = margin_fault(cls.environment, cls.pill)
        cls.pill_asked = logged_frame(cls.app.host_lines(), "recorder")
        save_screenshot(cls.environment, cls.condition, "recording_pill")
        cls.project_folder = wait_for("the recording's file to grow", cls._growing_recording, seconds=20)
        cls._record_for(RECORDED_SECONDS)
        cls.input.click(accessibility.find_control("the pill's stop button", "push button", name="Stop recording"))
        wait_for("the recording to be finished", cls._finished, seconds=30)

    @classmethod
    def _watch_countdown(cls, before):
        """Looks at the countdown window as long as it shows: how each grab of its rectangle looks."""
        first = wait_for("the countdown window", lambda: shown_frame(cls.environment, "Countdown"), seconds=20,
                         poll_seconds=0.02)
        cls.countdown_beneath = region_look(cls.environment, before, first)
        cls.countdown_frame, cls.bar_during_countdown = first, shown_frame(cls.environment, BAR_TITLE)
        # Until the host destroys it: xwininfo can miss a window for a moment while it is redrawn.
        grabs = watch_window(cls.environment, "Countdown", lambda: any(
            line["op"] == "destroy" and line.get("label") == "countdown" for line in cls.app.host_lines()))
        cls.countdown_looks = [region_look(cls.environment, grab, frame) for grab, frame in grabs]
        if grabs:
            # The picture kept for a person is the grab in which the countdown drew the most.
            best = max(range(len(grabs)), key=lambda index: cls.countdown_looks[index][0])
            save_grab(cls.environment, cls.condition, "countdown", grabs[best][0])

    @classmethod
    def _pill_frame(cls):
        frame = shown_frame(cls.environment, BAR_TITLE)
        return frame if frame is not None and (frame.width, frame.height) == PILL_SIZE else None

    @classmethod
    def _growing_recording(cls):
        for file in glob.glob(os.path.join(cls.app.library_dir, "*.vantorix", "screen.mp4")):
            if os.path.getsize(file) > 0:
                return os.path.dirname(file)
        return None

    @classmethod
    def _record_for(cls, seconds):
        def recorded_long_enough():
            state = cls.app.invoke("recording_state")
            return isinstance(state, dict) and state["elapsedMs"] >= seconds * 1000

        wait_for(f"{seconds:g} s recorded", recorded_long_enough, seconds=seconds + 20, poll_seconds=0.25)

    @classmethod
    def _finished(cls):
        path = os.path.join(cls.project_folder, "project.json")
        if not os.path.exists(path):
            return False
        with open(path, encoding="utf-8") as file:
            project = json.load(file)
        return project if project.get("status") == "ready" else False

    def project(self):
        return self._finished()

    def test_the_default_microphone_without_a_sound_server_still_records_the_screen(self):
        # Every condition records with the default microphone; without a sound server the screen alone.
        project = self.project()
        self.assertTrue(project, "the recording finished")
        screen = os.path.join(self.project_folder, project["files"]["screen"])
        streams = _probe(screen)["streams"]
        video = [stream for stream in streams if stream["codec_type"] == "video"]
        self.assertEqual(len(video), 1, streams)
        self.assertGreaterEqual(float(_probe(screen)["format"]["duration"]), RECORDED_SECONDS - 0.5)
        self.assertGreaterEqual(project["durationMs"], (RECORDED_SECONDS - 0.5) * 1000)

    def test_the_countdown_shows_its_number(self):
        self.assertTrue(self.countdown_looks, "the countdown window was seen")
        # Its number is drawn for most of the time it shows: more than a handful of colours (the
        # digit's edges are smoothed).
        drawn = [look for look in self.countdown_looks if look[0] > 8]
        self.assertGreater(len(drawn), len(self.countdown_looks) / 2, self.countdown_looks)

    def test_the_countdown_stands_clear_of_the_recorder_bar(self):
        countdown, bar = self.countdown_frame, self.bar_during_countdown
        self.assertIsNotNone(bar, "the recorder bar showed during the countdown")
        apart = (countdown.y + countdown.height < bar.y or countdown.x + countdown.width <= bar.x
                 or bar.x + bar.width <= countdown.x)
        self.assertTrue(apart, f"the countdown at {countdown} meets the recorder bar at {bar}")

    def test_the_countdown_never_shows_a_bare_window(self):
        bare = bare_looks(self.countdown_looks, self.countdown_beneath)
        self.assertEqual(bare, [], f"bare grabs of the countdown: {len(bare)} of {len(self.countdown_looks)}; "
                                   f"beneath it: {self.countdown_beneath}")

    def test_the_pill_lands_where_and_as_large_as_asked_inside_the_work_area(self):
        self.assertIsNotNone(self.pill_asked)
        self.assertEqual((self.pill_asked.width, self.pill_asked.height), PILL_SIZE)
        self.assertEqual(self.pill, self.pill_asked)
        self.assertTrue(self.pill.inside(work_area(self.environment)), f"{self.pill} outside {work_area(self.environment)}")

    def test_the_pill_shows_no_black_box_around_it(self):
        self.assertIsNone(self.pill_margin)

    def test_recorded_frames_show_no_black_box_where_the_pill_was(self):
        screen = os.path.join(self.project_folder, "screen.mp4")
        video = next(stream for stream in _probe(screen)["streams"] if stream["codec_type"] == "video")
        scale = video["width"] / 1440
        pill = self.pill
        crop = (f"crop={round(pill.width * scale)}:{round(pill.height * scale)}:"
                f"{round(pill.x * scale)}:{round(pill.y * scale)}")
        # The frame a second in, while the pill showed, as grey levels: the share of black pixels.
        pixels = subprocess.run(["ffmpeg", "-v", "error", "-ss", "1", "-i", screen, "-frames:v", "1", "-vf",
                                 f"{crop},format=gray", "-f", "rawvideo", "-"], capture_output=True, check=True).stdout
        self.assertTrue(pixels)
        black = sum(1 for value in pixels if value < 20) / len(pixels)
        self.assertLess(black, 0.5, f"{black:.0%} of the pill's rectangle is black in the recording")


def _probe(path):
    answer = subprocess.run(["ffprobe", "-v", "error", "-print_format", "json", "-show_streams", "-show_format", path],
                            capture_output=True, text=True, check=True)
    return json.loads(answer.stdout)
