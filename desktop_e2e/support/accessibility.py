"""Controls found as a screen reader finds them: through the AT-SPI tree the web views export.

WebKitGTK answers the Collection interface of each window's document, so one call per window gives
every control with its role, name and extents on the screen.
"""

from dataclasses import dataclass

import pyatspi

from .deadline import wait_for

# Reading a whole document costs the web view a walk of its tree: ask a few times a second.
TREE_POLL_SECONDS = 0.25


@dataclass(frozen=True)
class Control:
    role: str
    name: str
    x: int
    y: int
    width: int
    height: int
    focused: bool
    accessible: object
    window_title: str = ""  # of the top-level window that holds it

    @property
    def centre(self):
        return (self.x + self.width / 2, self.y + self.height / 2)

    def text(self):
        """What an editable control holds now, as a screen reader reads it."""
        text = self.accessible.queryText()
        return text.getText(0, text.characterCount)

    def is_focused(self):
        return self.accessible.getState().contains(pyatspi.STATE_FOCUSED)

def documents():
    """The web documents of every application on the accessibility bus."""
    found = []
    for application in pyatspi.Registry.getDesktop(0):
        if application is None:
            continue
        found.extend(_documents_under(application, depth=0))
    return found


def _documents_under(accessible, depth):
    if accessible is None or depth > 8:
        return []
    try:
        if accessible.getRole() == pyatspi.ROLE_DOCUMENT_WEB:
            return [accessible]
        children = [accessible.getChildAtIndex(index) for index in range(accessible.childCount)]
    except Exception:  # an object that went away while walking; it holds no document any more
        return []
    found = []
    for child in children:
        found.extend(_documents_under(child, depth + 1))
    return found


def _window_title(document):
    """The name of the frame that holds a document: its window's title."""
    accessible = document
    for _ in range(8):
        accessible = accessible.parent
        if accessible is None:
            return ""
        if accessible.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
            return accessible.name or ""
    return ""


def controls(document):
    """Every object of a document that shows on the screen, in one Collection call."""
    title = _window_title(document)
    collection = document.queryCollection()
    rule = collection.createMatchRule(pyatspi.StateSet(), collection.MATCH_ALL, "", collection.MATCH_ALL, [],
                                      collection.MATCH_ALL, "", collection.MATCH_ALL, False)
    matches = collection.getMatches(rule, collection.SORT_ORDER_CANONICAL, 0, True)
    found = []
    for accessible in matches:
        try:
            states = accessible.getState()
            if not states.contains(pyatspi.STATE_SHOWING):
                continue
            box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            found.append(Control(accessible.getRoleName(), accessible.name or "", box.x, box.y, box.width, box.height,
                                 states.contains(pyatspi.STATE_FOCUSED), accessible, title))
        except Exception:  # an object removed between the match and the read is no control
            continue
    return found


def all_controls():
    found = []
    for document in documents():
        found.extend(controls(document))
    return found


def find_control(what, role, name=None, name_starts=None, seconds=20.0):
    """Waits for the one showing control of `role` whose name is `name` (or starts with `name_starts`)."""

    def matches(control):
        if control.role != role or control.width <= 0 or control.height <= 0:
            return False
        if name is not None:
            return control.name == name
        return name_starts is None or control.name.startswith(name_starts)

    return wait_for(what, lambda: next((control for control in all_controls() if matches(control)), None), seconds,
                    TREE_POLL_SECONDS)


def find_control_after(what, landmark_role, landmark_name, role, seconds=20.0):
    """Waits for the first showing control of `role` that follows the control `landmark_name` in
    the page's order: a field found by the section it sits in, as a person finds it."""

    def probe():
        found = all_controls()
        start = next((index for index, control in enumerate(found)
                      if control.role == landmark_role and control.name == landmark_name), None)
        if start is None:
            return None
        return next((control for control in found[start + 1:] if control.role == role and control.width > 0), None)

    return wait_for(what, probe, seconds, TREE_POLL_SECONDS)
