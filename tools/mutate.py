#!/usr/bin/env python3
"""Plants faults in the lines a change touched and reports those the tests miss.

    tools/mutate.py [BASE] [-n N] [--minutes M] [--seed S] [--jobs J]
                    [--timeout SECONDS] [--list] [PATH ...]

BASE (default HEAD) is what `git diff BASE` compares the working tree with:
the lines it shows as added or changed, and every line of new files, in the
library's, the reader's and the host's sources. On those lines the command
makes every mutation of a few kinds a developer's slip makes: a comparison
turned (< and <=, > and >=, == and !=), a constant one more or one less, &&
and || swapped, a statement or return dropped, an if's condition forced true
or false, a loop's bound moved by one. It tries a random sample of them (N,
or until the time budget runs out), one at a time: it writes the mutant into
the file, builds the preset the file belongs to (win32 for *_win32 files,
posix_* and *_posix files native, the rest native and, if the native tests
pass, win32 too) in a build folder of its own (build/mutate-PRESET), runs
ctest there with a time limit, and puts the file back. A mutant the tests
fail on (or time out on) in any of those builds is caught; one they pass in
all survived; one that does not build counts as not compiled. Survivors are listed as file:line and the
mutation, with no score.

The file is always put back: after each mutant, on Ctrl-C, on SIGTERM or
SIGHUP. While a mutant is in the tree a copy of the original is kept in
build/mutate/backup; a run that finds one there (left by a machine that went
down mid-run) puts that file back first.
"""

import argparse
import fcntl
import hashlib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass

SOURCE_DIRS = ("plugin", "functions", "platform", "reader", "host", "common", "shared")
SOURCE_SUFFIXES = (".cpp", ".cc", ".c", ".h", ".hpp")
# Tests that judge the text's layout rather than what the code does: a
# mutant may well be formatted otherwise.
DEFAULT_EXCLUDE = "^(clang_format|clang_tidy)$"


# ---------------------------------------------------------------- the diff


def parse_diff(text):
    """{path: set of line numbers} of the lines added or changed on the new side."""
    touched = {}
    path = None
    for line in text.splitlines():
        if line.startswith("+++ "):
            name = line[4:].strip()
            path = None if name == "/dev/null" else name[2:] if name.startswith("b/") else name
            if path is not None:
                touched.setdefault(path, set())
        elif line.startswith("@@") and path is not None:
            match = re.match(r"@@ -\d+(?:,\d+)? \+(\d+)(?:,(\d+))? @@", line)
            if match:
                start = int(match.group(1))
                count = 1 if match.group(2) is None else int(match.group(2))
                touched[path].update(range(start, start + count))
    return {p: lines for p, lines in touched.items() if lines}


def is_source(path):
    return path.split("/", 1)[0] in SOURCE_DIRS and path.endswith(SOURCE_SUFFIXES)


def presets_for(path):
    """The builds a file is compiled in, the quicker first: Win32-only files
    in win32, POSIX-only files in native, the rest in both."""
    stem = os.path.splitext(os.path.basename(path))[0]
    if stem.endswith("_win32") or stem.startswith("win32_"):
        return ["win32"]
    if stem.endswith("_posix") or stem.startswith("posix_"):
        return ["native"]
    return ["native", "win32"]


# ----------------------------------------------------------- the mutations


@dataclass
class Mutation:
    path: str
    line: int  # 1-based
    kind: str
    original: str  # the line as it is
    mutated: str  # the line with the fault

    def describe(self):
        return f"{self.path}:{self.line}: {self.kind}: `{self.original.strip()}` -> `{self.mutated.strip()}`"


