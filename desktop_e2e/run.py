"""Runs every desktop case once under each condition of the desktop, and prints one summary.

The harness is Python 3 with unittest because the accessibility tree, through which the cases find
what a person would click, is read with pyatspi, Debian's binding of AT-SPI, which is Python's.

Usage: /usr/bin/python3 desktop_e2e/run.py [test_typing.EditorTyping.test_… …]   (Debian's Python, which has pyatspi)
Each condition gets a desktop of its own (see support/desktop_session.py); the cases run in a
child process that sees only that desktop's display and buses, and the conditions run side by side.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from support.desktop_session import CONDITIONS, DesktopSession  # noqa: E402
from support.screenshots import FOLDER as SCREENSHOTS  # noqa: E402


class RunningCondition:
    """The cases of one condition, running on a desktop of their own; their output goes to a file
    until they end, so that the conditions running side by side do not mix their lines."""

    def __init__(self, condition, cases):
        self.condition = condition
        self.began = time.monotonic()
        self.took = None
        self._process = None
        self._log = tempfile.TemporaryFile(mode="w+")
        try:
            self._session = DesktopSession(condition)
        except BaseException:
            self._log.close()
            raise
        try:
            environment = dict(self._session.environment)
            environment.update({
                "VANTORIX_DESKTOP_CONDITION": condition.name,
                "PYTHONPATH": HERE,
                "PYTHONDONTWRITEBYTECODE": "1",
            })
            if "VANTORIX_EXECUTABLE" in os.environ:
                environment["VANTORIX_EXECUTABLE"] = os.environ["VANTORIX_EXECUTABLE"]
            # pyatspi warns about its own use of deprecated calls; that is not the cases' concern.
            self._process = subprocess.Popen(
                [sys.executable, "-W", "ignore::DeprecationWarning", "-m", "unittest", *cases],
                env=environment, cwd=HERE, stdout=self._log, stderr=subprocess.STDOUT)
        except BaseException:
            self.close()
            raise

    @property
    def status(self):
        return self._process.returncode

    def has_ended(self):
        if self.took is None and self._process.poll() is not None:
            self.took = time.monotonic() - self.began
        return self.took is not None

    def output(self):
        self._log.seek(0)
        return self._log.read()

    def close(self):
        """Ends the cases if they still run, then every server of their desktop."""
        if self._process is not None and self._process.poll() is None:
            self._process.terminate()
            self._process.wait()
        self._session.close()
        self._log.close()


def main(arguments):
    # A run that is stopped still ends the servers of its desktops (the finally blocks run).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    cases = ["discover", "-v", "-s", HERE, "-p", "test_*.py"] if not arguments else ["-v", *arguments]
    started = time.monotonic()
    # VANTORIX_DESKTOP_CONDITION=<name> runs one condition alone, while a case is being written.
    chosen = os.environ.get("VANTORIX_DESKTOP_CONDITION")
    # The conditions' desktops share nothing (display, buses, folders), so they run side by side;
    # each one's output is printed whole as soon as it ended.
    running = []
    ended = []
    try:
        for condition in (c for c in CONDITIONS if chosen in (None, c.name)):
            running.append(RunningCondition(condition, cases))
        while len(ended) < len(running):
            for run in running:
                if run not in ended and run.has_ended():
                    ended.append(run)
                    print(f"\n---- desktop with {run.condition.name} ----\n{run.output()}", end="", flush=True)
            time.sleep(0.2)
    finally:
        for run in running:
            run.close()
    print("\n---- desktop end-to-end summary ----")
    for run in running:
        print(f"{'passed' if run.status == 0 else 'FAILED'}  {run.condition.name} ({run.took:.0f} s)")
    print(f"all conditions: {time.monotonic() - started:.0f} s; screenshots in {SCREENSHOTS}")
    return 0 if all(run.status == 0 for run in running) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
