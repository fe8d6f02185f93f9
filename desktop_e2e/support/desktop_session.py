"""A private desktop for one run of the cases: an X server, a session bus, the accessibility bus,
and, as the condition asks, a window manager with a compositing manager and a sound server."""

import os
import shutil
import socket as socket_module
import subprocess
import tempfile
from dataclasses import dataclass

from .deadline import wait_for
from .processes import Children
from .x_display import selection_has_owner

SCREEN_SIZE = "1440x900"
# Where a case finds the screen as its monitor shows it: the X server's framebuffer as an X window
# dump, which the server updates in place.
FRAMEBUFFER_VARIABLE = "VANTORIX_DESKTOP_FRAMEBUFFER"

# The desktop's plain background colour, as a person's desktop has one: on a black one a black box
# where a window was left out of a picture would not show.
DESKTOP_COLOUR = "#3b4a5a"

# Keycodes that the X server's default map leaves empty, each given one accented letter.
ACCENTED_KEYS = ((93, "eacute"), (97, "egrave"), (103, "agrave"), (120, "ecircumflex"), (132, "ccedilla"),
                 (149, "udiaeresis"), (154, "odiaeresis"), (168, "adiaeresis"))


@dataclass(frozen=True)
class Condition:
    """What the desktop offers the application in one run of the cases."""

    name: str
    window_manager: bool
    sound_server: bool


CONDITIONS = (
    Condition("window manager", window_manager=True, sound_server=True),
    Condition("no window manager", window_manager=False, sound_server=True),
    Condition("no sound server", window_manager=True, sound_server=False),
)


class DesktopSession:
    """Starts the servers of a condition; `environment` is what a desktop program started in it sees.

    `close` ends every server it started, whatever happened in between. `screen_size` ("WxH") is
    the X server's one screen.
    """

    def __init__(self, condition, screen_size=SCREEN_SIZE):
        self.condition = condition
        self._screen_size = screen_size
        self._children = Children()
        self._folder = tempfile.mkdtemp(prefix="vantorix-desktop-")
        runtime = os.path.join(self._folder, "runtime")
        os.mkdir(runtime, 0o700)
        # Only what a program needs from the harness's own environment: no accessibility or
        # toolkit variables leak in, so the web views export their tree as on a person's desktop.
        self.environment = {
            "PATH": os.environ["PATH"],
            "HOME": self._folder,
            "XDG_RUNTIME_DIR": runtime,
            "LANG": "C.UTF-8",
        }
        try:
            self._start()
        except BaseException:
            self.close()
            raise

    def _start(self):
        self.environment["DISPLAY"] = self._start_x_server()
        subprocess.run(["xsetroot", "-solid", DESKTOP_COLOUR], env=self.environment, check=True, capture_output=True)
        self._add_accented_keys()
        self.environment["DBUS_SESSION_BUS_ADDRESS"] = self._start_session_bus()
        self._start_accessibility_bus()
        if self.condition.window_manager:
            self._children.start(["openbox", "--sm-disable"], self.environment)
            wait_for("openbox to manage the screen", lambda: selection_has_owner(self.environment["DISPLAY"], "WM_S0"))
            self._children.start(["xcompmgr"], self.environment)
            wait_for("xcompmgr to composite the screen",
                     lambda: selection_has_owner(self.environment["DISPLAY"], "_NET_WM_CM_S0"))
        if self.condition.sound_server:
            self.environment["PULSE_SERVER"] = self._start_sound_server()
        else:
            # Nothing listens there: the application meets a machine without a sound server.
            self.environment["PULSE_SERVER"] = "unix:" + os.path.join(self._folder, "no-sound-server")

    def _start_x_server(self):
        # The framebuffer is read from its file rather than with GetImage: GetImage answers a
        # window with an alpha channel as if nothing lay beneath it (its clear pixels black) even
        # where the compositing manager drew it blended on the screen.
        self.environment[FRAMEBUFFER_VARIABLE] = os.path.join(self._folder, "Xvfb_screen0")
        reader, writer = os.pipe()
        try:
            self._children.start(["Xvfb", "-displayfd", str(writer), "-screen", "0", f"{self._screen_size}x24",
                                  "-nolisten", "tcp", "-noreset", "+extension", "Composite", "-fbdir", self._folder],
                                 self.environment, pass_fds=(writer,))
            os.close(writer)
            writer = None
            with os.fdopen(reader) as announced:
                reader = None
                number = announced.readline().strip()
        finally:
            for end in (reader, writer):
                if end is not None:
                    os.close(end)
        if not number:
            raise RuntimeError("Xvfb ended before it named its display")
        return ":" + number

    def _add_accented_keys(self):
        # A keyboard whose layout has the accented letters the cases type, as a French or German
        # person's has. Without them xdotool borrows a spare key per letter and changes the map
        # just before pressing it, and a client that reads the key before the new map loses it.
        mapping = [f"keycode {code} = {keysym} {keysym.capitalize()}" for code, keysym in ACCENTED_KEYS]
        subprocess.run(["xmodmap", *[part for line in mapping for part in ("-e", line)]], env=self.environment,
                       check=True, capture_output=True)

    def _start_session_bus(self):
        socket = os.path.join(self.environment["XDG_RUNTIME_DIR"], "bus")
        bus = self._children.start(["dbus-daemon", "--session", "--nofork", "--print-address=1",
                                    f"--address=unix:path={socket}"], self.environment, stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon ended before it printed its address")
        return address

    def _start_accessibility_bus(self):
        self._children.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], self.environment)
        wait_for("the accessibility bus on the session bus", lambda: self._bus_has("org.a11y.Bus"))

    def _bus_has(self, name):
        answer = subprocess.run(["dbus-send", "--session", "--dest=org.freedesktop.DBus", "--print-reply",
                                 "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                                env=self.environment, capture_output=True, text=True, check=False)
        return "boolean true" in answer.stdout

    def _start_sound_server(self):
        socket = os.path.join(self._folder, "pulse-native")
        self._children.start(["pulseaudio", "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
                              "--disable-shm=yes", "--log-level=error", "-F", "/dev/null",
                              f"--load=module-native-protocol-unix socket={socket} auth-anonymous=1",
                              "--load=module-null-sink sink_name=speakers",
                              "--load=module-sine-source source_name=tone frequency=440"], self.environment)
        wait_for("pulseaudio to answer on its socket", lambda: _accepts(socket))
        return "unix:" + socket

    def close(self):
        self._children.stop_all()
        shutil.rmtree(self._folder, ignore_errors=True)


def _accepts(path):
    """Whether a server answers on the Unix socket at `path`: it gives no other sign of being ready."""
    with socket_module.socket(socket_module.AF_UNIX, socket_module.SOCK_STREAM) as client:
        try:
            client.connect(path)
        except OSError:
            return False
    return True
