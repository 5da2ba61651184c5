"""The function database, its importer and its self-checks."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CODEGEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "codegen")
sys.path.insert(0, CODEGEN)

from zyr_codegen import database  # noqa: E402
from zyr_codegen.database import DatabaseError  # noqa: E402

DATA = os.path.join(CODEGEN, "data")
REGISTRY = "/usr/share/khronos-api/gl.xml"


def signature(db, name):
    f = db.function(name)
    return f.cpp_signature(), f.forms


class DatabaseContents(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.db = database.load(DATA)

    def test_interface_and_table_order(self):
        db = self.db
        self.assertEqual(len(db.functions), 1826)
        self.assertEqual([f.name for f in db.functions[:3]], ["glAccum", "glAlphaFunc", "glAreTexturesResident"])
        self.assertEqual(db.functions[335].name, "glViewport")
        self.assertEqual(db.functions[336].name, "glDrawRangeElements")
        self.assertEqual(db.functions[1825].name, "glAddSwapHintRectWIN")
        for k, f in enumerate(db.table):
            self.assertEqual((f.table, f.slot, f.entry), (k, 336 + k, "cgm" + f.name[2:]))

    def test_tokens(self):
        ranges = {t.name: (t.first, t.last) for t in self.db.tokens}
        self.assertEqual(ranges["GL_VERSION_1_2"], (0, 3))
        self.assertEqual(ranges["GL_3DFX_tbuffer"], (271, 271))
        self.assertEqual(ranges["GL_EXT_direct_state_access"], (679, 864))
        self.assertEqual(ranges["GL_WIN_swap_hint"], (1489, 1489))
        self.assertEqual(self.db.function("glTexSubImage3DEXT").token, "GL_EXT_subtexture")
        self.assertEqual(self.db.function("glFramebufferTextureEXT").token, "GL_EXT_geometry_shader4")

    def test_signatures_that_depart_from_the_registry(self):
        cases = [
            # name, interface C++ signature, tracer forms
            ("glClearDepthfOES", "void (double)", ["D"]),
            ("glGetShaderSource", "void (int, int, int*, char*)", ["I", "I", "P", "P"]),
            ("glTransformFeedbackVaryings", "void (unsigned int, int, int const*, unsigned int)",
             ["U", "I", "P", "E"]),
            ("glGetTransformFeedbackVarying", "void (unsigned int, unsigned int, int*)", ["U", "U", "P"]),
            ("glColor3hNV", "void (unsigned int, unsigned int, unsigned int)", ["U", "U", "U"]),
            ("glColor3hvNV", "void (unsigned int const*)", ["P"]),
            ("glMultiDrawElements", "void (unsigned int, int*, unsigned int, void const**, int)",
             ["E", "P", "E", "P", "I"]),
            ("glMultiModeDrawElementsIBM",
             "void (unsigned int const*, int const*, unsigned int, void const* const*, int, int)",
             ["P", "P", "E", "P", "I", "I"]),
            ("glLoadTransposeMatrixf", "void (float const[16])", ["P"]),
            ("glProgramNamedParameter4dvNV", "void (unsigned int, int, unsigned char const*, double const* const)",
             ["U", "I", "P", "P"]),
            ("glReplacementCodePointerSUN", "void (unsigned int, int, void const*)", ["E", "I", "P"]),
            ("glTransformFeedbackAttribsNV", "void (unsigned int, int const*, unsigned int)", ["U", "P", "E"]),
            ("glDeleteBufferRegionEXT", "void (unsigned int)", ["E"]),
            ("glNewBufferRegionEXT", "unsigned int (unsigned int)", ["E"]),
            ("glReadVideoPixelsSUN", "void (int, int, int, int, unsigned int, unsigned int, void*)",
             ["I", "I", "I", "I", "E", "E", "P"]),
            ("glGetFragmentMaterialfvEXT", "void (unsigned int, unsigned int, float const*)", ["E", "E", "P"]),
            ("glFragmentMaterialfEXT", "void (unsigned int, unsigned int, float)", ["E", "E", "FP"]),
            ("glGetUniformOffsetEXT", "std::int64_t (unsigned int, int)", ["U", "I"]),
            ("glBufferData", "void (unsigned int, std::int64_t, void const*, unsigned int)",
             ["E", "W", "P", "E"]),
            ("glGetUniformLocation", "int (unsigned int, char const*)", ["U", "T"]),
            ("glColor3ub", "void (unsigned char, unsigned char, unsigned char)", ["C", "C", "C"]),
        ]
        for name, cpp, forms in cases:
            with self.subTest(name):
                self.assertEqual(signature(self.db, name), (cpp, forms))

    def test_driver_types(self):
        f = self.db.function("glGetTransformFeedbackVarying")
        self.assertTrue(f.driver_shape_differs)
        self.assertEqual(len(f.driver_params), 7)
        cases = [
            ("glClearDepthfOES", 0, "GLclampf", "value"),
            ("glColor3hNV", 0, "GLhalfNV", "value"),
            ("glColor3hvNV", 0, "const GLhalfNV *", "pointee"),
            ("glGetShaderSource", 0, "GLuint", "value"),
            ("glMultiDrawArrays", 1, "const GLint *", "adds_const"),
            ("glMultiDrawElements", 3, "const void *const*", "adds_const"),
            ("glGetImageTransformParameterfvHP", 2, "GLfloat *", "drops_const"),
            ("glReplacementCodePointerSUN", 2, "const void **", "pointee"),
            ("glLoadTransposeMatrixf", 0, "const GLfloat *", "same"),
            ("glTexImage2D", 8, "const void *", "same"),
        ]
        for name, index, driver, conversion in cases:
            with self.subTest(name):
                p = self.db.function(name).params[index]
                self.assertEqual((p.driver.gl(), p.conversion), (driver, conversion))


@unittest.skipUnless(os.path.exists(REGISTRY), "the registry (package khronos-api) is not installed")
class Importer(unittest.TestCase):
    def test_database_is_what_the_registry_and_the_deviations_give(self):
        run = subprocess.run([sys.executable, os.path.join(CODEGEN, "import_registry.py"), "--check"],
                             capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)


class SelfChecks(unittest.TestCase):
    """Each self-check fails on the fault it guards against, naming it."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        for name in os.listdir(DATA):
            shutil.copy(os.path.join(DATA, name), self.dir)
        with open(os.path.join(self.dir, "functions.tsv"), encoding="utf-8") as f:
            self.lines = f.read().split("\n")

    def tearDown(self):
        shutil.rmtree(self.dir)

    def row(self, name):
        return next(i for i, l in enumerate(self.lines) if l.split("\t")[2:3] == [name])

    def edit(self, name, column, value):
        i = self.row(name)
        cells = self.lines[i].split("\t")
        header = next(l for l in self.lines if l.startswith("slot\t")).split("\t")
        cells += [""] * (len(header) - len(cells))
        cells[header.index(column)] = value
        self.lines[i] = "\t".join(cells)

    def load_fails(self, *fragments):
        with open(os.path.join(self.dir, "functions.tsv"), "w", encoding="utf-8") as f:
            f.write("\n".join(self.lines))
        with self.assertRaises(DatabaseError) as caught:
            database._load(self.dir, check=True)
        for fragment in fragments:
            self.assertIn(fragment, str(caught.exception))

    def test_unchanged_copy_passes(self):
        database._load(self.dir, check=True)

    def test_faults(self):
        def swap(a, b):
            def do():
                i, j = self.row(a), self.row(b)
                ci, cj = self.lines[i].split("\t"), self.lines[j].split("\t")
                ci[2:], cj[2:] = cj[2:], ci[2:]
                self.lines[i], self.lines[j] = "\t".join(ci), "\t".join(cj)
            return do

        def drop(name):
            return lambda: self.lines.pop(self.row(name))

        def retoken(name, token):
            return lambda: self.edit(name, "token", token)

        cases = [
            ("OpenGL 1.1 order", swap("glIndexMask", "glIndexd"), ["ASCII order"]),
            ("lost function", drop("glSwapAPPLE"), ["1825 functions", "table ranges"]),
            ("name repeated", lambda: self.edit("glSwapAPPLE", "name", "glFinishRenderAPPLE"),
             ["glFinishRenderAPPLE occurs 2 times"]),
            ("not an identifier", lambda: self.edit("glSwapAPPLE", "name", "glSwap-APPLE"),
             ["not a GL function name"]),
            ("token boundary moved", retoken("glCopyTexSubImage3D", "GL_VERSION_1_3"),
             ["GL_VERSION_1_3 entries 3-49"]),
            ("result changed", lambda: (self.edit("glIsList", "result", "GLuint"),
                                        self.edit("glIsList", "cpp", "unsigned int (unsigned int)")),
             ["result types"]),
            ("cpp column stale", lambda: self.edit("glAccum", "cpp", "void (unsigned int, double)"),
             ["glAccum: the cpp column"]),
            ("form not the tracer's", lambda: self.edit("glAccum", "forms", "E,D"),
             ["glAccum: forms ['E', 'D'] are not the tracer's list"]),
            ("byte form lost", lambda: self.edit("glColor3b", "forms", "I,I,I"),
             ["glColor3b: byte-valued entries"]),
            ("unknown type", lambda: self.edit("glAccum", "params", "GLenum op, GLfancy value"),
             ["GL type 'GLfancy'"]),
            ("hand-written checker entry", lambda: self.edit("glFlush", "checker", "hand"),
             ["hand-written checker entries"]),
            ("slot out of order", lambda: self.edit("glAccum", "slot", "7"), ["slot 7 where 0 is due"]),
            ("recorder entry lost", lambda: self.edit("glGenTextures", "recorder", ""),
             ["66 hand-written recorder entries", "slots 0-335: 178 plain and 138 markers"]),
            ("recorder hand entry without data", lambda: self.edit("glFlush", "recorder", "hand"),
             ["glFlush: a hand-written recorder entry without a pointer parameter",
              "slots 0-335: 177 plain"]),
            ("recorder kind unknown", lambda: self.edit("glBitmap", "recorder", "manual"),
             ["glBitmap: recorder 'manual'"]),
        ]
        original = list(self.lines)
        for label, fault, fragments in cases:
            with self.subTest(label):
                self.lines = list(original)
                fault()
                self.load_fails(*fragments)

    def test_the_tracer_list_is_required(self):
        os.remove(os.path.join(self.dir, "tracer_forms.tsv"))
        self.load_fails("tracer_forms.tsv is missing: the tracer's forms are read from it")


if __name__ == "__main__":
    unittest.main()
