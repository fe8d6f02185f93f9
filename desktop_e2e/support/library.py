"""Projects in the application's library, written as the recorder leaves them and read back as stored."""

import json
import os
import subprocess
import time


def write_recording(library_dir, project_id, title="Product walkthrough", seconds=30, size="1280x720"):
    """A screen recording with sound and no edit yet: `screen.mp4`, an empty cursor log, its record."""
    folder = os.path.join(library_dir, f"{project_id}.vantorix")
    os.makedirs(folder, exist_ok=True)
    # A key frame every two seconds, as the recorder writes them.
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", f"testsrc2=size={size}:rate=30",
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", str(seconds),
                    "-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "60",
                    "-c:a", "aac", "-shortest", os.path.join(folder, "screen.mp4")], check=True)
    with open(os.path.join(folder, "cursor.json"), "w", encoding="utf-8") as cursor:
        json.dump({"clicks": [], "samples": []}, cursor)
    width, height = (int(side) for side in size.split("x"))
    now = int(time.time() * 1000)
    record = {
        "schema": "vantorix.desktop.project", "version": 1, "id": project_id, "title": title,
        "createdAt": now, "updatedAt": now, "mode": "screen", "status": "ready",
        "durationMs": seconds * 1000, "width": width, "height": height,
        "files": {"screen": "screen.mp4", "camera": None, "cursor": "cursor.json", "thumbnail": None},
        "editState": None, "zoomEffects": [], "editRevision": 0, "published": None, "publishStatus": None,
        "publishError": None, "publishingRevision": None, "cloud": None, "failure": None, "pausedRanges": [],
    }
    path = os.path.join(folder, "project.json")
    with open(path, "w", encoding="utf-8") as file:
        json.dump(record, file, indent=2)
    return path


def stored_project(path):
    with open(path, encoding="utf-8") as file:
        return json.load(file)


def stored_texts(project):
    """The text items of a stored edit, in either of its stored forms (tracks, or the flat list)."""
    edit = project.get("editState") or {}
    if "tracks" in edit:
        items = [item for track in edit["tracks"] if track.get("type") == "overlay" for item in track.get("items", [])]
        return [item for item in items if item.get("kind") == "text"]
    return list(edit.get("textOverlays", []))


def stored_trim(project):
    edit = project.get("editState") or {}
    video = next((track for track in edit.get("tracks", []) if track.get("id") == "video"), None)
    return (video or {}).get("trim") or edit.get("trim")
