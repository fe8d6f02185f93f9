"""What a video file holds, as ffprobe reads it."""

import json
import subprocess


def streams_of(path):
    """The (codec, frames counted) of each stream of a file, in order."""
    output = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-show_entries", "stream=codec_name,nb_read_frames",
                             "-of", "json", path], capture_output=True, text=True, check=True).stdout
    return [(stream["codec_name"], int(stream.get("nb_read_frames", 0))) for stream in json.loads(output)["streams"]]
