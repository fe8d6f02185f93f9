"""Prints every showing control of the web views on the session's bus: `python3 -m support.dump_controls`.

For writing a case: the roles and names to find a control by, as the accessibility tree gives them.
"""

from .accessibility import all_controls

if __name__ == "__main__":
    for control in all_controls():
        print(f"{control.role:20} {control.name[:60]!r:64} {control.x},{control.y} {control.width}x{control.height}"
              f"{' focused' if control.focused else ''}")
