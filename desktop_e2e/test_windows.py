"""Keys given to an open menu of the recorder bar in the real window: they choose in the menu, and
never reach the bar's own Enter (record) and Escape (close)."""

import time

from support import accessibility
from support.deadline import wait_for
from support.desktop_case import DesktopCase

# How long a key that wrongly reached the bar takes at most to show: the countdown window is
# created at once, before its page loads.
SETTLE_SECONDS = 1.5


class RecorderBarMenus(DesktopCase):
    """The recorder bar opened from the library, with its microphone menu."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.input.click(accessibility.find_control("the library's record button", "push button", name="New recording",
                                                   seconds=30))
        accessibility.find_control("the bar's record button", "push button", name="Record Video")

    def open_microphone_menu(self):
        """Opens the menu with a click unless it is open; returns the microphone button's name (the choice)."""
        button = accessibility.find_control("the bar's microphone button", "toggle button", name_starts="Microphone")
        if self.menu_is_closed():
            self.input.click(button)
        accessibility.find_control("the microphone menu", "menu", name="Microphone")
        return button.name

    def menu_is_closed(self):
        return not any(control.role == "menu" and control.name == "Microphone" for control in accessibility.all_controls())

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
