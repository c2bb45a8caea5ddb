"""The mutation command's reading of diffs and C++ lines, on both sides of
what it must and must not mutate."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
import mutate  # noqa: E402
from mutate import is_source, mutations_of_file, parse_diff, presets_for  # noqa: E402


def mutated(line, previous="x();", path="f.cpp"):
    """{kind: mutated line} of one line, after a line that ends a statement."""
    found = mutations_of_file(path, previous + "\n" + line, {2})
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
                ("sortkey/sort_key.cpp", True, ["native"]),
                ("reader/hash_slots.h", True, both),
                ("functions/inisections.def", False, both),
                # The service's tables go to the build that checks them.
                ("platform/cp932_code_page.txt", True, ["win32"]),
                ("platform/cp1251_name_folds.txt", True, ["win32"]),
                ("tests/fixtures/reader/a.txt", False, both),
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
        self.assertNotIn("branch forced true", mutated("if constexpr (N > 1) f();"))

    def test_guards_dropped_whole(self):
        for line in ["if (a < b && c) return 1;", "if (p == nullptr) continue;",
                     "if (done) break;", "if (bad) throw std::bad_alloc();"]:
            with self.subTest(line):
                kinds = mutated(line)
                self.assertEqual(kinds["guard dropped"], "{}")
                self.assertNotIn("return dropped", kinds)
        # An if that does more than leave is no guard; nor is an else-if.
        self.assertEqual(mutated("if (a) b = 1;")["statement dropped"], "if (a) {}")
        self.assertNotIn("guard dropped", mutated("if (a) b = 1;"))
        self.assertNotIn("guard dropped", mutated("else if (a) return 1;", "}"))

    def test_condition_parts_dropped(self):
        kinds = mutated("if (t == nullptr || *t == 0 || f(a, b) > 5) return 0;")
        self.assertEqual(kinds["condition part dropped: t == nullptr"],
                         "if ( *t == 0 || f(a, b) > 5) return 0;")
        self.assertEqual(kinds["condition part dropped: *t == 0"],
                         "if (t == nullptr || f(a, b) > 5) return 0;")
        self.assertEqual(kinds["condition part dropped: f(a, b) > 5"],
                         "if (t == nullptr || *t == 0) return 0;")
        # Operators inside brackets, or of both kinds, make no chain.
        self.assertFalse([k for k in mutated("if (f(a && b)) g();") if k.startswith("condition")])
        self.assertFalse([k for k in mutated("if (a && b || c) g();")
                          if k.startswith("condition")])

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

    def test_bounds_moved_either_side(self):
        kinds = mutated("if (i + 1 < n && b[i] >= limit(k)) f();")
        self.assertEqual(kinds["bound n -> n + 1"], "if (i + 1 < n + 1 && b[i] >= limit(k)) f();")
        self.assertEqual(kinds["bound n -> n - 1"], "if (i + 1 < n - 1 && b[i] >= limit(k)) f();")
        self.assertEqual(kinds["bound limit(k) -> limit(k) + 1"],
                         "if (i + 1 < n && b[i] >= limit(k) + 1) f();")
        kinds = mutated("while (i < to - from) ++i;")
        self.assertEqual(kinds["bound to - from -> to - from - 1"],
                         "while (i < (to - from) - 1) ++i;")
        # A constant moves by its own kind; == and != bound nothing; a for
        # header's bound is the loop's.
        for line in ["ok = a < 5;", "ok = a == b;", "for (i = 0; i < n; ++i) {"]:
            with self.subTest(line):
                self.assertFalse([k for k in mutated(line) if k.startswith("bound")], line)

    def test_masks_changed(self):
        kinds = mutated("if ((word & 0x8080808080808080ull) != 0) v = x & 0x3F;")
        self.assertEqual(kinds["mask 0x8080808080808080ull -> 0x0080808080808080ull"],
                         "if ((word & 0x0080808080808080ull) != 0) v = x & 0x3F;")
        self.assertEqual(kinds["mask 0x3F -> 0x1F"],
                         "if ((word & 0x8080808080808080ull) != 0) v = x & 0x1F;")
        self.assertEqual(kinds["mask 0x3F -> 0x7F"],
                         "if ((word & 0x8080808080808080ull) != 0) v = x & 0x7F;")
        # No mask wider than its constant, none that is the constant's own
        # step of one, and a decimal is a mask only beside an operator of bits.
        self.assertNotIn("mask 0x8080808080808080ull -> 0x18080808080808080ull", kinds)
        self.assertNotIn("mask 0x3 -> 0x2", mutated("v = x & 0x3;"))
        self.assertIn("mask 48 -> 16", mutated("v = x | 48;"))
        self.assertFalse([k for k in mutated("v = x + 48;") if k.startswith("mask")])

    def test_environment_variables_never_read(self):
        kinds = mutated('const char* l = nonEmptyVariable("LC_ALL");')
        self.assertEqual(kinds["environment variable LC_ALL never read"],
                         'const char* l = nonEmptyVariable("LC_ALL_UNSET_BY_MUTATION");')
        kinds = mutated('x = f("LC_CTYPE", LC_CTYPE_MASK) + std::getenv("INISECTIONS_CODEPAGE");')
        self.assertIn("environment variable LC_CTYPE never read", kinds)
        self.assertIn("environment variable INISECTIONS_CODEPAGE never read", kinds)
        for line in ['x = f("lc_all");', 'x = "LC_ALL";', '// getenv("LANG")']:
            with self.subTest(line):
                self.assertFalse([k for k in mutated(line) if k.startswith("environment")])

    def test_table_rows_changed(self):
        rows = '    {"ja-jp", 932},\n    {"ru-ru", 1251},\n'
        found = mutations_of_file("platform/locale_code_pages.h", rows, {2})
        kinds = {m.kind: m.mutated for m in found}
        self.assertEqual(kinds["table row changed: the row before it copied"],
                         '    {"ja-jp", 932},')
        # The first row has none before it.
        found = mutations_of_file("platform/locale_code_pages.h", rows, {1})
        self.assertFalse([m for m in found if m.kind.startswith("table")])
        table = "# comment 12\nd 82A0 3042 1\ne 066A 25 1\n\n"
        found = mutations_of_file("platform/cp932_code_page.txt", table, {1, 2, 3, 4})
        self.assertEqual([(m.line, m.mutated) for m in found],
                         [(2, "d 82A1 3042 1"), (3, "e 066B 25 1")])


class CommandLineTest(unittest.TestCase):
    def test_options_between_base_and_paths(self):
        root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
        for argv, base, paths in [(["HEAD~1", "--list", "reader/"], "HEAD~1", ["reader/"]),
                                  (["--list", "HEAD~1", "reader", "-n", "3"], "HEAD~1", ["reader"]),
                                  (["--whole", "--list", "reader/", "host/"], "HEAD",
                                   ["reader/", "host/"])]:
            with self.subTest(argv):
                args = mutate.parse_arguments(argv, root)
                self.assertTrue(args.list)
                self.assertEqual((args.base, args.paths), (base, paths))


class StagesTest(unittest.TestCase):
    """The fast tests first, and the whole suite only when none fails."""

    def stages(self, fast_label, fast_passes):
        build = mutate.Build("/nowhere", "native", 4, 120, "^x$", "/nowhere", fast_label)
        calls = []

        def ctest(label, _seconds):
            calls.append(label)
            return fast_passes if label is not None else True

        build._ctest = ctest
        return build.test(), calls

    def test_fast_failure_skips_the_suite(self):
        self.assertEqual(self.stages("fast", False), ((False, "fast"), ["fast"]))

    def test_suite_after_fast_tests_pass(self):
        self.assertEqual(self.stages("fast", True), ((True, "suite"), ["fast", None]))

    def test_suite_alone_without_the_label(self):
        self.assertEqual(self.stages(None, True), ((True, "suite"), [None]))


if __name__ == "__main__":
    unittest.main()
