"""A window watched as it first shows: each look of its rectangle, from the moment it is viewable."""

import threading

from .screenshots import grab_screen, region_look
from .x_windows import shown_frame


def watch_window(environment, title, until):
    """Grabs of the screen, with the window's place, while the top-level window `title` is viewable
    and until `until()` is true. The looks are read afterwards, so the grabs follow one another closely."""
    grabs = []
    while not until():
        if (frame := shown_frame(environment, title)) is not None:
            grabs.append((grab_screen(environment), frame))
    return grabs


# How far a plain look's brightness may lie from the desktop's beneath and still be the desktop:
# the X server draws the pointer into the framebuffer and lifts it for a moment while it draws
# beneath it, which leaves the bare desktop (one colour, the pointer's few pixels less).
DESKTOP_BRIGHTNESS_SLACK = 0.001


def bare_looks(looks, beneath):
    """The looks that are one plain colour other than the desktop's: a window on screen whose page
    had not painted yet. `beneath` is the look of the rectangle before it showed."""
    def is_desktop(look):
        return beneath is not None and abs(look[1] - beneath[1]) <= DESKTOP_BRIGHTNESS_SLACK

    return [look for look in looks if look[0] == 1 and look != beneath and not is_desktop(look)]


class WindowWatcher:
    """Watches a window from another thread while the case goes on; `stop` returns the looks."""

    def __init__(self, environment, title):
        self._environment = environment
        self._stopped = threading.Event()
        self._grabs = []
        self._thread = threading.Thread(target=self._run, args=(title,), daemon=True)
        self._thread.start()

    def _run(self, title):
        self._grabs = watch_window(self._environment, title, self._stopped.is_set)

    def stop(self):
        """The looks of the window (colours, brightness) and its first place, or None when it never showed."""
        self._stopped.set()
        self._thread.join()
        looks = [region_look(self._environment, grab, frame) for grab, frame in self._grabs]
        return looks, (self._grabs[0][1] if self._grabs else None)
