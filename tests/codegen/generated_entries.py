"""A test case over the member definitions that templates write into a
scratch directory, for the template tests that read them back."""

import os
import re
import shutil
import sys
import tempfile
import unittest

CODEGEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "codegen")
sys.path.insert(0, CODEGEN)

from zyr_codegen import database  # noqa: E402


class GeneratedEntries(unittest.TestCase):
    CLASS = None     # the class whose members `definition` finds
    TEMPLATES = ()   # the template modules to run
    SOURCES = ()     # their outputs that hold the definitions

    @classmethod
    def setUpClass(cls):
        cls.db = database.load()
        cls.out = tempfile.mkdtemp()
        for template in cls.TEMPLATES:
            template.generate(database.DATA_DIR, cls.out)
        cls.entries = "".join(cls.read(p) for p in cls.SOURCES)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    @classmethod
    def read(cls, relative):
        with open(os.path.join(cls.out, relative), encoding="ascii") as f:
            return f.read()

    def definition(self, entry):
        match = re.search(r"^[^\n]* %s::%s\(.*?\n}\n" % (self.CLASS, entry), self.entries, re.M | re.S)
        self.assertIsNotNone(match, entry)
        return match.group(0)
