"""Input as a person gives it: real X events through XTEST (xdotool), key by key with a delay."""

import subprocess
import time

from .deadline import wait_for, wait_for_value
from .x_display import top_level_under_pointer
from .x_windows import top_levels_titled

KEY_DELAY_MS = 60
# How long a window may take to be seen after its controls are in the accessibility tree: a window
# shows once its page painted.
SEEN_WITHIN_SECONDS = 10


class XInput:
    """Pointer moves, clicks and key presses on one display."""

    def __init__(self, environment):
        self._environment = environment

    def _xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self._environment, check=True, capture_output=True)

    def click_at(self, x, y, button=1):
        # The pointer travels to the point first, so the page sees the enter and move a hand makes.
        self._xdotool("mousemove", "--sync", str(round(x)), str(round(y)))
        self._xdotool("click", str(button))

    def click(self, control):
        """Clicks a control once its window is seen under the pointer, as a person clicks what shows.

        Returns the moment of the press (`time.monotonic`), for what the click makes appear."""
        x, y = control.centre
        self._xdotool("mousemove", "--sync", str(round(x)), str(round(y)))
        if control.window_title:
            wait_for(f"the window {control.window_title!r} under the pointer", lambda: self._is_under_pointer(
                control.window_title), SEEN_WITHIN_SECONDS)
        pressed_at = time.monotonic()
        self._xdotool("click", "1")
        return pressed_at

    def empty_field(self, field):
        """Clicks into a field and empties it, as a person does: only once it shows the focus."""
        self.click(field)
        wait_for("the field to take the keyboard focus", field.is_focused, poll_seconds=0.1)
        self.press("ctrl+a", "BackSpace")
        wait_for_value("the emptied field", field.text, "")

    def type_text(self, text, delay_ms=KEY_DELAY_MS):
        """Types each character as its own key press and release (UTF-8 through a spare keycode)."""
        self._xdotool("type", "--delay", str(delay_ms), "--", text)

    def press(self, *keys, delay_ms=KEY_DELAY_MS):
        """Presses keys one after another, each an X key name or a chord such as `ctrl+a`."""
        self._xdotool("key", "--delay", str(delay_ms), *keys)

    def _is_under_pointer(self, title):
        under = top_level_under_pointer(self._environment["DISPLAY"])
        return under is not None and under in top_levels_titled(self._environment, title)
