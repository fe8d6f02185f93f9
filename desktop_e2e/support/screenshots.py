"""Pictures of the screen as the X server holds it, kept by the run for a person to look at."""

import os
import re
import subprocess

from .application import REPOSITORY

FOLDER = os.path.join(REPOSITORY, "build", "desktop_e2e", "screenshots")


def save_screenshot(environment, condition, name):
    """Writes the whole screen as `<condition>/<name>.png` under the run's folder; returns its path."""
    folder = os.path.join(FOLDER, _file_name(condition))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, _file_name(name) + ".png")
    subprocess.run(["import", "-window", "root", path], env=environment, check=True, capture_output=True)
    return path


def _file_name(text):
    return re.sub(r"[^a-z0-9]+", "_", text.lower()).strip("_")
