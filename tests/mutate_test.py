"""The mutation command's reading of diffs and C++ lines, on both sides of
what it must and must not mutate."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from mutate import is_source, mutations_of_file, parse_diff, presets_for  # noqa: E402


def mutated(line, previous="x();"):
    """{kind: mutated line} of one line, after a line that ends a statement."""
    found = mutations_of_file("f.cpp", previous + "\n" + line, {2})
    return {m.kind: m.mutated for m in found}


class DiffTest(unittest.TestCase):
    def test_new_side_lines(self):
        diff = "\n".join([
            "diff --git a/functions/a.cpp b/functions/a.cpp",
            "--- a/functions/a.cpp",
            "+++ b/functions/a.cpp",
            "@@ -3 +3 @@ x",
            "@@ -10,2 +11,3 @@ y",
            "@@ -20,4 +22,0 @@ z",  # lines removed only
            "diff --git a/reader/gone.h b/reader/gone.h",
            "--- a/reader/gone.h",
            "+++ /dev/null",
            "@@ -1,5 +0,0 @@",
            "--- /dev/null",
            "+++ b/common/new.h",
            "@@ -0,0 +1,2 @@",
        ])
        self.assertEqual(parse_diff(diff), {"functions/a.cpp": {3, 11, 12, 13},
                                            "common/new.h": {1, 2}})

    def test_sources_and_presets(self):
        both = ["native", "win32"]
        rows = [("functions/string_list.cpp", True, both),
                ("platform/profile_source_win32.cpp", True, ["win32"]),
                ("host/plugin_posix.cpp", True, ["native"]),
                ("platform/posix_name_compare.cpp", True, ["native"]),
                ("reader/hash_slots.h", True, both),
                ("functions/inisections.def", False, both),
                ("tests/string_list_test.cpp", False, both),
                ("bench/functions_bench.cpp", False, both)]
        for path, source, presets in rows:
            with self.subTest(path):
                self.assertEqual(is_source(path), source)
                self.assertEqual(presets_for(path), presets)


class MutationTest(unittest.TestCase):
    def test_comparisons_between_blanks_only(self):
        self.assertEqual(mutated("if (a < b) f();")["'<' -> '<='"], "if (a <= b) f();")
        self.assertEqual(mutated("y = a >= b;")["'>=' -> '>'"], "y = a > b;")
        self.assertEqual(mutated("y = a == b;")["'==' -> '!='"], "y = a != b;")
        for line in ["std::vector<int> v = f();", "x = a << 2;", "p->q = 0;",
                     "template <typename T> T f();"]:
            with self.subTest(line):
                self.assertFalse([k for k in mutated(line) if k.startswith("'")], line)

    def test_logical_operators_not_references(self):
        self.assertEqual(mutated("ok = a && b;")["'&&' -> '||'"], "ok = a || b;")
        self.assertEqual(mutated("ok = a ||", "x();")["'||' -> '&&'"], "ok = a &&")
        self.assertNotIn("'&&' -> '||'", mutated("void f(Same&& same);"))

    def test_constants(self):
        kinds = mutated("h = x * 0x1F + 8u;")
        self.assertEqual(kinds["constant 0x1F -> 0x20"], "h = x * 0x20 + 8u;")
        self.assertEqual(kinds["constant 0x1F -> 0x1E"], "h = x * 0x1E + 8u;")
        self.assertEqual(kinds["constant 8u -> 9u"], "h = x * 0x1F + 9u;")
        self.assertNotIn("constant 0 -> -1", mutated("x = 0;"))
        for line in ["std::uint32_t v = f();", "x = 1.5;", 'x = "12";', "x = '1';",
                     "x = y;  // 12 bytes"]:
            with self.subTest(line):
                self.assertFalse([k for k in mutated(line) if k.startswith("constant")], line)

    def test_nothing_in_comments_strings_or_preprocessor_lines(self):
        text = "/* a < b\n   c == d */\n#if X == 1\ns = \"a < b\";  // a == 1\n"
        kinds = [m.kind for m in mutations_of_file("f.cpp", text, {1, 2, 3, 4})]
        self.assertEqual(kinds, ["statement dropped"])

    def test_branches_forced(self):
        kinds = mutated("if (a < b && c) return 1;")
        self.assertEqual(kinds["branch forced true"], "if (true) return 1;")
        self.assertEqual(kinds["branch forced false"], "if (false) return 1;")
        self.assertEqual(kinds["return dropped"], "if (a < b && c) {}")
        self.assertNotIn("branch forced true", mutated("if constexpr (N > 1) f();"))

    def test_statements_dropped_where_one_begins(self):
        self.assertEqual(mutated("count += 2;")["statement dropped"], "{}")
        self.assertEqual(mutated("  return x;")["return dropped"], "  {}")
        # The second line of a statement, a declaration, a loop header.
        self.assertNotIn("statement dropped", mutated("    f(b);", "x = g(a,"))
        for line in ["const std::size_t n = f();", "int x;", "void Clear();",
                     "for (int i = 0; i < n; ++i) f(i);", "case 1:"]:
            with self.subTest(line):
                self.assertNotIn("statement dropped", mutated(line))
        self.assertIn("statement dropped", mutated("f(i);", "for (int i = 0; i < n; ++i)"))

    def test_loop_bounds_moved(self):
        kinds = mutated("for (std::size_t i = 0; i < lines.size(); ++i) {")
        self.assertEqual(kinds["loop bound lines.size() -> lines.size() + 1"],
                         "for (std::size_t i = 0; i < lines.size() + 1; ++i) {")
        self.assertEqual(kinds["loop bound lines.size() -> lines.size() - 1"],
                         "for (std::size_t i = 0; i < lines.size() - 1; ++i) {")
        kinds = mutated("for (i = 0; i + 8 <= n - k; i += 8) {")
        self.assertEqual(kinds["loop bound n - k -> n - k - 1"],
                         "for (i = 0; i + 8 <= (n - k) - 1; i += 8) {")
        self.assertFalse([k for k in mutated("for (const auto& x : list) {")
                          if k.startswith("loop")])


if __name__ == "__main__":
    unittest.main()