def mask_lines(lines):
    """Each line with comments, string and character literals blanked out,
    positions kept; None for preprocessor lines and lines with raw strings."""
    masked = []
    in_comment = False
    for line in lines:
        if not in_comment and line.lstrip().startswith("#") or 'R"' in line:
            masked.append(None)
            continue
        out = []
        i = 0
        while i < len(line):
            c = line[i]
            if in_comment:
                if line.startswith("*/", i):
                    in_comment = False
                    out.append("  ")
                    i += 2
                else:
                    out.append(" ")
                    i += 1
            elif line.startswith("//", i):
                out.append(" " * (len(line) - i))
                break
            elif line.startswith("/*", i):
                in_comment = True
                out.append("  ")
                i += 2
            elif c in "\"'":
                # A digit separator (1'000) is no character literal.
                if c == "'" and i > 0 and line[i - 1].isalnum():
                    out.append(" ")
                    i += 1
                    continue
                j = i + 1
                while j < len(line) and line[j] != c:
                    j += 2 if line[j] == "\\" else 1
                out.append(c + " " * (min(j, len(line)) - i - 1) + (c if j < len(line) else ""))
                i = j + 1
            else:
                out.append(c)
                i += 1
        masked.append("".join(out)[: len(line)])
    return masked


def matching_paren(code, open_at):
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return None


def balanced(code):
    return all(code.count(a) == code.count(b) for a, b in ("()", "[]", "{}"))


COMPARISONS = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
# Binary operators stand between blanks (the code is clang-formatted), which
# tells them from template brackets, shifts, arrows and rvalue references.
COMPARISON_RE = re.compile(r"(?:(?<=\s)|^)(<=|>=|==|!=|<|>)(?=\s|$)")
LOGICAL_RE = re.compile(r"(?:(?<=\s)|^)(&&|\|\|)(?=\s|$)")
NUMBER_RE = re.compile(r"(?<![\w.'])(0[xX][0-9a-fA-F]+|\d+)([uUlLzZ]*)(?![\w.'])")
STATEMENT_START_RE = re.compile(r"^\s*(?:[A-Za-z_*(]|\+\+|--)")
NOT_A_STATEMENT_RE = re.compile(
    r"^\s*(?:for|while|do|switch|case|default|public|private|protected|namespace|using|"
    r"typedef|template|class|struct|enum|friend|static_assert|else)\b"
)
# A declaration (two names in a row: a type, then what it declares), which
# cannot be dropped without the build failing.
DECLARATION_RE = re.compile(
    r"^\s*(?!(?:return|throw|delete|goto|co_return|co_yield|else)\b)"
    r"[A-Za-z_][\w:]*(?:<[^;=]*>)?(?:\s+[A-Za-z_][\w:]*(?:<[^;=]*>)?)*[\s*&]+[A-Za-z_]\w*\s*[=;({\[,]"
)
IF_RE = re.compile(r"\b(if|while)\s*\(")
FOR_RE = re.compile(r"\bfor\s*\(")


def replaced(line, start, end, text):
    return line[:start] + text + line[end:]


def number_variants(literal, suffix):
    value = int(literal, 16) if literal[:2] in ("0x", "0X") else int(literal, 10)
    if len(literal) > 1 and literal[0] == "0" and literal[1] not in "xX":
        return []  # octal: rare, and read wrongly here
    out = []
    for delta in (1, -1):
        new = value + delta
        if new < 0:
            continue
        if literal[:2] in ("0x", "0X"):
            digits = f"{new:X}" if any(ch.isupper() for ch in literal[2:]) else f"{new:x}"
            text = literal[:2] + digits.zfill(len(literal) - 2)
        else:
            text = str(new)
        out.append((f"constant {literal}{suffix} -> {text}{suffix}", text + suffix))
    return out


def statement_span(code):
    """(start, end) of a whole statement on this line that may be dropped, or None."""
    stripped = code.rstrip()
    if not stripped.endswith(";") or not STATEMENT_START_RE.match(code):
        return None
    start = len(code) - len(code.lstrip())
    body = code[start : len(stripped)]
    if NOT_A_STATEMENT_RE.match(body) or DECLARATION_RE.match(body) or not balanced(body):
        return None
    match = re.match(r"(?:else\s+)?if\s*\(", body)
    if match:
        close = matching_paren(body, match.end() - 1)
        if close is None:
            return None
        rest = body[close + 1 :]
        inner = len(rest) - len(rest.lstrip())
        if not rest.strip() or rest.strip().startswith("{"):
            return None
        return start + close + 1 + inner, len(stripped)
    return start, len(stripped)


