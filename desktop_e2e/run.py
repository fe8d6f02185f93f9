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
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from support.desktop_session import CONDITIONS, DesktopSession  # noqa: E402
from support.screenshots import FOLDER as SCREENSHOTS  # noqa: E402


def run_condition(condition, cases):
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
        return subprocess.run([sys.executable, "-W", "ignore::DeprecationWarning", "-m", "unittest", *cases], env=environment, cwd=HERE, check=False).returncode
    finally:
        session.close()


def main(arguments):
    # A run that is stopped still ends the servers of its desktop (the finally blocks run).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    cases = ["discover", "-v", "-s", HERE, "-p", "test_*.py"] if not arguments else ["-v", *arguments]
    results = []
    started = time.monotonic()
    # VANTORIX_DESKTOP_CONDITION=<name> runs one condition alone, while a case is being written.
    chosen = os.environ.get("VANTORIX_DESKTOP_CONDITION")
    for condition in (c for c in CONDITIONS if chosen in (None, c.name)):
        print(f"\n---- desktop with {condition.name} ----", flush=True)
        took = time.monotonic()
        status = run_condition(condition, cases)
        results.append((condition.name, status, time.monotonic() - took))
    print("\n---- desktop end-to-end summary ----")
    for name, status, seconds in results:
        print(f"{'passed' if status == 0 else 'FAILED'}  {name} ({seconds:.0f} s)")
    print(f"all conditions: {time.monotonic() - started:.0f} s; screenshots in {SCREENSHOTS}")
    return 0 if all(status == 0 for _, status, _ in results) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
