"""Bad input a person gives the real windows: a field emptied and left, a display of an odd size,
and keys typed while an export runs."""

import glob
import json
import os
import unittest

from support import accessibility
from support.application import Application, window_token
from support.deadline import wait_for, wait_for_value
from support.desktop_case import DesktopCase
from support.desktop_session import CONDITIONS, DesktopSession
from support.library import stored_project, stored_trim, write_recording
from support.media import streams_of
from support.x_input import XInput
from support.x_windows import Frame, focused_title, outer_frame, shown_frame, work_area

AREA_PICKER_TITLE = "Select an area to record"


def open_in_editor(case):
    case.input.click(accessibility.find_control("the recording in the library", "push button",
                                                name="Open Product walkthrough", seconds=30))


class EmptiedField(DesktopCase):
    """The trim's end field of a 10 s recording's editor, emptied key by key and left."""

    @classmethod
    def prepare_home(cls, app):
        cls.project_file = write_recording(app.library_dir, "d35c7e1a-0b6e-4c42-9a51-7e2f00000061", seconds=10)

    def test_a_seconds_field_emptied_and_left_shows_its_number_again_and_keeps_the_trim(self):
        open_in_editor(self)
        self.input.click(accessibility.find_control("the Cut tool", "toggle button", name="Cut", seconds=30))
        end = accessibility.find_control("the trim's end field", "entry", name="End (s)")
        shown = end.text()
        before = stored_trim(stored_project(self.project_file))
        self.input.empty_field(end)
        # Left with Tab: an empty field is no number, so the field shows the trim's end again.
        self.input.press("Tab")
        wait_for_value("the field's number after it was left", end.text, shown, seconds=5)
        self.assertEqual(stored_trim(stored_project(self.project_file)), before)
        # And the application is still there (host_lines fails once it ended).
        self.assertTrue(self.app.host_lines())


class KeysDuringExport(DesktopCase):
    """An export of a 12 s recording, with the keys a person types while it runs: the editor's
    shortcuts, Space and Enter (which press a focused button), Backspace, Delete, Undo and Escape."""

    SECONDS = 12
    KEYS = ("space", "Return", "k", "t", "BackSpace", "Delete", "ctrl+z", "Escape", "space", "Return")

    @classmethod
    def prepare_home(cls, app):
        project_file = write_recording(app.library_dir, "d35c7e1a-0b6e-4c42-9a51-7e2f00000062", seconds=cls.SECONDS)
        with open(project_file, encoding="utf-8") as file:
            record = json.load(file)
        record["editState"] = {"version": 2, "trim": {"startMs": 0, "endMs": cls.SECONDS * 1000}, "cuts": []}
        with open(project_file, "w", encoding="utf-8") as file:
            json.dump(record, file, indent=2)
        cls.project_file = project_file

    def test_keys_typed_during_an_export_neither_stop_it_nor_change_the_edit(self):
        open_in_editor(self)
        self.input.click(accessibility.find_control("the editor's Export menu", "combo box", name="Export", seconds=30))
        self.input.click(accessibility.find_control("the export page's menu item", "menu item", name_starts="Formats"))
        before = stored_project(self.project_file)["editState"]
        self.input.click(accessibility.find_control("the start button", "push button", name="Export 1 file", seconds=30))
        accessibility.find_control("the running export", "heading", name="Exporting your video", seconds=30)
        self.input.press(*self.KEYS, delay_ms=150)
        exports = os.path.join(os.path.dirname(self.project_file), "exports")
        wait_for("the progress window to say the file is ready",
                 lambda: any(control.name == "Your file is ready" for control in accessibility.all_controls()),
                 seconds=120, poll_seconds=0.5)
        [video] = glob.glob(os.path.join(exports, "*.mp4"))
        self.assertEqual(streams_of(video)[0], ("h264", self.SECONDS * 30))
        self.assertEqual(stored_project(self.project_file)["editState"], before)
        self.assertIsNone(self.app.invoke("recording_state"), "a key typed during the export started a recording")


class OddDisplaySize(unittest.TestCase):
    """A desktop of its own whose screen is 1366 × 767 (an odd height, as on many laptops with a
    panel's row taken off), with the same window manager as the condition's."""

    SCREEN = Frame(0, 0, 1366, 767)

    @classmethod
    def setUpClass(cls):
        name = os.environ.get("VANTORIX_DESKTOP_CONDITION", "window manager")
        if name == "no sound server":
            raise unittest.SkipTest("the display's size is the concern here, not the sound server")
        condition = next(c for c in CONDITIONS if c.name == name)
        cls.session = DesktopSession(condition, screen_size=f"{cls.SCREEN.width}x{cls.SCREEN.height}")
        cls.environment = cls.session.environment
        cls.input = XInput(cls.environment)
        try:
            cls.app = Application(cls.environment)
        except BaseException:
            cls.session.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.app.stop()
        cls.session.close()

    def assert_inside_the_work_area(self, title):
        frame = wait_for(f"the window {title!r} on screen", lambda: outer_frame(self.environment, title), seconds=30)
        area = work_area(self.environment)
        self.assertTrue(frame.inside(area), f"{title!r} at {frame}, the work area is {area}")

    def test_windows_keep_inside_the_work_area_and_the_picker_covers_the_screen(self):
        self.assert_inside_the_work_area("Vantorix")
        self.app.invoke("show_recorder")
        self.assert_inside_the_work_area("Vantorix Recorder")
        recorder = self.app.host_line("the recorder bar's window", lambda line: line["op"] == "create"
                                      and line.get("label") == "recorder")
        self.app.invoke("open_area_picker", {"purpose": "screenshot"}, token=window_token(recorder["url"]))
        picker = wait_for("the area picker on screen", lambda: shown_frame(self.environment, AREA_PICKER_TITLE), seconds=30)
        self.assertEqual(picker, self.SCREEN)
        wait_for_value("the area picker holding the keyboard", lambda: focused_title(self.environment), AREA_PICKER_TITLE,
                       10)
        self.input.press("Escape")
        wait_for("the area picker to go", lambda: shown_frame(self.environment, AREA_PICKER_TITLE) is None, seconds=10)
