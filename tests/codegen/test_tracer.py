"""What the tracer's template writes: one definition per entry in slot order,
a few exact entries, and the refusal of a form that does not fit its
parameter. What every entry writes is tested over all of them in C++."""

import copy
import re
import unittest

from generated_entries import GeneratedEntries
from templates import tracer


class Tracer(GeneratedEntries):
    CLASS = "OpenGLTracer"
    TEMPLATES = (tracer,)
    SOURCES = tracer.SOURCES

    def test_every_entry_is_declared_and_defined_once_in_slot_order(self):
        expected = [f.entry for f in self.db.functions]
        self.assertEqual(expected, re.findall(r"^\S.* OpenGLTracer::(cgm\w+)\(", self.entries, re.M))
        self.assertEqual(expected, re.findall(r" (cgm\w+)\(", self.read(tracer.DECLARATIONS)))

    def test_exact_entries(self):
        self.assertEqual(
            "void OpenGLTracer::cgmBufferData(char const* file, unsigned int line, unsigned int target, "
            "std::int64_t size, void const* data, unsigned int usage)\n"
            "{\n"
            "    OpenGLInterceptor& below = nextInterceptor();\n"
            "    {\n"
            "        traceform::TraceLine out(*out_);\n"
            '        traceform::frame(out, file, line, "glBufferData(");\n'
            "        traceform::tokenName(out, target);\n"
            "        traceform::separator(out);\n"
            "        traceform::low32(out, size);\n"
            "        traceform::separator(out);\n"
            "        traceform::pointer(out, data);\n"
            "        traceform::separator(out);\n"
            "        traceform::tokenName(out, usage);\n"
            "        traceform::close(out);\n"
            "    }\n"
            "    below.cgmBufferData(file, line, target, size, data, usage);\n"
            "}\n", self.definition("cgmBufferData"))
        self.assertEqual(
            "int OpenGLTracer::cgmGetUniformLocationARB(char const* file, unsigned int line, "
            "unsigned int programObj, char const* name)\n"
            "{\n"
            "    OpenGLInterceptor& below = nextInterceptor();\n"
            "    {\n"
            "        traceform::TraceLine out(*out_);\n"
            '        traceform::frame(out, file, line, "glGetUniformLocationARB(");\n'
            "        traceform::handle(out, programObj);\n"
            "        traceform::separator(out);\n"
            "        traceform::visibleName(out, name);\n"
            "        traceform::close(out);\n"
            "    }\n"
            "    return below.cgmGetUniformLocationARB(file, line, programObj, name);\n"
            "}\n", self.definition("cgmGetUniformLocationARB"))
        self.assertIn("    traceform::streamFloat(out, param);\n", self.definition("cgmFragmentMaterialfEXT"))
        self.assertIn("    traceform::byteChar(out, red);\n", self.definition("cgmColor3b"))
        self.assertIn("    traceform::unsigned64(out, value);\n", self.definition("cgmUniformui64NV"))

    # A form whose writer does not take the parameter's type stops the
    # generation with the entry and the parameter named.
    def test_a_form_that_does_not_fit_its_parameter_is_refused(self):
        cases = [
            ("glBufferData", 1, "I", "glBufferData: form I does not fit parameter std::int64_t size"),
            ("glBufferData", 2, "T", "glBufferData: form T does not fit parameter void const* data"),
            ("glColor3b", 0, "I", "glColor3b: form I does not fit parameter signed char red"),
            ("glAccum", 1, "X", "glAccum: parameter value has no tracer form 'X'"),
        ]
        for name, index, form, message in cases:
            f = copy.deepcopy(self.db.function(name))
            f.params[index].form = form
            with self.assertRaises(ValueError) as raised:
                tracer._definition(f)
            self.assertEqual(message, str(raised.exception))


if __name__ == "__main__":
    unittest.main()
