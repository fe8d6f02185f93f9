"""The base of every case: the application started on the desktop that the runner prepared."""

import os
import unittest

from .application import Application
from .screenshots import save_screenshot
from .x_input import XInput


class DesktopCase(unittest.TestCase):
    """One application per class, on the display and buses the runner passed in the environment.

    `prepare_home(app)` runs before the application starts, to lay out its library.
    """

    app = None

    @classmethod
    def prepare_home(cls, app):
        pass

    @classmethod
    def setUpClass(cls):
        cls.environment = dict(os.environ)
        cls.condition = os.environ.get("VANTORIX_DESKTOP_CONDITION", "desktop")
        cls.input = XInput(cls.environment)
        cls.app = Application(cls.environment, prepare_home=cls.prepare_home)

    @classmethod
    def tearDownClass(cls):
        if cls.app is not None:
            cls.app.stop()

    def tearDown(self):
        # The screen as the case left it, passed or failed, for a person to look at.
        save_screenshot(self.environment, self.condition, self.id().split(".")[-1])
