"""The real desktop application on a session's display: its host log, its windows and its core."""

import json
import os
import shutil
import socket
import subprocess
import tempfile
import urllib.error
import urllib.parse
import urllib.request

from .deadline import wait_for
from .processes import stop

REPOSITORY = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def executable_path():
    """VANTORIX_EXECUTABLE, else the release build of this checkout."""
    return os.environ.get("VANTORIX_EXECUTABLE", os.path.join(REPOSITORY, "build", "release", "vantorix"))


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class CoreError(AssertionError):
    """A command the core refused; the message is the core's failure text."""


class Application:
    """`vantorix --host-log FILE` with a home and XDG folders of its own, on the session's display.

    `stop` ends it the way a logout does (SIGTERM) and removes its folders.
    """

    def __init__(self, session_environment, prepare_home=None):
        self._folder = tempfile.mkdtemp(prefix="vantorix-desktop-app-")
        folders = {name: os.path.join(self._folder, name) for name in ("home", "config", "data", "cache", "state")}
        for folder in folders.values():
            os.mkdir(folder, 0o700)
        self.home = folders["home"]
        self.library_dir = os.path.join(self.home, "Vantorix")
        self.data_dir = os.path.join(folders["data"], "com.vantorix.desktop")
        if prepare_home is not None:
            prepare_home(self)
        self._host_log = os.path.join(self._folder, "host.log")
        self._output_path = os.path.join(self._folder, "output.log")
        environment = dict(session_environment)
        environment.update({
            "HOME": folders["home"],
            "XDG_CONFIG_HOME": folders["config"],
            "XDG_DATA_HOME": folders["data"],
            "XDG_CACHE_HOME": folders["cache"],
            "XDG_STATE_HOME": folders["state"],
            "VANTORIX_UI_PORT": str(free_port()),
        })
        with open(self._output_path, "wb") as output:
            self._process = subprocess.Popen([executable_path(), "--host-log", self._host_log], env=environment,
                                             stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                                             start_new_session=True)
        try:
            self.port = self.host_line("the server to be ready", lambda line: line["op"] == "ready")["port"]
            main = self.host_line("the main window to be created",
                                  lambda line: line["op"] == "create" and line.get("label") == "main")
            self.main_token = window_token(main["url"])
            self.host_line("the setup hook to finish", lambda line: line["op"] == "setup-done", seconds=30)
        except BaseException:
            self.stop()
            raise

    def host_lines(self):
        """The host log's complete lines; the last one may still be being written."""
        if self._process.poll() is not None:
            raise AssertionError(f"vantorix ended ({self._process.returncode}):\n{self.output()}")
        try:
            with open(self._host_log, encoding="utf-8") as log:
                text = log.read()
        except FileNotFoundError:
            return []
        return [json.loads(line) for line in text.split("\n")[:-1]]

    def host_line(self, what, matches, seconds=20.0):
        return wait_for(what, lambda: next((line for line in self.host_lines() if matches(line)), None), seconds)

    def output(self):
        with open(self._output_path, encoding="utf-8", errors="replace") as output:
            return output.read()[-4000:]

    def invoke(self, command, arguments=None, token=None):
        """A command call as the window whose token is given (the main window's by default)."""
        request = urllib.request.Request(
            f"http://127.0.0.1:{self.port}/ipc/{command}",
            data=json.dumps(arguments or {}).encode(),
            headers={"Content-Type": "application/json", "X-Vantorix-Token": token or self.main_token},
            method="POST",
        )
        try:
            with urllib.request.urlopen(request, timeout=30) as answer:
                return json.loads(answer.read() or b"null")
        except urllib.error.HTTPError as refusal:
            raise CoreError(f"{command}: {refusal.code} {refusal.read().decode(errors='replace')}") from None

    def stop(self):
        stop(self._process, grace_seconds=10.0)
        shutil.rmtree(self._folder, ignore_errors=True)


def window_token(url):
    """The token a window's address carries, in its query or in its fragment's query."""
    parts = urllib.parse.urlsplit(url)
    for query in (parts.query, urllib.parse.urlsplit(parts.fragment).query):
        token = urllib.parse.parse_qs(query).get("token")
        if token:
            return token[0]
    raise AssertionError(f"no window token in {url}")
