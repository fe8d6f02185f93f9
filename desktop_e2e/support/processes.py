"""Child processes the harness starts, each ended by its own id when the harness is done with it."""

import os
import signal
import subprocess


class Children:
    """The servers one session started, ended in reverse order of their start."""

    def __init__(self):
        self._started = []

    def start(self, argv, env, stdout=subprocess.DEVNULL, pass_fds=()):
        child = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                                 stderr=subprocess.DEVNULL, pass_fds=pass_fds, start_new_session=True)
        self._started.append(child)
        return child

    def stop_all(self):
        for child in reversed(self._started):
            stop(child)
        self._started.clear()


def stop(child, grace_seconds=5.0):
    """Ends one child (and the process group it leads): TERM, then KILL when it does not go in time."""
    if child.poll() is not None:
        return
    _signal_group(child, signal.SIGTERM)
    try:
        child.wait(grace_seconds)
    except subprocess.TimeoutExpired:
        _signal_group(child, signal.SIGKILL)
        child.wait()


def _signal_group(child, number):
    try:
        os.killpg(child.pid, number)
    except ProcessLookupError:
        pass  # it ended between the poll and the signal