def mutations_of_line(path, number, line, code, previous_code):
    """Every mutation of one line; code is the line masked, previous_code
    the last code line before it."""
    found = []

    def add(kind, start, end, text):
        found.append(Mutation(path, number, kind, line, replaced(line, start, end, text)))

    for match in COMPARISON_RE.finditer(code):
        op = match.group(1)
        add(f"'{op}' -> '{COMPARISONS[op]}'", match.start(1), match.end(1), COMPARISONS[op])
    for match in LOGICAL_RE.finditer(code):
        op = match.group(1)
        other = "||" if op == "&&" else "&&"
        add(f"'{op}' -> '{other}'", match.start(1), match.end(1), other)
    for match in NUMBER_RE.finditer(code):
        for kind, text in number_variants(match.group(1), match.group(2)):
            add(kind, match.start(), match.end(), text)

    for match in IF_RE.finditer(code):
        if match.group(1) == "while":
            continue
        close = matching_paren(code, match.end() - 1)
        if close is None or "constexpr" in code[match.start() : match.end() + 10]:
            continue
        for forced in ("true", "false"):
            add(f"branch forced {forced}", match.end(), close, forced)

    for match in FOR_RE.finditer(code):
        close = matching_paren(code, match.end() - 1)
        if close is None:
            continue
        header = code[match.end() : close]
        parts = header.split(";")
        if len(parts) != 3:
            continue  # a range-for or a header over several lines
        cond_start = match.end() + len(parts[0]) + 1
        cond = code[cond_start : cond_start + len(parts[1])]
        ops = [m for m in COMPARISON_RE.finditer(cond) if m.group(1) != "=="]
        if len(ops) != 1:
            continue
        op = ops[0]
        rhs_start = cond_start + op.end() + 1
        rhs_end = cond_start + len(cond.rstrip())
        rhs = line[rhs_start:rhs_end]
        if not rhs.strip():
            continue
        for sign in ("+", "-"):
            add(f"loop bound {rhs.strip()} -> {rhs.strip()} {sign} 1", rhs_start, rhs_end,
                f"{rhs} {sign} 1" if re.fullmatch(r"[\w.()>\-\[\]]+", rhs.strip()) else
                f"({rhs}) {sign} 1")

    # A statement dropped, if it begins on this line: the line before ends
    # one (or opens a block, or is an if, else or loop header).
    prev = previous_code.rstrip()
    starts_statement = (
        prev == ""
        or prev.endswith((";", "{", "}", ":"))
        or (prev.endswith(")") and re.match(r"\s*(?:\}\s*)?(?:else\s+)?(?:if|for|while)\b", prev))
        or prev.strip() == "else"
    )
    span = statement_span(code) if starts_statement else None
    if span is not None:
        statement = line[span[0] : span[1]]
        kind = "return dropped" if statement.startswith("return") else "statement dropped"
        add(kind, span[0], span[1], "{}")
    return found


def mutations_of_file(path, text, wanted_lines):
    lines = text.split("\n")
    masked = mask_lines(lines)
    found = []
    previous = ""
    for index, (line, code) in enumerate(zip(lines, masked), start=1):
        if code is None:
            continue
        if index in wanted_lines and code.strip():
            found.extend(mutations_of_line(path, index, line, code, previous))
        if code.strip():
            previous = code
    return found


# ------------------------------------------------------------ the tree


