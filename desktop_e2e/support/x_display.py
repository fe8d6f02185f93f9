"""What the X server says about itself, read through libX11 so the harness needs no extra binding."""

import ctypes
import ctypes.util

_xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XInternAtom.restype = ctypes.c_ulong
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XGetSelectionOwner.restype = ctypes.c_ulong
_xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]


def selection_has_owner(display, selection):
    """Whether a client owns `selection` (a manager's `_NET_WM_CM_S0`, `WM_S0`) on `display`."""
    connection = _xlib.XOpenDisplay(display.encode())
    if not connection:
        return False
    try:
        atom = _xlib.XInternAtom(connection, selection.encode(), 0)
        return _xlib.XGetSelectionOwner(connection, atom) != 0
    finally:
        _xlib.XCloseDisplay(connection)


_xlib.XDefaultRootWindow.restype = ctypes.c_ulong
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, *[ctypes.c_void_p] * 7]


def top_level_under_pointer(display):
    """The root's child under the pointer (a window manager's frame, or a client itself); None over the root."""
    connection = _xlib.XOpenDisplay(display.encode())
    if not connection:
        return None
    try:
        root, child = ctypes.c_ulong(), ctypes.c_ulong()
        numbers = [ctypes.c_int() for _ in range(4)]
        mask = ctypes.c_uint()
        _xlib.XQueryPointer(connection, _xlib.XDefaultRootWindow(connection), ctypes.byref(root), ctypes.byref(child),
                            *[ctypes.byref(number) for number in numbers], ctypes.byref(mask))
        return child.value or None
    finally:
        _xlib.XCloseDisplay(connection)
