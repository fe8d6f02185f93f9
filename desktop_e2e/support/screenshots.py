"""Pictures of the screen as the X server holds it, kept by the run for a person to look at."""

import os
import re
import subprocess
import time

from .application import REPOSITORY
from .deadline import Timeout, wait_for
from .desktop_session import FRAMEBUFFER_VARIABLE
from .x_display import selection_has_owner
from .x_windows import Frame

FOLDER = os.path.join(REPOSITORY, "build", "desktop_e2e", "screenshots")
SETTLE_SECONDS = 2.5
# How long the screen must stay as it is to count as settled: a page that was just clicked may
# take a few frames to begin changing, and reading the framebuffer takes no time of its own.
STILL_SECONDS = 0.25


def save_screenshot(environment, condition, name):
    """Writes the whole screen as `<condition>/<name>.png` under the run's folder; returns its path."""
    return save_grab(environment, condition, name, settled_grab(environment))


def settled_grab(environment):
    """The screen as X window dump bytes, once it stayed as it is for a moment, or as it is when
    it keeps changing: the web views paint some time after their state changed, and longer on a
    loaded machine."""
    grabs = [_grab(environment)]
    changed_at = [time.monotonic()]

    def settled():
        grabs.append(_grab(environment))
        if grabs[-1] != grabs[-2]:
            changed_at[0] = time.monotonic()
        del grabs[:-1]
        return time.monotonic() - changed_at[0] >= STILL_SECONDS

    try:
        wait_for("the screen to stop changing", settled, SETTLE_SECONDS, poll_seconds=0.05)
    except Timeout:
        pass  # a playing video never settles; its last grab is the picture
    return grabs[-1]


def _grab(environment):
    """The screen as its monitor shows it now, as X window dump bytes."""
    with open(environment[FRAMEBUFFER_VARIABLE], "rb") as framebuffer:
        return framebuffer.read()


def _file_name(text):
    return re.sub(r"[^a-z0-9]+", "_", text.lower()).strip("_")



def grab_screen(environment):
    """The whole screen now, as X window dump bytes for `region_look` and `save_grab`."""
    return _grab(environment)


def save_grab(environment, condition, name, grab):
    """Writes a grab taken earlier as `<condition>/<name>.png`; returns its path."""
    folder = os.path.join(FOLDER, _file_name(condition))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, _file_name(name) + ".png")
    subprocess.run(["convert", "xwd:-", path], input=grab, env=environment, check=True, capture_output=True)
    return path


def region_look(environment, grab, frame):
    """(number of distinct colours, mean brightness 0..1) of a grab's pixels inside `frame`."""
    crop = f"{frame.width}x{frame.height}+{frame.x}+{frame.y}"
    # The dump's unused fourth byte is no alpha: read as one, every pixel would be alike.
    answer = subprocess.run(["convert", "xwd:-", "-alpha", "off", "-crop", crop, "+repage", "-format", "%k %[fx:mean]",
                             "info:"],
                            input=grab, env=environment, check=True, capture_output=True).stdout
    colours, mean = answer.decode().split()
    return int(colours), float(mean)


def pixel_at(environment, grab, x, y):
    """The (red, green, blue) of a grab's pixel at (x, y) of the screen."""
    answer = subprocess.run(["convert", "xwd:-", "-alpha", "off", "-crop", f"1x1+{x}+{y}", "+repage", "-depth", "8",
                             "rgb:-"], input=grab, env=environment, check=True, capture_output=True).stdout
    return tuple(answer[:3])


# The surface of the floating panels (the interface's --hud), which fills an opaque panel window.
PANEL_SURFACE = (0x1D, 0x1D, 0x21)


def _alike(one, other, levels):
    return all(abs(a - b) <= levels for a, b in zip(one, other))


def margin_fault(environment, frame):
    """What is wrong with the clear corner of a floating panel window at `frame`; None when it looks right.

    With a compositing manager the corner shows what lies beside the window; without one the window
    is opaque, all of it the panel's surface: never a black or white box around the panel.
    """
    grab = grab_screen(environment)
    corner = pixel_at(environment, grab, frame.x + 1, frame.y + 1)
    if selection_has_owner(environment["DISPLAY"], "_NET_WM_CM_S0"):
        beside = pixel_at(environment, grab, max(frame.x - 2, 0), max(frame.y - 2, 0))
        # A few levels apart where the panel's soft shadow reaches the corner.
        alike = _alike(corner, beside, 12)
        return None if alike else f"its clear corner shows {corner} where beside it shows {beside}"
    return None if _alike(corner, PANEL_SURFACE, 3) else f"its corner shows {corner} around the panel {PANEL_SURFACE}"


def picture_colours(environment, path, frame):
    """How many colours an image file holds inside `frame` (in its pixels)."""
    crop = f"{frame.width}x{frame.height}+{frame.x}+{frame.y}"
    answer = subprocess.run(["convert", path, "-alpha", "off", "-crop", crop, "+repage", "-format", "%k", "info:"],
                            env=environment, check=True, capture_output=True).stdout
    return int(answer.decode())


def row_pixels(environment, grab, x, y, width):
    """The (red, green, blue) of each pixel of one row of a grab, from (x, y) on for `width` pixels."""
    return region_pixels(environment, grab, Frame(x, y, width, 1))


def region_pixels(environment, grab, frame):
    """The (red, green, blue) of each pixel of a grab inside `frame`, row by row."""
    crop = f"{frame.width}x{frame.height}+{frame.x}+{frame.y}"
    answer = subprocess.run(["convert", "xwd:-", "-alpha", "off", "-crop", crop, "+repage", "-depth", "8", "rgb:-"],
                            input=grab, env=environment, check=True, capture_output=True).stdout
    return [tuple(answer[index:index + 3]) for index in range(0, len(answer) - 2, 3)]
