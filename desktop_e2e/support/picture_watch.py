"""Where the screen shows a recording's picture, read from the pixels of a framebuffer grab.

The cases' recordings are ffmpeg's test pattern, bars of saturated colour, where the interface
around them is greys and one blue: a vivid pixel is one of the picture.
"""

import struct
import time

from .deadline import wait_for
from .screenshots import grab_screen
from .x_windows import Frame

# How far apart the pixels looked at are: a grid of them is enough to tell a picture from a panel.
SAMPLE_STEP = 8
# Between the strongest and the weakest channel of a vivid pixel, out of 255.
VIVID_SPREAD = 120
# How many vivid pixels on the screen say a preview shows the recording: the library's card of it
# shows about 44,000 of them, the editor's preview on the harness's 1440 × 900 screen about 170,000.
PICTURE_SHOWN_PIXELS = 100_000
_HEADER = struct.Struct(">25I")


def vivid_area(grab, frame):
    """About how many pixels of `frame` in a grab (X window dump bytes of a ZPixmap, 32 bits a
    pixel) are vivid."""
    fields = _HEADER.unpack_from(grab)
    header_size, width, height, byte_order, bits_per_pixel, bytes_per_line, colours = (
        fields[0], fields[4], fields[5], fields[7], fields[11], fields[12], fields[19])
    if bits_per_pixel != 32:
        raise ValueError(f"a grab of {bits_per_pixel} bits a pixel")
    start = header_size + colours * 12
    # The least significant byte first: blue, green, red, unused; else unused, red, green, blue.
    red, green, blue = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    count = 0
    for y in range(max(frame.y, 0), min(frame.y + frame.height, height), SAMPLE_STEP):
        row = start + y * bytes_per_line
        for x in range(max(frame.x, 0), min(frame.x + frame.width, width), SAMPLE_STEP):
            at = row + x * 4
            channels = (grab[at + red], grab[at + green], grab[at + blue])
            if max(channels) - min(channels) >= VIVID_SPREAD:
                count += 1
    return count * SAMPLE_STEP * SAMPLE_STEP


def screen_frame(grab):
    """The whole screen of a grab."""
    fields = _HEADER.unpack_from(grab)
    return Frame(0, 0, fields[4], fields[5])


def seconds_until_picture(environment, since, seconds):
    """Seconds from `since` (`time.monotonic`) until the screen shows a recording's picture;
    raises `Timeout` when it does not within `seconds`."""
    def shown():
        grab = grab_screen(environment)
        return time.monotonic() if vivid_area(grab, screen_frame(grab)) >= PICTURE_SHOWN_PIXELS else None

    # The framebuffer is read in a few milliseconds: polling it often times the picture closely.
    return wait_for("a recording's picture on the screen", shown, seconds, poll_seconds=0.01) - since
