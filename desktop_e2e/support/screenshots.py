"""Pictures of the screen as the X server holds it, kept by the run for a person to look at."""

import os
import re
import subprocess

from .application import REPOSITORY
from .deadline import Timeout, wait_for

FOLDER = os.path.join(REPOSITORY, "build", "desktop_e2e", "screenshots")
SETTLE_SECONDS = 5.0


def save_screenshot(environment, condition, name):
    """Writes the whole screen as `<condition>/<name>.png` under the run's folder; returns its path.

    The web views paint some time after their state changed, and longer on a loaded machine: the
    picture is taken once two grabs in a row agree, or as it is when the screen keeps changing.
    """
    folder = os.path.join(FOLDER, _file_name(condition))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, _file_name(name) + ".png")
    grabs = [_grab(environment)]

    def settled():
        grabs.append(_grab(environment))
        return grabs[-1] == grabs[-2]

    try:
        wait_for("the screen to stop changing", settled, SETTLE_SECONDS, poll_seconds=0.2)
    except Timeout:
        pass  # a playing video never settles; its last grab is the picture
    subprocess.run(["convert", "xwd:-", path], input=grabs[-1], env=environment, check=True, capture_output=True)
    return path


def _grab(environment):
    # A window that goes while it is read fails the dump; the next one no longer has it.
    return wait_for("a dump of the screen", lambda: subprocess.run(
        ["xwd", "-root", "-silent"], env=environment, check=True, capture_output=True).stdout, seconds=5)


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
