"""What the templates write: counts and order over the whole database, and a
few exact lines."""

import importlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

CODEGEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "codegen")
sys.path.insert(0, CODEGEN)

import templates  # noqa: E402
from zyr_codegen import database  # noqa: E402

GENERATE = os.path.join(CODEGEN, "generate.py")


def generate(out, *names):
    run = subprocess.run([sys.executable, GENERATE, "--out", out] + list(names),
                         capture_output=True, text=True)
    if run.returncode:
        raise AssertionError(run.stderr)


class Generated(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.db = database.load()
        cls.out = tempfile.mkdtemp()
        generate(cls.out, *templates.TEMPLATES)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    def read(self, relative):
        with open(os.path.join(self.out, relative), encoding="ascii") as f:
            return f.read()

    def test_every_template_writes_exactly_its_outputs(self):
        written = set()
        for root, _, files in os.walk(self.out):
            written |= {os.path.relpath(os.path.join(root, f), self.out) for f in files}
        listed = set()
        for name in templates.TEMPLATES:
            listed |= set(importlib.import_module("templates." + name).OUTPUTS)
        self.assertEqual(written, listed)

    def test_unchanged_output_is_not_rewritten(self):
        path = os.path.join(self.out, "zyr_ogl/extensionator/FunctionTable.h")
        os.utime(path, (1, 1))
        generate(self.out, "function_table")
        self.assertEqual(os.stat(path).st_mtime, 1)

    def test_interceptor_entries(self):
        text = self.read("zyr_ogl/extensionator/OpenGLInterceptorEntries.inc")
        names = re.findall(r"^    virtual .*? (cgm\w+)\(.*\) = 0;$", text, re.M)
        self.assertEqual(names, [f.entry for f in self.db.functions])
        for line in [
            "    virtual void cgmAccum(char const* file, unsigned int line, unsigned int op, float value) = 0;",
            "    virtual unsigned char const* cgmGetString(char const* file, unsigned int line, unsigned int name) = 0;",
            "    virtual void cgmGetTransformFeedbackVarying(char const* file, unsigned int line,"
            " unsigned int program, unsigned int index, int* location) = 0;",
            "    virtual void cgmClearDepthfOES(char const* file, unsigned int line, double depth) = 0;",
            "    virtual void cgmMultiModeDrawElementsIBM(char const* file, unsigned int line, unsigned int const* mode,"
            " int const* count, unsigned int type, void const* const* indices, int primcount, int modestride) = 0;",
            "    virtual std::int64_t cgmGetUniformOffsetEXT(char const* file, unsigned int line,"
            " unsigned int program, int location) = 0;",
            "    virtual void cgmAddSwapHintRectWIN(char const* file, unsigned int line,"
            " int x, int y, int width, int height) = 0;",
            "    // GL_EXT_direct_state_access (slots 1015-1200, table entries 679-864)",
        ]:
            self.assertIn(line + "\n", text)

    def test_function_table(self):
        text = self.read("zyr_ogl/extensionator/FunctionTable.h")
        names = re.findall(r"^    \S.* \(APIENTRYP (gl\w+)\)\(.*\);$", text, re.M)
        self.assertEqual(names, [f.name for f in self.db.table])
        for line in [
            "    void (APIENTRYP glDrawRangeElements)(GLenum mode, GLuint start, GLuint end, GLsizei count,"
            " GLenum type, const void *indices);",
            "    void (APIENTRYP glClearDepthfOES)(GLclampf depth);",
            "    void (APIENTRYP glColor3hvNV)(const GLhalfNV *v);",
            "    void (APIENTRYP glGetTransformFeedbackVarying)(GLuint program, GLuint index, GLsizei bufSize,"
            " GLsizei *length, GLsizei *size, GLenum *type, GLchar *name);",
            "    GLuint (APIENTRYP glNewBufferRegionEXT)(GLenum type);",
            "    void (APIENTRYP glFlushRenderAPPLE)(void);",
        ]:
            self.assertIn(line + "\n", text)

    def test_function_table_check_covers_every_function_of_the_system_headers(self):
        text = self.read("zyr_ogl/extensionator/FunctionTableCheck.cpp")
        checked = re.findall(r"decltype\(FunctionTable::(gl\w+)\), decltype\(&::\1\)", text)
        self.assertEqual(checked, [f.name for f in self.db.table if f.in_registry])
        self.assertEqual(len(checked), 1490 - 36)

    def test_loaders(self):
        decls = self.read("zyr_ogl/extensionator/ExtensionManagerLoaders.inc")
        gl_tokens = [e.name for e in self.db.extensions if e.value < 328]
        self.assertEqual(re.findall(r"^    bool init_(\w+)\(\);$", decls, re.M), gl_tokens)
        parts = "".join(self.read("zyr_ogl/extensionator/ExtensionManagerLoaders%d.cpp" % i) for i in range(4))
        self.assertEqual(re.findall(r"^        &ExtensionManager::init_(\w+),$", parts, re.M), gl_tokens)
        self.assertEqual(re.findall(r"^bool ExtensionManager::init_(\w+)\(\)$", parts, re.M), gl_tokens)
        loads = re.findall(r'^    found &= load\(table\.(gl\w+), "(gl\w+)"\);$', parts, re.M)
        self.assertEqual(loads, [(f.name, f.name) for f in self.db.table])
        for text in [
            "bool ExtensionManager::init_GL_3DFX_multisample()\n{\n    return true;\n}\n",
            "bool ExtensionManager::init_GL_3DFX_tbuffer()\n{\n    FunctionTable& table = *tableExt_;\n"
            "    bool found = true;\n    found &= load(table.glTbufferMask3DFX, \"glTbufferMask3DFX\");\n"
            "    return found;\n}\n",
            "    if (value >= 328)\n        return false;\n",
        ]:
            self.assertIn(text, parts)


    def test_replay_harness(self):
        from templates import token_names
        tokens = self.read("zyr_replay/ReplayTokens.h")
        pairs = re.findall(r"^#undef (GL_\w+)\n#define (GL_\w+) (0x[0-9A-F]+)$", tokens, re.M)
        self.assertEqual([undefined for undefined, _, _ in pairs], [defined for _, defined, _ in pairs])
        self.assertEqual([(int(v, 16), n) for _, n, v in pairs], token_names.load(os.path.join(CODEGEN, "data")))
        self.assertEqual(len(re.findall(r"^#define ", tokens, re.M)), len(pairs))
        for line in [
            "#define GL_POINTS 0x0000",
            "#define GL_TEXTURE_2D 0x0DE1",
            # The table's values, not the system header's 0x876C and 0xFFFFFFFF.
            "#define GL_VERTEX_STREAM0_ATI 0x876D",
            "#define GL_ALL_ATTRIB_BITS 0x000FFFFF",
            "#define GL_CLIENT_ALL_ATTRIB_BITS 0xFFFFFFFF",
            # A name the system headers lack.
            "#define GL_TEXTURE_POINT_MODE_ATIX 0x60B0",
        ]:
            self.assertTrue(line + "\n" in tokens, line)

        # Every function beyond OpenGL 1.1, declared and defined in table order
        # with the driver's types, each asking for its own name.
        decls = self.read("zyr_replay/ReplayFunctions.h")
        declared = re.findall(r"^\S.*? (gl\w+)\((.*)\);$", decls, re.M)
        self.assertEqual([name for name, _ in declared], [f.name for f in self.db.table])
        self.assertEqual([0 if params == "void" else params.count(",") + 1 for _, params in declared],
                         [len(f.driver_params) for f in self.db.table])
        parts = "".join(self.read("zyr_replay/ReplayFunctions%d.cpp" % i) for i in range(2))
        defined = re.findall(r"^\S.*? (gl\w+)\(.*\)\n\{\n    return reinterpret_cast<.*>"
                             r"\(entryPoint\(\"(gl\w+)\"\)\)\((.*)\);\n\}$", parts, re.M)
        self.assertEqual([(name, asked) for name, asked, _ in defined], [(f.name, f.name) for f in self.db.table])
        self.assertEqual([args for _, _, args in defined],
                         [", ".join("a%d" % i for i in range(len(f.driver_params))) for f in self.db.table])
        for line in [
            "void glShaderSource(GLuint a0, GLsizei a1, const GLchar *const*a2, const GLint *a3);",
            "void glClearDepthfOES(GLclampf a0);",
            "void glVertexAttrib1hNV(GLuint a0, GLhalfNV a1);",
            "GLuint glNewBufferRegionEXT(GLenum a0);",
            "void glFlushRenderAPPLE(void);",
            "// GL_VERSION_2_0 (slots 450-542, table entries 114-206)",
        ]:
            self.assertIn(line + "\n", decls)
        self.assertIn("GLuint glCreateShader(GLenum a0)\n{\n    return reinterpret_cast<GLuint (APIENTRYP)(GLenum)>"
                      "(entryPoint(\"glCreateShader\"))(a0);\n}\n", parts)

if __name__ == "__main__":
    unittest.main()