class Tree:
    """Writes mutants into the source tree and always puts the file back."""

    def __init__(self, root):
        self.root = root
        self.backup_dir = os.path.join(root, "build", "mutate", "backup")
        self.current = None  # (path, original bytes)

    def _manifest(self):
        return os.path.join(self.backup_dir, "manifest.json")

    def recover(self):
        """Puts back a file that an earlier run left mutated."""
        manifest = self._manifest()
        if not os.path.exists(manifest):
            return None
        with open(manifest) as f:
            entry = json.load(f)
        with open(os.path.join(self.backup_dir, "original"), "rb") as f:
            original = f.read()
        if hashlib.sha256(original).hexdigest() != entry["sha256"]:
            raise SystemExit(f"mutate: the backup in {self.backup_dir} is damaged; "
                             f"check {entry['path']} against git by hand")
        target = os.path.join(self.root, entry["path"])
        restored = False
        with open(target, "rb") as f:
            if f.read() != original:
                restored = True
        if restored:
            self._write(target, original)
        shutil.rmtree(self.backup_dir)
        return entry["path"] if restored else None

    @staticmethod
    def _write(target, data):
        temporary = target + ".mutate-tmp"
        with open(temporary, "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        shutil.copymode(target, temporary)
        os.replace(temporary, target)

    def plant(self, path, mutant):
        target = os.path.join(self.root, path)
        with open(target, "rb") as f:
            original = f.read()
        os.makedirs(self.backup_dir, exist_ok=True)
        with open(os.path.join(self.backup_dir, "original"), "wb") as f:
            f.write(original)
            f.flush()
            os.fsync(f.fileno())
        with open(self._manifest() + ".tmp", "w") as f:
            json.dump({"path": path, "sha256": hashlib.sha256(original).hexdigest()}, f)
        os.replace(self._manifest() + ".tmp", self._manifest())
        self.current = (path, original)
        self._write(target, mutant)

    def restore(self):
        if self.current is None:
            return
        # A second Ctrl-C waits until the file is back.
        blocked = signal.pthread_sigmask(signal.SIG_BLOCK, STOP_SIGNALS)
        try:
            path, original = self.current
            target = os.path.join(self.root, path)
            self._write(target, original)
            with open(target, "rb") as f:
                if f.read() != original:
                    raise SystemExit(f"mutate: could not put {path} back; the original is in "
                                     f"{self.backup_dir}/original")
            self.current = None
            shutil.rmtree(self.backup_dir, ignore_errors=True)
        finally:
            signal.pthread_sigmask(signal.SIG_SETMASK, blocked)


# ------------------------------------------------------------ the builds


STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


class Interrupted(Exception):
    pass


def on_signal(signum, _frame):
    raise Interrupted(signal.Signals(signum).name)


running = []  # the process groups of the commands under way


def run(command, cwd, log, timeout):
    """Runs command in a process group of its own; its exit code, or None
    when it ran past timeout (it is then stopped)."""
    with open(log, "ab") as out:
        out.write(("$ " + " ".join(command) + "\n").encode())
        out.flush()
        process = subprocess.Popen(command, cwd=cwd, stdout=out, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        running.append(process)
        try:
            return process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            stop(process)
            return None
        except BaseException:
            stop(process)
            raise
        finally:
            running.remove(process)


def stop(process):
    try:
        os.killpg(process.pid, signal.SIGTERM)
        process.wait(timeout=10)
    except (ProcessLookupError, subprocess.TimeoutExpired):
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()


class Build:
    def __init__(self, root, preset, jobs, test_timeout, exclude, log_dir):
        self.root = root
        self.preset = preset
        self.jobs = jobs
        self.test_timeout = test_timeout
        self.exclude = exclude
        self.dir = os.path.join(root, "build", f"mutate-{preset}")
        self.log = os.path.join(log_dir, f"{preset}.log")
        self.baseline_seconds = None

    def configure(self):
        command = ["cmake", "--preset", self.preset, "-B", self.dir,
                   "-DINISECTIONS_BUILD_BENCH=OFF",
                   f"-DINISECTIONS_TEST_TIMEOUT={self.test_timeout}"]
        if self.preset == "win32":
            # The campaign sets the DLL against the mutated native build, not
            # the developer's own.
            native = os.path.join(self.root, "build", "mutate-native")
            command.append(f"-DINISECTIONS_CAMPAIGN_NATIVE_DIR={native}")
        if run(command, self.root, self.log, 900) != 0:
            raise SystemExit(f"mutate: configuring {self.dir} failed; see {self.log}")

    def build(self):
        return run(["cmake", "--build", self.dir, "-j", str(self.jobs)], self.root, self.log,
                   1800) == 0

    def test(self):
        """True if the tests pass."""
        command = ["ctest", "--test-dir", self.dir, "-j", str(self.jobs), "--stop-on-failure",
                   "-E", self.exclude]
        # Each test keeps its own limit; the suite's is twice its time as it
        # is, since the Windows tests take turns on one locale and so a suite
        # of many short tests can outlast any one test's limit.
        if self.baseline_seconds is None:
            limit = 4 * 3600
        else:
            limit = max(self.test_timeout * 2 + 60, int(self.baseline_seconds * 2) + 60)
        return run(command, self.root, self.log, limit) == 0

    def baseline(self):
        """Builds and tests the tree as it is: it must pass, or every mutant
        would look caught."""
        self.configure()
        if not self.build():
            raise SystemExit(f"mutate: the {self.preset} build fails before any mutation; "
                             f"see {self.log}")
        start = time.monotonic()
        if not self.test():
            raise SystemExit(f"mutate: the {self.preset} tests fail before any mutation; "
                             f"see {self.log}")
        self.baseline_seconds = time.monotonic() - start


# ------------------------------------------------------------ the run


def git(root, *args):
    return subprocess.run(["git", *args], cwd=root, check=True, capture_output=True,
                          text=True).stdout


def touched_lines(root, base, paths):
    diff = git(root, "diff", "-U0", "--no-color", "--no-ext-diff", base, "--", *paths)
    touched = parse_diff(diff)
    for path in git(root, "ls-files", "--others", "--exclude-standard", "--", *paths).split():
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            touched[path] = set(range(1, f.read().count("\n") + 2))
    return {p: lines for p, lines in touched.items() if is_source(p)}


def collect(root, base, paths):
    mutations = []
    for path, lines in sorted(touched_lines(root, base, paths).items()):
        with open(os.path.join(root, path), encoding="utf-8", errors="surrogateescape") as f:
            mutations.extend(mutations_of_file(path, f.read(), lines))
    return mutations


def main(argv=None):
    parser = argparse.ArgumentParser(
        description="Plant faults in the lines a change touched and report those the tests miss.")
    parser.add_argument("base", nargs="?", default="HEAD",
                        help="what `git diff BASE` compares the tree with (default HEAD)")
    parser.add_argument("paths", nargs="*", help="only these files or folders")
    parser.add_argument("-n", "--count", type=int, default=50,
                        help="mutations to try at most (default 50; 0 for all)")
    parser.add_argument("--minutes", type=float, default=0,
                        help="stop starting mutants after this many minutes (default no limit)")
    parser.add_argument("--seed", type=int, default=1, help="picks the sample (default 1)")
    parser.add_argument("--jobs", type=int, default=4, help="build and ctest jobs (default 4)")
    parser.add_argument("--timeout", type=int, default=120,
                        help="seconds one test may run before it counts as failing (default 120)")
    parser.add_argument("--exclude", default=DEFAULT_EXCLUDE,
                        help=f"ctest tests to leave out (default {DEFAULT_EXCLUDE!r})")
    parser.add_argument("--list", action="store_true", help="only list the mutations")
    args = parser.parse_args(argv)

    root = git(os.getcwd(), "rev-parse", "--show-toplevel").strip()
    # One run at a time per tree: runs share the builds and the backup.
    os.makedirs(os.path.join(root, "build", "mutate"), exist_ok=True)
    lock = open(os.path.join(root, "build", "mutate", "lock"), "w")
    try:
        fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        raise SystemExit("mutate: another run is under way in this tree")
    tree = Tree(root)
    recovered = tree.recover()
    if recovered:
        print(f"mutate: put back {recovered}, which an earlier run left mutated", flush=True)

    paths = args.paths or list(SOURCE_DIRS)
    paths = [p for p in paths if os.path.exists(os.path.join(root, p))]
    mutations = collect(root, args.base, paths)
    random.Random(args.seed).shuffle(mutations)
    if args.count > 0:
        mutations = mutations[: args.count]
    if args.list:
        for m in mutations:
            print(m.describe())
        print(f"{len(mutations)} mutations")
        return 0
    if not mutations:
        print("mutate: no mutations in the lines touched")
        return 0

    log_dir = os.path.join(root, "build", "mutate")
    os.makedirs(log_dir, exist_ok=True)
    for preset in ("native", "win32"):
        open(os.path.join(log_dir, f"{preset}.log"), "w").close()
    before = {}
    for m in mutations:
        with open(os.path.join(root, m.path), "rb") as f:
            before.setdefault(m.path, f.read())

    for sig in STOP_SIGNALS:
        signal.signal(sig, on_signal)
    builds = {}
    results = {"caught": [], "survived": [], "not compiled": []}
    start = time.monotonic()
    interrupted = None
    try:
        for preset in sorted({p for m in mutations for p in presets_for(m.path)}):
            print(f"mutate: building and testing {preset} as it is", flush=True)
            builds[preset] = Build(root, preset, args.jobs, args.timeout, args.exclude, log_dir)
            builds[preset].baseline()
        for number, m in enumerate(mutations, start=1):
            elapsed = time.monotonic() - start
            if args.minutes and elapsed > args.minutes * 60:
                print(f"mutate: time budget spent after {number - 1} mutations", flush=True)
                break
            lines = before[m.path].decode("utf-8", errors="surrogateescape").split("\n")
            if lines[m.line - 1] != m.original:
                raise SystemExit(f"mutate: {m.path}:{m.line} is not the line the mutation was made for")
            lines[m.line - 1] = m.mutated
            mutant = "\n".join(lines).encode("utf-8", errors="surrogateescape")
            try:
                tree.plant(m.path, mutant)
                outcome = "survived"
                for index, preset in enumerate(presets_for(m.path)):
                    if not builds[preset].build():
                        # A line only one build compiles may not build in the other.
                        if index == 0:
                            outcome = "not compiled"
                            break
                        continue
                    if not builds[preset].test():
                        outcome = f"caught ({preset})" if index else "caught"
                        break
            finally:
                tree.restore()
            results[outcome.split(" ")[0] if outcome.startswith("caught") else outcome].append(m)
            print(f"[{number}/{len(mutations)}] {outcome}: {m.describe()}", flush=True)
    except Interrupted as e:
        interrupted = str(e)
    except KeyboardInterrupt:
        interrupted = "SIGINT"
    finally:
        tree.restore()
        for process in list(running):
            stop(process)
        for path, data in before.items():
            with open(os.path.join(root, path), "rb") as f:
                if f.read() != data:
                    print(f"mutate: {path} differs from before the run", file=sys.stderr)

    minutes = (time.monotonic() - start) / 60
    tried = sum(len(v) for v in results.values())
    report = [f"tried {tried}: caught {len(results['caught'])}, "
              f"survived {len(results['survived'])}, not compiled {len(results['not compiled'])}; "
              f"{minutes:.1f} minutes (base {args.base}, seed {args.seed})"]
    if results["survived"]:
        report.append("survived:")
        report.extend("  " + m.describe() for m in sorted(
            results["survived"], key=lambda m: (m.path, m.line, m.kind)))
    if interrupted:
        report.append(f"interrupted ({interrupted}); the tree is as it was")
    text = "\n".join(report)
    print(text)
    with open(os.path.join(log_dir, "last-run.txt"), "w") as f:
        f.write(text + "\n")
    return 130 if interrupted else 0


if __name__ == "__main__":
    sys.exit(main())
