"""The self-checks of the extension and token-name templates reject broken data."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CODEGEN = os.path.join(os.path.dirname(os.path.dirname(HERE)), "codegen")
DATA = os.path.join(CODEGEN, "data")
sys.path.insert(0, CODEGEN)

from zyr_codegen.database import Extension  # noqa: E402
from templates import extensions, token_names  # noqa: E402


class Checks(unittest.TestCase):
    """Base: `template.check` must refuse the data with a message holding `text`."""

    template = None

    def assertRejected(self, data, text):
        with self.assertRaises(extensions.DataError) as ctx:
            self.template.check(data)
        self.assertIn(text, str(ctx.exception))


class ExtensionChecks(Checks):
    template = extensions

    def setUp(self):
        self.exts = extensions.load(DATA)

    def test_the_data_passes(self):
        extensions.check(self.exts)
        self.assertEqual(367, len(self.exts))

    def test_values_must_be_contiguous(self):
        del self.exts[200]
        self.assertRejected(self.exts, "values are not 0 to 366")

    def test_gl_names_must_be_in_folded_order(self):
        # "GL_EXT_blend_subtract" (101) must precede "GL_EXT_Cg_shader" (102).
        a, b = self.exts[101], self.exts[102]
        self.exts[101] = Extension(101, b.enumerator, b.name)
        self.exts[102] = Extension(102, a.enumerator, a.name)
        self.assertRejected(self.exts, "out of folded order: GL_EXT_Cg_shader")

    def test_wgl_names_must_be_in_byte_order(self):
        a, b = self.exts[337], self.exts[338]
        self.exts[337] = Extension(337, b.enumerator, b.name)
        self.exts[338] = Extension(338, a.enumerator, a.name)
        self.assertRejected(self.exts, "out of byte order: WGL_ARB_pixel_format_float")

    def test_enumerator_is_the_upper_case_name(self):
        e = self.exts[41]
        self.exts[41] = Extension(41, "GL_ARB_MULTI_TEXTURE", e.name)
        self.assertRejected(self.exts, "GL_ARB_MULTI_TEXTURE is not GL_ARB_multitexture in upper case")

    def test_names_must_be_distinct(self):
        e = self.exts[42]
        self.exts[43] = Extension(43, e.enumerator, e.name)
        self.assertRejected(self.exts, "occurs twice")

    def test_kind_follows_the_range(self):
        e = self.exts[328]
        self.exts[328] = Extension(328, e.enumerator[1:], e.name[1:])
        self.assertRejected(self.exts, "is not a WGL_ extension name")

    def test_versions_come_first(self):
        self.exts[6] = Extension(6, "OPEN_GL_3_1", "GL_VERSION_3_1")
        self.assertRejected(self.exts, "is not a version token")


class TokenNameChecks(Checks):
    template = token_names

    def setUp(self):
        self.rows = token_names.load(DATA)

    def test_the_data_passes(self):
        token_names.check(self.rows)

    def test_rows_must_ascend(self):
        i = next(i for i, (v, _) in enumerate(self.rows) if v == 0x0DE1)
        self.rows[i], self.rows[i + 1] = self.rows[i + 1], self.rows[i]
        self.assertRejected(self.rows, "0xDF0 GL_FEEDBACK_BUFFER_POINTER is not below 0xDE1")

    def test_a_value_twice_is_rejected(self):
        i = next(i for i, (v, _) in enumerate(self.rows) if v == 0x8D40)
        self.rows[i + 1] = (0x8D40, self.rows[i + 1][1])
        self.assertRejected(self.rows, "0x8D40 GL_FRAMEBUFFER is not below 0x8D40")

    def test_a_name_twice_is_rejected(self):
        self.rows[5] = (self.rows[5][0], "GL_POINTS")
        self.assertRejected(self.rows, "name GL_POINTS occurs 2 times")

    def test_row_count_is_fixed(self):
        del self.rows[100]
        self.assertRejected(self.rows, "2197 rows, expected 2198")

    def test_only_the_known_bits_lie_above_16_bits(self):
        i = next(i for i, (_, n) in enumerate(self.rows) if n == "GL_SCISSOR_BIT")
        self.rows[i] = (0x00090000, "GL_SCISSOR_BIT")
        self.assertRejected(self.rows, "values above 0x904B")

    def test_suffix_counts_are_fixed(self):
        i = next(i for i, (_, n) in enumerate(self.rows) if n == "GL_HALF_APPLE")
        self.rows[i] = (self.rows[i][0], "GL_HALF_FLOAT")
        self.assertRejected(self.rows, "35 names with suffix 'APPLE', expected 36")

    def test_values_are_written_one_way(self):
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(DATA, token_names.DATA)) as f:
                text = f.read().replace("0x0DE1\t", "0x0de1\t")
            with open(os.path.join(tmp, token_names.DATA), "w") as f:
                f.write(text)
            with self.assertRaises(extensions.DataError):
                token_names.load(tmp)


class Generation(unittest.TestCase):
    def test_outputs_are_written_and_left_alone_when_unchanged(self):
        with tempfile.TemporaryDirectory() as out:
            paths = extensions.generate(DATA, out) + token_names.generate(DATA, out)
            self.assertEqual(sorted(extensions.OUTPUTS + token_names.OUTPUTS),
                             sorted(os.path.relpath(p, out) for p in paths))
            stamps = [os.stat(p).st_mtime_ns for p in paths]
            extensions.generate(DATA, out)
            token_names.generate(DATA, out)
            self.assertEqual(stamps, [os.stat(p).st_mtime_ns for p in paths])
            with open(os.path.join(out, extensions.ENUM_HEADER)) as f:
                enum = f.read()
            self.assertIn("    GL_ARB_MULTITEXTURE = 41,\n", enum)
            self.assertIn("    UNKNOWN_EXTENSION = 415\n", enum)
            with open(os.path.join(out, token_names.SOURCE)) as f:
                source = f.read()
            self.assertIn('    "GL_TEXTURE_2D", // 0xDE1\n', source)

    def test_registry_cross_check_passes(self):
        script = os.path.join(CODEGEN, "check_names_registry.py")
        done = subprocess.run([sys.executable, script], capture_output=True, text=True)
        self.assertEqual(0, done.returncode, done.stderr)


if __name__ == "__main__":
    unittest.main()
