"""What the error checker's templates write: one definition per templated
entry, the conversions to the driver's types, the refusals, and a few exact
lines of the entries and of the sweep's cases."""

import copy
import re
import unittest

from generated_entries import GeneratedEntries
from templates import checker_testing, error_checker
from zyr_codegen.decl import parse_decl


class ErrorChecker(GeneratedEntries):
    CLASS = "OpenGLErrorChecker"
    TEMPLATES = (error_checker, checker_testing)
    SOURCES = error_checker.SOURCES

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.cases = "".join(cls.read(p) for p in checker_testing.SWEEP_SOURCES)

    def test_every_entry_but_the_hand_written_ones_is_defined_once(self):
        defined = re.findall(r"^\S.* OpenGLErrorChecker::(cgm\w+)\(", self.entries, re.M)
        expected = [f.entry for f in self.db.functions if not f.hand_checked]
        self.assertEqual(expected, defined)
        self.assertEqual(["cgmBegin", "cgmEnd", "cgmGetError"],
                         [f.entry for f in self.db.functions if f.hand_checked])
        declared = re.findall(r" (cgm\w+)\(", self.read(error_checker.DECLARATIONS))
        self.assertEqual([f.entry for f in self.db.functions], declared)

    def test_opengl_1_1_is_called_directly_and_the_rest_through_the_table(self):
        for f in self.db.functions:
            if f.hand_checked or f.name in error_checker.REFUSED:
                continue
            body = self.definition(f.entry)
            self.assertEqual(f.in_table, "internal::tableEntry(&FunctionTable::%s," % f.name in body, f.name)
            self.assertEqual(not f.in_table, "::%s(" % f.name in body, f.name)
            self.assertEqual(1, body.count("checkError(file, line);"), f.name)

    def test_every_entry_passes_its_parameters_in_order_and_returns_the_result_after_the_error_read(self):
        # Each argument is the parameter itself, or the parameter inside the
        # one cast that its conversion to the driver's type needs.
        casts = {"same": None, "adds_const": None, "value": "static_cast", "drops_const": "const_cast",
                 "pointee": "internal::driverPointer"}
        argument = re.compile(r"(?:([\w:]+)<[^()]*>\()?(\w+)\)?$")
        for f in self.db.functions:
            if f.hand_checked or f.name in error_checker.REFUSED:
                continue
            with self.subTest(f.name):
                body = self.definition(f.entry).split("\n")[2:-2]
                call = body[-3 if f.returns else -2]
                callee = "function(" if f.in_table else "::%s(" % f.name
                inner = call[call.index(callee) + len(callee):call.rindex(")")]
                args = [argument.match(a) for a in re.split(r", (?![^<]*>)", inner)] if inner else []
                self.assertEqual([p.name for p in f.params], [m.group(2) for m in args])
                self.assertEqual([casts[p.conversion] for p in f.params], [m.group(1) for m in args])
                if f.returns:
                    self.assertTrue(call.startswith("    auto const result = "), call)
                    self.assertEqual(["    checkError(file, line);", "    return result;"], body[-2:])
                else:
                    self.assertEqual(["    checkError(file, line);"], body[-1:])
                # Inside glBegin/glEnd the same call alone, before the checked one.
                expression = call[len("    auto const result = ") if f.returns else len("    "):]
                self.assertEqual(["    if (insideBeginEnd())", "        return " + expression],
                                 body[-5 if f.returns else -4:-3 if f.returns else -2])
                self.assertEqual(f.in_table, len(body) == (6 if f.returns else 5))

    def test_exact_entries(self):
        self.assertEqual(
            "void OpenGLErrorChecker::cgmAccum(char const* file, unsigned int line, unsigned int op, float value)\n"
            "{\n"
            "    if (insideBeginEnd())\n"
            "        return ::glAccum(op, value);\n"
            "    ::glAccum(op, value);\n"
            "    checkError(file, line);\n"
            "}\n", self.definition("cgmAccum"))
        self.assertEqual(
            "unsigned char OpenGLErrorChecker::cgmIsRenderbufferEXT(char const* file, unsigned int line, "
            "unsigned int renderbuffer)\n"
            "{\n"
            '    auto const function = internal::tableEntry(&FunctionTable::glIsRenderbufferEXT, file, line, '
            '"glIsRenderbufferEXT");\n'
            "    if (insideBeginEnd())\n"
            "        return function(renderbuffer);\n"
            "    auto const result = function(renderbuffer);\n"
            "    checkError(file, line);\n"
            "    return result;\n"
            "}\n", self.definition("cgmIsRenderbufferEXT"))

    def test_arguments_are_converted_where_the_driver_declares_other_types(self):
        calls = {
            "cgmClearDepthfOES": "function(static_cast<float>(depth));",
            "cgmColor3hNV": "function(static_cast<unsigned short>(red), static_cast<unsigned short>(green), "
                            "static_cast<unsigned short>(blue));",
            "cgmColor3hvNV": "function(internal::driverPointer<unsigned short const*>(v));",
            "cgmGetFragmentMaterialfvSGIX": "function(face, pname, const_cast<float*>(params));",
            "cgmReplacementCodePointerSUN": "function(type, stride, internal::driverPointer<void const**>(pointer));",
        }
        for entry, call in calls.items():
            self.assertIn("    %s\n" % call, self.definition(entry), entry)

    def test_the_two_entries_without_a_faithful_driver_call_are_refused(self):
        for name, text in error_checker.REFUSED.items():
            body = self.definition(self.db.function(name).entry)
            self.assertIn('internal::refuseCall(file, line, "%s");' % text, body)
            self.assertNotIn("FunctionTable", body)

    def test_a_new_mismatch_of_the_driver_fails_the_generation(self):
        db = copy.deepcopy(self.db)
        param = db.function("glColor3hvNV").params[0]
        param.driver = parse_decl("const GLhalfNV **v")[0]
        with self.assertRaises(ValueError) as ctx:
            error_checker.check_refusals(db)
        self.assertIn("glColor3hvNV", str(ctx.exception))

    def test_sweep_cases_carry_the_converted_bits(self):
        # The half float's 32 bits narrowed to 16, the double's value as a float.
        for line in ('    {1523, "glColor3hNV", reinterpret_cast<void*>(&record_glColor3hNV), 3, '
                     '{0x15f30ull, 0x25f31ull, 0x35f32ull}, {0x5f30ull, 0x5f31ull, 0x5f32ull}, 0},',
                     '    {1710, "glClearDepthfOES", reinterpret_cast<void*>(&record_glClearDepthfOES), 1, '
                     '{0x409ab88000000000ull}, {0x44d5c400ull}, 0},'):
            self.assertTrue(line in self.cases, line)
        swept = re.findall(r'^    \{(\d+), "(\w+)"', self.cases, re.M)
        self.assertEqual([(str(f.slot), f.name) for f in checker_testing.swept(self.db)], swept)
        self.assertEqual(1821, len(swept))


if __name__ == "__main__":
    unittest.main()
