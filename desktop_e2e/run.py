"""Runs every desktop case once under each condition of the desktop, and prints one summary.

The harness is Python 3 with unittest because the accessibility tree, through which the cases find
what a person would click, is read with pyatspi, Debian's binding of AT-SPI, which is Python's.

Usage: /usr/bin/python3 desktop_e2e/run.py [test_typing.EditorTyping.test_… …]   (Debian's Python, which has pyatspi)
Each condition gets a desktop of its own (see support/desktop_session.py); the cases run in a
child process that sees only that desktop's display and buses.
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


def start_condition(condition, cases, log):
    """Starts the cases on a desktop of their own; their output goes to `log`."""
    session = DesktopSession(condition)
    try:
        environment = dict(session.environment)
        environment.update({
            "VANTORIX_DESKTOP_CONDITION": condition.name,
            "PYTHONPATH": HERE,
            "PYTHONDONTWRITEBYTECODE": "1",
        })
        if "VANTORIX_EXECUTABLE" in os.environ:
            environment["VANTORIX_EXECUTABLE"] = os.environ["VANTORIX_EXECUTABLE"]
        # pyatspi warns about its own use of deprecated calls; that is not the cases' concern.
        process = subprocess.Popen([sys.executable, "-W", "ignore::DeprecationWarning", "-m", "unittest", *cases],
                                   env=environment, cwd=HERE, stdout=log, stderr=subprocess.STDOUT)
    except BaseException:
        session.close()
        raise
    return session, process


def main(arguments):
    # A run that is stopped still ends the servers of its desktop (the finally blocks run).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    cases = ["discover", "-v", "-s", HERE, "-p", "test_*.py"] if not arguments else ["-v", *arguments]
    results = []
    started = time.monotonic()
    # VANTORIX_DESKTOP_CONDITION=<name> runs one condition alone, while a case is being written.
    chosen = os.environ.get("VANTORIX_DESKTOP_CONDITION")
    # The conditions' desktops share nothing (display, buses, folders), so they run side by side;
    # each one's output is printed whole once it ended.
    running = []
    try:
        for condition in (c for c in CONDITIONS if chosen in (None, c.name)):
            log = tempfile.TemporaryFile(mode="w+")
            running.append((condition, log, time.monotonic(), *start_condition(condition, cases, log)))
        ended = {}
        while len(ended) < len(running):
            for index, (_, _, _, _, process) in enumerate(running):
                if index not in ended and process.poll() is not None:
                    ended[index] = time.monotonic()
            time.sleep(0.2)
        for index, (condition, log, began, session, process) in enumerate(running):
            session.close()
            log.seek(0)
            print(f"\n---- desktop with {condition.name} ----\n{log.read()}", end="", flush=True)
            results.append((condition.name, process.returncode, ended[index] - began))
    finally:
        for _, log, _, session, process in running:
            if process.poll() is None:
                process.terminate()
                process.wait()
            session.close()
            log.close()
    print("\n---- desktop end-to-end summary ----")
    for name, status, seconds in results:
        print(f"{'passed' if status == 0 else 'FAILED'}  {name} ({seconds:.0f} s)")
    print(f"all conditions: {time.monotonic() - started:.0f} s; screenshots in {SCREENSHOTS}")
    return 0 if all(status == 0 for _, status, _ in results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
