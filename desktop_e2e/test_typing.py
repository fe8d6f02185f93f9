"""Typing key by key into the editor's fields in the real web views, read back from project.json."""

import os
import sys

from support import accessibility
from support.deadline import Timeout, wait_for, wait_for_value
from support.desktop_case import DesktopCase
from support.library import stored_project, stored_texts, stored_trim, write_recording
from support.picture_watch import seconds_until_picture
from support.screenshots import grab_screen, row_pixels

PROJECT_ID = "d35c7e1a-0b6e-4c42-9a51-7e2f00000042"
RECORDING_SECONDS = 30
# How much redder than green and blue the timeline's playhead line (the interface's --danger) is
# at least, where it falls between two pixels; the rows around it are grey.
PLAYHEAD_REDNESS = 50
# How far, in pixels of the timeline, the playhead may stand from where it is expected.
PLAYHEAD_ROOM_PIXELS = 2
# How long the preview may take to show its picture before it counts as missing; how fast it comes is
# the editor opening benchmark's figure, not this case's.
PREVIEW_WAIT_SECONDS = 20


class EditorTyping(DesktopCase):
    """The editor of a 30 s recording, opened from the library with a click."""

    @classmethod
    def prepare_home(cls, app):
        cls.project_file = write_recording(app.library_dir, PROJECT_ID, seconds=RECORDING_SECONDS)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        pressed_at = cls.input.click(accessibility.find_control("the recording in the library", "push button",
                                                                name="Open Product walkthrough", seconds=30))
        try:
            cls.preview_seen_after = seconds_until_picture(cls.environment, pressed_at, PREVIEW_WAIT_SECONDS)
        except Timeout:
            cls.preview_seen_after = None
        accessibility.find_control("the editor's tools", "toggle button", name="Text", seconds=30)

    def open_tool(self, name):
        self.input.click(accessibility.find_control(f"the {name} tool", "toggle button", name=name))

    def playhead_ms(self, row):
        """Where the timeline's playhead stands, in ms of the recording, read from the screen: the
        reddest column of the row (its 1 px line lands between two pixels as often as on one)."""
        pixels = row_pixels(self.environment, grab_screen(self.environment), row.x, row.y + row.height // 2, row.width)
        redness = [red - (green + blue) / 2 for red, green, blue in pixels]
        column = max(range(len(redness)), key=redness.__getitem__)
        return column * RECORDING_SECONDS * 1000 / row.width if redness[column] >= PLAYHEAD_REDNESS else None

    def stored(self):
        return stored_project(self.project_file) if os.path.exists(self.project_file) else {}

    def stored_text(self, item_id):
        return next((item for item in stored_texts(self.stored()) if item["id"] == item_id), None)

    def add_text(self):
        """Adds a text item with the panel's button and returns its id once the edit is saved."""
        self.open_tool("Text")
        before = {item["id"] for item in stored_texts(self.stored())}
        self.input.click(accessibility.find_control("the add-text button", "push button", name_starts="Add text at"))
        added = wait_for("the new text item to be saved",
                         lambda: [item["id"] for item in stored_texts(self.stored()) if item["id"] not in before] or None)
        return added[0]

    def text_box(self):
        # Found by where it sits, so a box without a name is found too.
        return accessibility.find_control_after("the selected text's box", "heading", "SELECTED TEXT", "entry")

    def test_0_the_click_opens_the_preview_on_the_recording_and_the_timeline(self):
        self.assertIsNotNone(self.preview_seen_after, f"no picture of the recording within {PREVIEW_WAIT_SECONDS} s of the click")
        print(f"\n  the preview's picture showed {self.preview_seen_after * 1000:.0f} ms after the click", file=sys.stderr, flush=True)
        accessibility.find_control("the timeline's Zoom row", "panel", name="Drag to add a zoom, or click to seek")

    def test_a_text_item_reads_back_exactly_as_typed(self):
        rows = [
            # At speed, with spaces and letters that are the editor's tools elsewhere (t, r, o, e).
            ([("type", "Hello from the tour", 25)], "Hello from the tour"),
            # Accents, Space, Backspace, and Delete after Home.
            ([("type", "Voila cafe ", 60), ("key", "BackSpace", "BackSpace"), ("type", "é à la crème", 60),
              ("key", "Home", "Delete"), ("type", "v", 60)], "voila café à la crème"),
        ]
        for keys, expected in rows:
            with self.subTest(expected=expected):
                item_id = self.add_text()
                box = self.text_box()
                self.input.empty_field(box)
                for step in keys:
                    if step[0] == "type":
                        self.input.type_text(step[1], delay_ms=step[2])
                    else:
                        self.input.press(*step[1:])
                # Every key reached the box before it is left.
                wait_for_value("the text in the box", box.text, expected)
                # Leaving the box with Tab commits what it holds.
                self.input.press("Tab")
                wait_for_value("the text in project.json", lambda: (self.stored_text(item_id) or {}).get("text"), expected)

    def test_backspace_in_an_emptied_text_box_deletes_no_item(self):
        item_id = self.add_text()
        count = len(stored_texts(self.stored()))
        box = self.text_box()
        self.input.empty_field(box)
        self.input.press("BackSpace", "BackSpace", "Delete")
        # Still the same box: the keys went to it, not to the editor (k plays, e and p switch tools).
        self.input.type_text("Kept speaking", delay_ms=40)
        wait_for_value("the text in the box", box.text, "Kept speaking")
        self.input.press("Tab")
        wait_for_value("the item's text typed after emptying its box",
                       lambda: (self.stored_text(item_id) or {}).get("text"), "Kept speaking")
        self.assertEqual(len(stored_texts(self.stored())), count)

    def test_a_trim_end_typed_in_seconds_is_kept(self):
        self.open_tool("Cut")
        end = accessibility.find_control("the trim's end field", "entry", name="End (s)")
        self.input.empty_field(end)
        self.input.type_text("25", delay_ms=60)
        wait_for_value("the seconds in the field", end.text, "25")
        self.input.press("Return")
        wait_for_value("the trim's end in project.json", lambda: (stored_trim(self.stored()) or {}).get("endMs"), 25_000)
        # The core serves the same edit to every window.
        self.assertEqual(stored_trim(self.app.invoke("get_project", {"id": PROJECT_ID}))["endMs"], 25_000)

    def test_add_text_past_the_trim_end_lands_inside_the_trim(self):
        self.open_tool("Cut")
        end = accessibility.find_control("the trim's end field", "entry", name="End (s)")
        self.input.empty_field(end)
        self.input.type_text("20", delay_ms=60)
        self.input.press("Return")
        wait_for_value("the trim's end in project.json", lambda: (stored_trim(self.stored()) or {}).get("endMs"), 20_000)
        # A click on the Zoom row at 27 s moves the playhead past the trim end, as a person does it.
        row = accessibility.find_control("the Zoom row", "panel", name="Drag to add a zoom, or click to seek")
        self.input.click_at(row.x + row.width * 27 / RECORDING_SECONDS, row.y + row.height / 2)
        item_id = self.add_text()
        trim = stored_trim(self.stored())
        text = self.stored_text(item_id)
        self.assertTrue(trim["startMs"] <= text["startMs"] < trim["endMs"], f"the text starts at {text['startMs']}, the trim is {trim}")
        # It still shows on the trim end's own frame, where the playhead rests after playing to the end.
        self.assertGreater(text["endMs"], trim["endMs"])
        # The playhead moved out of the removed part onto the new text, so the text shows.
        room_ms = PLAYHEAD_ROOM_PIXELS * RECORDING_SECONDS * 1000 / row.width
        seen = []

        def on_the_text():
            seen[:] = [self.playhead_ms(row)]
            return seen[0] is not None and abs(seen[0] - text["startMs"]) <= room_ms

        try:
            wait_for("the playhead on the new text", on_the_text, seconds=5)
        except Timeout:
            self.fail(f"the playhead stands at {seen[0]} ms, the new text from {text['startMs']} ms")
        self.assertLess(seen[0], trim["endMs"])
