"""Waiting on a condition with a deadline: the harness never sleeps a fixed time to let work finish."""

import time

POLL_SECONDS = 0.05


class Timeout(AssertionError):
    """A condition that did not come true in time; the message says what was waited for."""


def wait_for(what, probe, seconds=20.0, poll_seconds=POLL_SECONDS):
    """Calls `probe` until it returns something other than None or False, and returns that.

    `poll_seconds` spaces the calls of a costly probe. The last exception `probe` raised is part of the failure, so a timeout says why it kept failing.
    """
    deadline = time.monotonic() + seconds
    last_error = None
    while True:
        try:
            value = probe()
            if value is not None and value is not False:
                return value
        except Exception as error:  # the probe's failure is reported if the deadline passes
            last_error = error
        if time.monotonic() >= deadline:
            reason = f" (last: {last_error!r})" if last_error is not None else ""
            raise Timeout(f"waited {seconds:g} s for {what}{reason}")
        time.sleep(poll_seconds)


def wait_for_value(what, read, expected, seconds=20.0):
    """Waits until `read()` gives `expected`; a timeout names the last value read."""
    last = []

    def probe():
        last[:] = [read()]
        return last[0] == expected

    try:
        wait_for(what, probe, seconds)
    except Timeout as timeout:
        raise Timeout(f"{timeout}; last read {last[0] if last else None!r}, expected {expected!r}") from None
