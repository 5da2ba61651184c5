"""What the recorder's template writes: one definition per generated entry in
slot order (none for the hand-written ones), the kind each entry takes from
its forms, and a few exact entries. What every entry writes is tested over
all of them in C++."""

import collections
import re
import unittest

from generated_entries import GeneratedEntries
from templates import recorder


class Recorder(GeneratedEntries):
    CLASS = "OpenGLRekorder"
    TEMPLATES = (recorder,)
    SOURCES = recorder.SOURCES

    def test_every_entry_is_declared_and_the_generated_ones_defined_once_in_slot_order(self):
        self.assertEqual([f.entry for f in self.db.functions],
                         re.findall(r" (cgm\w+)\(", self.read(recorder.DECLARATIONS)))
        generated = [f.entry for f in self.db.functions if f.recorder_kind != "hand"]
        self.assertEqual(generated, re.findall(r"^\S.* OpenGLRekorder::(cgm\w+)\(", self.entries, re.M))

    # The kind follows from the forms alone: a pointer or a name text makes
    # the marker, and the marker names its own function and no argument.
    def test_each_generated_entry_takes_the_kind_its_forms_give(self):
        kinds = collections.Counter()
        for f in self.db.functions:
            if f.recorder_kind == "hand":
                self.assertTrue(any(p.is_pointer for p in f.params), f.name)
                continue
            body = self.definition(f.entry)
            pointer = any(form in ("P", "T") for form in f.forms)
            kinds[f.recorder_kind] += 1
            if pointer:
                self.assertEqual("marker", f.recorder_kind)
                self.assertIn("(%s) with pointer parameter" % f.name, body)
                self.assertNotIn("recordform::separator", body)
            else:
                self.assertIn('recordform::literal(out, "%s(");' % f.name, body)
                # the opening literal, one writer per argument, the statement's end
                self.assertEqual(len(f.params) + 2, body.count("(out, "), f.name)
                self.assertIn("    endStatement(out, file, line);\n", body)
            call = "below.%s(%s);" % (f.entry, f.arg_names())
            self.assertTrue(body.rstrip().endswith(call + "\n}"), f.name)
            self.assertEqual(f.returns, ("return " + call) in body, f.name)
        self.assertEqual({"plain": 825, "marker": 913, "byte": 21}, dict(kinds))

    def test_exact_entries(self):
        self.assertEqual(
            "void OpenGLRekorder::cgmBindBufferRange(char const* file, unsigned int line, unsigned int target, "
            "unsigned int index, unsigned int buffer, std::int64_t offset, std::int64_t size)\n"
            "{\n"
            "    OpenGLInterceptor& below = nextInterceptor();\n"
            "    {\n"
            "        recordform::Statement out(*out_);\n"
            '        recordform::literal(out, "glBindBufferRange(");\n'
            "        recordform::tokenOrNumber(out, target);\n"
            "        recordform::separator(out);\n"
            "        recordform::unsignedInt(out, index);\n"
            "        recordform::separator(out);\n"
            "        recordform::unsignedInt(out, buffer);\n"
            "        recordform::separator(out);\n"
            "        recordform::signed64(out, offset);\n"
            "        recordform::separator(out);\n"
            "        recordform::signed64(out, size);\n"
            "        endStatement(out, file, line);\n"
            "    }\n"
            "    below.cgmBindBufferRange(file, line, target, index, buffer, offset, size);\n"
            "}\n", self.definition("cgmBindBufferRange"))
        self.assertEqual(
            "unsigned char OpenGLRekorder::cgmAreTexturesResident(char const* file, unsigned int line, int n, "
            "unsigned int const* textures, unsigned char* residences)\n"
            "{\n"
            "    OpenGLInterceptor& below = nextInterceptor();\n"
            "    {\n"
            "        recordform::Statement out(*out_);\n"
            '        recordform::literal(out, "OpenGLRekorderUnsupported(\\"Capturing an OpenGL function '
            '(glAreTexturesResident) with pointer parameter requires a specialized implementation!\\");\\n");\n'
            "        out.flush();\n"
            "    }\n"
            "    return below.cgmAreTexturesResident(file, line, n, textures, residences);\n"
            "}\n", self.definition("cgmAreTexturesResident"))
        self.assertIn("    recordform::byteNumber(out, red);\n", self.definition("cgmColor3b"))
        self.assertIn("    recordform::floatCode(out, param);\n", self.definition("cgmFragmentMaterialfSGIX"))
        self.assertIn("    recordform::doubleCode(out, depth);\n", self.definition("cgmClearDepthfOES"))
        self.assertIn("    recordform::handle(out, obj);\n", self.definition("cgmDeleteObjectARB"))
        self.assertIn("    recordform::unsigned64Literal(out, value);\n", self.definition("cgmUniformui64NV"))
        self.assertEqual(
            'OpenGLRekorderUnsupported("Capturing an OpenGL function (glBitmap) with pointer parameter '
            'requires a specialized implementation!");\n', recorder.marker_text(self.db.function("glBitmap")))


if __name__ == "__main__":
    unittest.main()
