"""Windows as the X server has them: their real place and size, and the work area they must keep to."""

import re
import subprocess
from dataclasses import dataclass


@dataclass(frozen=True)
class Frame:
    x: int
    y: int
    width: int
    height: int

    def inside(self, other):
        return (self.x >= other.x and self.y >= other.y and self.x + self.width <= other.x + other.width
                and self.y + self.height <= other.y + other.height)


def _run(environment, *argv):
    return subprocess.run(argv, env=environment, capture_output=True, text=True, check=False).stdout


def _viewable_frame(environment, window_id):
    info = _run(environment, "xwininfo", "-id", window_id)
    if "Map State: IsViewable" not in info:
        return None
    field = lambda name: int(re.search(rf"{name}:\s+(-?\d+)", info).group(1))  # noqa: E731
    return Frame(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"))


def shown_frame(environment, title):
    """The place and size of the viewable top-level window named `title`; None while there is none."""
    tree = _run(environment, "xwininfo", "-root", "-tree")
    for window_id in re.findall(rf'^\s+(0x[0-9a-f]+) "{re.escape(title)}":', tree, re.MULTILINE):
        if (frame := _viewable_frame(environment, window_id)) is not None:
            return frame
    return None


def outer_frame(environment, title):
    """The place and size of what shows of the window `title` with a window manager's frame around
    it (the window itself without one); None while none of it is viewable."""
    for top_level in sorted(top_levels_titled(environment, title)):
        if (frame := _viewable_frame(environment, hex(top_level))) is not None and shown_frame(environment, title):
            return frame
    return None


def top_levels_titled(environment, title):
    """The ids of the root's children that are, or hold (a window manager's frame), a window named `title`."""
    tree = _run(environment, "xwininfo", "-root", "-tree")
    found = set()
    top_level = None
    for line in tree.splitlines():
        entry = re.match(r"^( +)(0x[0-9a-f]+) (.*)$", line)
        if entry is None:
            continue
        # xwininfo indents the root's children by five spaces and each level below by three more.
        if len(entry.group(1)) == 5:
            top_level = int(entry.group(2), 16)
        if top_level is not None and entry.group(3).startswith(f'"{title}":'):
            found.add(top_level)
    return found


def focused_title(environment):
    """The name of the window that holds the keyboard; empty when the focus is on no named window."""
    return _run(environment, "xdotool", "getwindowfocus", "getwindowname").strip()


def work_area(environment):
    """The desktop's work area: the window manager's `_NET_WORKAREA`, else the whole screen."""
    found = re.search(r"= (\d+), (\d+), (\d+), (\d+)", _run(environment, "xprop", "-root", "_NET_WORKAREA"))
    if found:
        return Frame(*(int(number) for number in found.groups()))
    size = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", _run(environment, "xdpyinfo"))
    return Frame(0, 0, int(size.group(1)), int(size.group(2)))


def logged_frame(host_lines, label):
    """The last place and size the host log gave the window `label`."""
    frame = None
    for line in host_lines:
        if line.get("label") == label and all(isinstance(line.get(key), (int, float)) for key in ("x", "y", "width", "height")):
            frame = Frame(round(line["x"]), round(line["y"]), round(line["width"]), round(line["height"]))
    return frame
