"""Every screen a new user reaches by clicking, in the real windows, kept as a screenshot a person
looks at (build/desktop_e2e/screenshots/<condition>/walk_*.png)."""

import glob
import os
import time

from support import accessibility
from support.deadline import wait_for, wait_for_value
from support.desktop_case import DesktopCase
from support.library import write_recording
from support.screenshots import grab_screen, margin_fault, picture_colours, region_look, save_screenshot
from support.window_watch import WindowWatcher, bare_looks
from support.x_windows import focused_title, shown_frame

PROJECT_ID = "0c6e2f1a-7d3b-4b8e-9a42-5f1d00000005"
MAIN_TITLE = "Vantorix"
LIBRARY_TABS = ("All", "Videos", "Screenshots", "SOPs", "Media")
SETTINGS_SECTIONS = ("General", "Self-timer", "Preview stack", "Keyboard shortcuts", "Transcription", "Keystrokes",
                     "SOP capture", "AI agents", "AI voice", "Account", "Server", "About")
SIDEBAR_SCREENS = ("Clients & reviews", "Reviews", "Transcripts", "Analytics")
# How soon a window the host shows again must show its page.
DRAWN_WITHIN_SECONDS = 0.5
AREA_PICKER_TITLE = "Select an area to record"
EDITOR_TOOLS = ("Settings", "Select", "Cut", "Text", "Crop", "Zoom", "Screen", "Camera", "Style", "Audio", "Objects",
                "Clicks", "Transcript", "Enhance")


class WalkEveryScreen(DesktopCase):
    """A library with one recording, walked screen by screen with the pointer; its main window
    watched from before the application starts until the library shows."""

    main_window_looks = []
    beneath_main_window = None

    @classmethod
    def prepare_home(cls, app):
        write_recording(app.library_dir, PROJECT_ID, seconds=6)

    @classmethod
    def setUpClass(cls):
        environment = dict(os.environ)
        before = grab_screen(environment)
        watcher = WindowWatcher(environment, MAIN_TITLE)
        try:
            super().setUpClass()
            accessibility.find_control("the library's record button", "push button", name="New recording", seconds=30)
        finally:
            cls.main_window_looks, first_place = watcher.stop()
        if first_place is not None:
            cls.beneath_main_window = region_look(environment, before, first_place)

    def setUp(self):
        # Without a sound server only the recorder bar looks different; the rest was walked already.
        if self.condition == "no sound server" and not self._testMethodName.startswith("test_5_"):
            self.skipTest("walked under the other conditions")

    def shoot(self, name):
        save_screenshot(self.environment, self.condition, f"walk_{name}")

    def click(self, what, role, name, seconds=20.0):
        self.input.click(accessibility.find_control(what, role, name=name, seconds=seconds))

    def click_starting(self, what, role, name_starts):
        # A tab's name carries its count ("Videos 1").
        self.input.click(accessibility.find_control(what, role, name_starts=name_starts))

    def open_library(self):
        self.click("the sidebar's library", "push button", "Library", seconds=30)
        accessibility.find_control("the library's tabs", "page tab", name_starts="All")

    def test_0_the_main_window_shows_only_once_its_page_painted(self):
        self.assertTrue(self.main_window_looks, "the main window was seen")
        bare = bare_looks(self.main_window_looks, self.beneath_main_window)
        self.assertEqual(bare, [], f"bare looks of the main window: {len(bare)} of {len(self.main_window_looks)}; "
                                   f"beneath it: {self.beneath_main_window}")

    def test_1_library_tabs_and_views(self):
        self.open_library()
        for tab in LIBRARY_TABS:
            with self.subTest(tab=tab):
                self.click_starting(f"the library's {tab} tab", "page tab", tab)
                self.shoot(f"library_{tab}")
        self.click_starting("the library's All tab", "page tab", "All")
        self.click("the list view", "toggle button", "List view")
        self.shoot("library_list")
        self.click("the grid view", "toggle button", "Grid view")

    def test_2_sidebar_screens(self):
        for screen in SIDEBAR_SCREENS:
            with self.subTest(screen=screen):
                self.click(f"the sidebar's {screen}", "push button", screen)
                self.shoot(f"screen_{screen}")
        self.open_library()

    def test_3_every_settings_section(self):
        self.click("the sidebar's settings", "push button", "Settings")
        for section in SETTINGS_SECTIONS:
            with self.subTest(section=section):
                self.click(f"the {section} section", "push button", section)
                self.shoot(f"settings_{section}")
        self.click("the settings' way back", "push button", "Library")

    def test_4_editor_and_its_tools(self):
        self.open_library()
        self.click("the recording in the library", "push button", "Open Product walkthrough", seconds=30)
        accessibility.find_control("the editor's tools", "toggle button", name="Text", seconds=30)
        self.shoot("editor")
        for tool in EDITOR_TOOLS:
            with self.subTest(tool=tool):
                self.click(f"the {tool} tool", "toggle button", tool)
                self.shoot(f"editor_{tool}")
        self.input.press("Escape")

    def test_5_recorder_bar_faces_and_what_they_open(self):
        self.open_library()
        self.click("the library's record button", "push button", "New recording")
        # Drawn as it shows: it was once blank for a second or two each time it was opened.
        bar = wait_for("the recorder bar on screen", lambda: shown_frame(self.environment, "Vantorix Recorder"))
        shown_at = time.monotonic()
        looks = []
        while time.monotonic() - shown_at < DRAWN_WITHIN_SECONDS:
            looks.append(region_look(self.environment, grab_screen(self.environment), bar))
        self.assertTrue(any(colours > 8 for colours, _ in looks), f"the bar's first looks: {looks}")
        accessibility.find_control("the bar's record button", "push button", name="Record Video")
        self.shoot("recorder_bar_video")
        self.assertIsNone(margin_fault(self.environment, bar), "the recorder bar")
        self.click("the bar's screenshot face", "radio button", "Screenshot")
        accessibility.find_control("the screenshot face's area button", "push button", name="Area")
        self.shoot("recorder_bar_screenshot")
        self.click("the screenshot face's area button", "push button", "Area")
        self.shoot("area_picker")
        # A person presses Esc at a picker that has the keyboard; a window manager gives it the
        # focus a moment after the picker maps, and a key pressed before then goes elsewhere.
        wait_for_value("the area picker holding the keyboard", lambda: focused_title(self.environment),
                       AREA_PICKER_TITLE, 10)
        self.input.press("Escape")
        bar = shown_frame(self.environment, "Vantorix Recorder")
        self.click("the screenshot face's full-screen button", "push button", "Fullscreen")
        picture = wait_for("the full-screen screenshot", lambda: next(iter(glob.glob(
            os.path.join(self.app.library_dir, "Screenshots", "*.png"))), None), seconds=20)
        self.shoot("screenshot_taken")
        # The picture shows what lay beneath the bar (the bare desktop), not the bar.
        self.assertEqual(picture_colours(self.environment, picture, bar), 1, f"the bar's rectangle {bar} in {picture}")
        self.click("the screenshot face's guide button", "push button", "SOP")
        # The accessibility bus runs on this desktop: the capture starts without asking for it.
        accessibility.find_control("the running guide capture's pause button", "push button", name="Pause")
        self.shoot("sop_capture")
