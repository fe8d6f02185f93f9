"""The recorder bar's menus in the real window: keys given to an open menu choose in it and never
reach the bar's own Enter (record) and Escape (close); a closed menu leaves no trace on screen."""

import os
import time
import unittest

from support import accessibility
from support.deadline import wait_for
from support.desktop_case import DesktopCase
from support.desktop_session import CONDITIONS
from support.screenshots import grab_screen, region_look, region_pixels, save_grab, settled_grab
from support.x_windows import Frame, shown_frame

# How long a key that wrongly reached the bar takes at most to show: the countdown window is
# created at once, before its page loads.
SETTLE_SECONDS = 1.5
BAR_TITLE = "Vantorix Recorder"
# More colours than a window whose page has not painted yet shows in its rectangle.
DRAWN_COLOURS = 8
# The bar's menus, by their name and the start of their button's name (the self-timer's shows
# its time, 3 s in a new library).
BAR_MENUS = (("Recording self-timer", "3 s"), ("Microphone", "Microphone"),
             ("Camera", "No camera"))
# How far beside and below a menu its shadow reaches.
MENU_SHADOW_PIXELS = 16
# How many levels (of 255) a pixel where a closed menu was may differ from before it opened: the
# ghost a menu once left under the bar's translucent panel was about 12 levels brighter.
TRACE_LEVELS = 4
# Known fault: where a compositing manager runs (the conditions with a window manager), the clear
# bar window's unaccelerated web view lays each repainted part over the old pixels, so a closed menu
# stays faintly under the translucent panel and its shadow stays in the clear margin. Accelerated,
# the fault goes, but the bar's first showing takes about 0.6 s longer; until that is solved the
# case runs there as an expected failure, which reports the mend as an unexpected success.
MENU_TRACES_REMAIN = any(condition.window_manager for condition in CONDITIONS
                         if condition.name == os.environ.get("VANTORIX_DESKTOP_CONDITION"))


class RecorderBarMenus(DesktopCase):
    """The recorder bar opened from the library, with its menus."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.input.click(accessibility.find_control("the library's record button", "push button", name="New recording",
                                                   seconds=30))
        accessibility.find_control("the bar's record button", "push button", name="Record Video")
        wait_for("the bar drawn on screen", cls._bar_is_drawn)

    @classmethod
    def _bar_is_drawn(cls):
        bar = shown_frame(cls.environment, BAR_TITLE)
        return bar is not None and region_look(cls.environment, grab_screen(cls.environment), bar)[0] > DRAWN_COLOURS

    def open_microphone_menu(self):
        """Opens the menu with a click unless it is open; returns the microphone button's name (the choice)."""
        button = accessibility.find_control("the bar's microphone button", "toggle button", name_starts="Microphone")
        if self.menu_is_closed():
            self.input.click(button)
        accessibility.find_control("the microphone menu", "menu", name="Microphone")
        return button.name

    def menu_is_closed(self, name="Microphone"):
        return not any(control.role == "menu" and control.name == name for control in accessibility.all_controls())

    def test_keys_typed_into_an_open_menu_stay_in_it(self):
        rows = [
            # A letter (the menu's type-ahead finds "Default microphone", the choice already made,
            # where a sound server runs; else nothing, and the menu stays), then Enter in the menu.
            ("a letter then Enter", ("d", "Return"), False),
            # Escape closes the menu, not the bar.
            ("Escape", ("Escape",), True),
        ]
        for what, keys, closes in rows:
            with self.subTest(what):
                microphone = self.open_microphone_menu()
                self.input.press(*keys)
                if closes:
                    wait_for("the menu to close", self.menu_is_closed, seconds=5)
                time.sleep(SETTLE_SECONDS)
                counted_down = any(line["op"] == "create" and line.get("label") == "countdown"
                                   for line in self.app.host_lines())
                self.assertFalse(counted_down, "a key the menu took started the countdown")
                self.assertIsNone(self.app.invoke("recording_state"), "a key the menu took started a recording")
                # The bar is still open, with the same microphone.
                accessibility.find_control("the bar's record button", "push button", name="Record Video", seconds=5)
                accessibility.find_control("the chosen microphone", "toggle button", name=microphone, seconds=5)

    def test_a_closed_menu_leaves_nothing_where_it_was(self):
        """A menu closed with Escape leaves neither its ghost under the bar's panel nor its shadow
        where the bar's page is clear: the rectangle looks as before the menu opened."""
        for menu_name, button_name in BAR_MENUS:
            with self.subTest(menu_name):
                button = accessibility.find_control(f"the bar's {menu_name} button", "toggle button",
                                                    name_starts=button_name)
                before = settled_grab(self.environment)
                self.input.click(button)
                menu = accessibility.find_control(f"the {menu_name} menu", "menu", name=menu_name)
                self.input.press("Escape")
                wait_for("the menu to close", lambda: self.menu_is_closed(menu_name), seconds=5)
                after = settled_grab(self.environment)
                area = self._menu_area(menu)
                traces = [(index, was, now) for index, (was, now) in enumerate(zip(
                    region_pixels(self.environment, before, area), region_pixels(self.environment, after, area)))
                    if max(abs(a - b) for a, b in zip(was, now)) > TRACE_LEVELS]
                if traces:
                    save_grab(self.environment, self.condition, f"menu_trace_{menu_name}", after)
                self.assertEqual([], traces[:5], f"{len(traces)} pixels of {area} changed once the menu closed "
                                                 "(index in the area, before, after)")

    if MENU_TRACES_REMAIN:
        test_a_closed_menu_leaves_nothing_where_it_was = unittest.expectedFailure(
            test_a_closed_menu_leaves_nothing_where_it_was)

    def _menu_area(self, menu):
        """The menu's rectangle with the reach of its shadow, inside the bar's window."""
        bar = shown_frame(self.environment, BAR_TITLE)
        left = max(menu.x - MENU_SHADOW_PIXELS, bar.x)
        right = min(menu.x + menu.width + MENU_SHADOW_PIXELS, bar.x + bar.width)
        bottom = min(menu.y + menu.height + MENU_SHADOW_PIXELS, bar.y + bar.height)
        return Frame(left, menu.y, right - left, bottom - menu.y)
