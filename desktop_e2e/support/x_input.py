"""Input as a person gives it: real X events through XTEST (xdotool), key by key with a delay."""

import subprocess

KEY_DELAY_MS = 60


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
        self.click_at(*control.centre)

    def type_text(self, text, delay_ms=KEY_DELAY_MS):
        """Types each character as its own key press and release (UTF-8 through a spare keycode)."""
        self._xdotool("type", "--delay", str(delay_ms), "--", text)

    def press(self, *keys, delay_ms=KEY_DELAY_MS):
        """Presses keys one after another, each an X key name or a chord such as `ctrl+a`."""
        self._xdotool("key", "--delay", str(delay_ms), *keys)
