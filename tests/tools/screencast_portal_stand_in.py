#!/usr/bin/python3
"""A stand-in for the desktop portal's ScreenCast interface on a test's private session bus, for
the portal that sends the cursor as metadata (as GNOME's and KDE's do, and the wlroots one does
not): it shares one PipeWire node, started beforehand, as the monitor the person chose, offers the
hidden, embedded and metadata cursor modes, hands out a restore token, and counts its Start calls
in COUNT_FILE (one line a call).

    screencast_portal_stand_in.py NODE_ID WIDTH HEIGHT COUNT_FILE

Each request answers through its Request object's Response signal, as the portal does.
"""
import os
import socket
import sys
import uuid

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.ScreenCast">
    <method name="CreateSession">
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="SelectSources">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="Start">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <method name="OpenPipeWireRemote">
      <arg type="o" name="session_handle" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="h" name="fd" direction="out"/>
    </method>
    <property name="AvailableSourceTypes" type="u" access="read"/>
    <property name="AvailableCursorModes" type="u" access="read"/>
    <property name="version" type="u" access="read"/>
  </interface>
  <interface name="org.freedesktop.portal.Session">
    <method name="Close"/>
  </interface>
</node>
"""
PORTAL_PATH = "/org/freedesktop/portal/desktop"
NODE = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
SCREEN_CAST = NODE.lookup_interface("org.freedesktop.portal.ScreenCast")
SESSION = NODE.lookup_interface("org.freedesktop.portal.Session")


class StandIn:
    def __init__(self, node_id, width, height, count_file):
        self.node_id = node_id
        self.width = width
        self.height = height
        self.count_file = count_file
        self.sessions = {}

    def request_path(self, sender, options):
        token = options.get("handle_token", "t")
        return f"{PORTAL_PATH}/request/{sender[1:].replace('.', '_')}/{token}"

    def respond(self, connection, path, results):
        def emit():
            connection.emit_signal(None, path, "org.freedesktop.portal.Request", "Response",
                                   GLib.Variant("(ua{sv})", (0, results)))
            return False
        GLib.idle_add(emit)

    def on_call(self, connection, sender, path, interface, method, parameters, invocation):
        if interface == "org.freedesktop.portal.Session":
            self.sessions.pop(path, None)
            invocation.return_value(None)
            return
        arguments = parameters.unpack()
        if method == "CreateSession":
            options = arguments[0]
            session = f"{PORTAL_PATH}/session/{sender[1:].replace('.', '_')}/{options.get('session_handle_token', 's')}"
            self.sessions[session] = connection.register_object(session, SESSION, self.on_call, None, None)
            request = self.request_path(sender, options)
            invocation.return_value(GLib.Variant("(o)", (request,)))
            self.respond(connection, request, {"session_handle": GLib.Variant("s", session)})
        elif method == "SelectSources":
            request = self.request_path(sender, arguments[1])
            invocation.return_value(GLib.Variant("(o)", (request,)))
            self.respond(connection, request, {})
        elif method == "Start":
            with open(self.count_file, "a") as count:
                count.write("start\n")
            request = self.request_path(sender, arguments[2])
            invocation.return_value(GLib.Variant("(o)", (request,)))
            stream = (self.node_id, {
                "position": GLib.Variant("(ii)", (0, 0)),
                "size": GLib.Variant("(ii)", (self.width, self.height)),
                "source_type": GLib.Variant("u", 1),
            })
            self.respond(connection, request, {
                "streams": GLib.Variant("a(ua{sv})", [stream]),
                "persist_mode": GLib.Variant("u", 2),
                "restore_token": GLib.Variant("s", str(uuid.uuid4())),
            })
        elif method == "OpenPipeWireRemote":
            remote = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            remote.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"], "pipewire-0"))
            descriptors = Gio.UnixFDList.new()
            descriptors.append(remote.fileno())
            remote.close()
            invocation.return_value_with_unix_fd_list(GLib.Variant("(h)", (0,)), descriptors)

    def on_property(self, connection, sender, path, interface, name):
        return GLib.Variant("u", {"AvailableSourceTypes": 1, "AvailableCursorModes": 7, "version": 4}[name])


def main():
    if len(sys.argv) != 5:
        sys.stderr.write("usage: screencast_portal_stand_in.py NODE_ID WIDTH HEIGHT COUNT_FILE\n")
        return 2
    stand_in = StandIn(int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4])
    loop = GLib.MainLoop()

    def on_bus(connection, name):
        connection.register_object(PORTAL_PATH, SCREEN_CAST, stand_in.on_call, stand_in.on_property, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE, on_bus,
                     None, lambda *_: loop.quit())
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, 15, loop.quit)
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main())
