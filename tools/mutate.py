#!/usr/bin/env python3
"""Plants faults in the lines a change touched and reports those the tests miss.

    tools/mutate.py [BASE] [PATH ...] [-n N] [--minutes M] [--seed S]
                    [--jobs J] [--timeout SECONDS] [--whole] [--no-fast]
                    [--preset P] [--tests REGEX] [--from FILE] [--list]

Options and paths may come in any order (`tools/mutate.py main --list
reader/`). BASE (default HEAD) is what `git diff BASE` compares the working
tree with: the lines it shows as added or changed, and every line of new
files, in the library's, the reader's and the host's sources and in the
platform's tables (platform/*.txt). With --whole, every line of the files
under PATH counts, changed or not. On those lines the command makes every
mutation of a few kinds a developer's slip makes: a comparison turned (< and
<=, > and >=, == and !=), a constant one more or one less, a bit mask's
constant with its top bit cleared or the bit above it set, && and ||
swapped, a statement or return dropped, a guard (an if that returns,
breaks, continues or throws) dropped whole, one operand of a condition's
chain of && or || dropped, an if's condition forced true or false, a loop's
bound or the right side of any <, <=, > or >= moved by one either way, an
environment variable never read (its name in the call made one nobody
sets), and a table row changed (a row of a brace-initialised table made its
neighbour's copy; in a platform/*.txt table, a number of the row one more).
It tries a random sample of them (N, or until the time budget runs out), one
at a time: it writes the mutant into the file, builds the preset the file
belongs to (win32 for *_win32 files and for the platform's tables, which
the Windows build checks against the service, posix_* and *_posix files
native, the rest native and, if the native tests pass, win32 too) in a
build folder of its own (build/mutate-PRESET), runs ctest there with a time
limit, and puts the file back. In the native build the tests labelled
`fast` run first, and the whole suite only when none of them fails (with
--no-fast, or when no test has the label, the whole suite alone). A mutant
the tests fail on (or time out on) in any of those builds is caught; one
they pass in all survived; one that does not build counts as not compiled.
--preset keeps to one build, --tests to the ctest tests whose names match,
--from to the mutations a file lists (the survivors of an earlier run, to
check them again once tests were added).
Survivors are listed as file:line and the mutation, and the figures per
file, with no score.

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

SOURCE_DIRS = ("plugin", "functions", "platform", "codepage", "reader", "host", "common", "shared",
               "sortkey")
# Rooms only the portable build compiles.
NATIVE_DIRS = ("sortkey",)
SOURCE_SUFFIXES = (".cpp", ".cc", ".c", ".h", ".hpp")
# Tables the platform reads, each derived from the service's answers and
# checked against it by the Windows build.
TABLE_DIRS = ("platform",)
TABLE_SUFFIXES = (".txt",)
FAST_LABEL = "fast"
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


def is_table(path):
    return path.split("/", 1)[0] in TABLE_DIRS and path.endswith(TABLE_SUFFIXES)


def is_source(path):
    return (path.split("/", 1)[0] in SOURCE_DIRS and path.endswith(SOURCE_SUFFIXES)
            or is_table(path))


def presets_for(path):
    """The builds a file is compiled in, the quicker first: Win32-only files
    in win32, POSIX-only files in native, the rest in both. A table derived
    from the service goes to the build that checks it against the service."""
    if is_table(path):
        return ["win32"]
    stem = os.path.splitext(os.path.basename(path))[0]
    if stem.endswith("_win32") or stem.startswith("win32_"):
        return ["win32"]
    if stem.endswith("_posix") or stem.startswith("posix_") or path.split("/", 1)[0] in NATIVE_DIRS:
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
RELATIONS = ("<", "<=", ">", ">=")
# A guard: an if whose statement leaves at once.
GUARD_RE = re.compile(r"^(?:else\s+)?if\s*\(")
LEAVES_RE = re.compile(r"^\s*(?:return\b|break\s*;|continue\s*;|throw\b)")
# The name of an environment variable, as a call's argument.
ENVIRONMENT_RE = re.compile(r'(?<=[(,])\s*"(LANG|LANGUAGE|LC_[A-Z]+|[A-Z][A-Z0-9]*_[A-Z0-9_]+)"')
NEVER_SET = "_UNSET_BY_MUTATION"
# A row of a brace-initialised table: a line that is one braced initialiser.
TABLE_ROW_RE = re.compile(r"^\s*\{.*\},?\s*$")
MASK_OPERATOR_RE = re.compile(r"(?:[&|^]=?|<<|>>)\s*$")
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


def operand_end(code, start):
    """Where the operand that begins at start ends: at the first &&, ||, ?,
    :, comma, ; or unmatched closing bracket at its own depth."""
    depth = 0
    i = start
    while i < len(code):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            if depth == 0:
                break
            depth -= 1
        elif depth == 0 and (code.startswith("&&", i) or code.startswith("||", i)
                             or c in "?:,;"):
            break
        i += 1
    while i > start and code[i - 1] == " ":
        i -= 1
    return i


def chain_operands(code, start, end):
    """(operator, [(start, end)]) of the condition code[start:end] when it is
    a chain of two or more operands joined by one of && and || at its own
    depth; None otherwise."""
    depth = 0
    cuts = []
    for i in range(start, end):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif depth == 0 and code.startswith(("&&", "||"), i) and code[i - 1] == " ":
            cuts.append((i, code[i : i + 2]))
        elif depth == 0 and c == "?":
            return None
    if not cuts or len({op for _, op in cuts}) != 1:
        return None
    spans = []
    begin = start
    for at, _ in cuts:
        spans.append((begin, at))
        begin = at + 2
    spans.append((begin, end))
    return cuts[0][1], spans


def mask_variants(literal, suffix):
    """A mask with its highest set bit cleared, and with the bit above it set."""
    value = int(literal, 16) if literal[:2] in ("0x", "0X") else int(literal, 10)
    if value < 2:
        return []
    top = value.bit_length() - 1
    out = []
    for new in (value & ~(1 << top), value | (1 << (top + 1))):
        if new in (value - 1, value + 1):
            continue  # the constant's own mutation
        if literal[:2] in ("0x", "0X"):
            digits = f"{new:X}" if any(ch.isupper() for ch in literal[2:]) else f"{new:x}"
            if len(digits) > len(literal) - 2:
                continue  # wider than the constant's type may be
            text = literal[:2] + digits.zfill(len(literal) - 2)
        else:
            text = str(new)
        out.append((f"mask {literal}{suffix} -> {text}{suffix}", text + suffix))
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


def mutations_of_line(path, number, line, code, previous_code, previous_line=""):
    """Every mutation of one line; code is the line masked, previous_code
    the last code line before it (previous_line as it stands)."""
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
        # A hex constant, or one an operator of bits takes, is a mask.
        literal = match.group(1)
        if literal[:2] in ("0x", "0X") or MASK_OPERATOR_RE.search(code[: match.start()]):
            for kind, text in mask_variants(literal, match.group(2)):
                add(kind, match.start(), match.end(), text)

    for_headers = []
    for match in FOR_RE.finditer(code):
        close = matching_paren(code, match.end() - 1)
        if close is not None:
            for_headers.append((match.end(), close))
    for match in COMPARISON_RE.finditer(code):
        op = match.group(1)
        if op not in RELATIONS or any(a <= match.start() < b for a, b in for_headers):
            continue  # in a for header the loop's own bound is moved
        rhs_start = match.end() + 1
        rhs_end = operand_end(code, rhs_start)
        rhs = line[rhs_start:rhs_end]
        if not rhs.strip() or NUMBER_RE.fullmatch(rhs.strip()) or "<" in rhs or ">" in rhs:
            continue  # a constant's own mutation moves it; a template is no operand
        simple = re.fullmatch(r"[\w.()>\-\[\]:]+", rhs.strip())
        for sign in ("+", "-"):
            add(f"bound {rhs.strip()} -> {rhs.strip()} {sign} 1", rhs_start, rhs_end,
                f"{rhs} {sign} 1" if simple else f"({rhs}) {sign} 1")

    for match in ENVIRONMENT_RE.finditer(line):
        name = match.group(1)
        at = match.start(1)
        if code is None or code[at - 1] != '"':
            continue
        add(f"environment variable {name} never read", at, at + len(name), name + NEVER_SET)

    if TABLE_ROW_RE.match(code) and previous_code and TABLE_ROW_RE.match(previous_code):
        row = previous_line.strip().rstrip(",")
        if row != line.strip().rstrip(","):
            start = len(line) - len(line.lstrip())
            end = len(line.rstrip())
            trailing = "," if line.rstrip().endswith(",") else ""
            add("table row changed: the row before it copied", start, end, row + trailing)

    for match in IF_RE.finditer(code):
        if match.group(1) == "while":
            continue
        close = matching_paren(code, match.end() - 1)
        if close is None or "constexpr" in code[match.start() : match.end() + 10]:
            continue
        for forced in ("true", "false"):
            add(f"branch forced {forced}", match.end(), close, forced)
        chain = chain_operands(code, match.end(), close)
        if chain is not None:
            op, spans = chain
            for index, (a, b) in enumerate(spans):
                # The operand with the operator that joins it to the rest.
                if index + 1 < len(spans):
                    cut_start, cut_end = a, spans[index + 1][0]
                else:
                    cut_start, cut_end = spans[index - 1][1], b
                    while cut_start > spans[index - 1][0] and code[cut_start - 1] == " ":
                        cut_start -= 1
                part = line[a:b].strip()
                add(f"condition part dropped: {part}", cut_start, cut_end,
                    "" if index + 1 < len(spans) else "")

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
        # A guard on one line goes whole, its test with it; what stays, an
        # if with an empty statement, is no other mutant.
        start = len(code) - len(code.lstrip())
        body = code[start:]
        guard = GUARD_RE.match(body)
        close = matching_paren(body, guard.end() - 1) if guard else None
        if guard and not body.startswith("else") and close is not None \
                and LEAVES_RE.match(body[close + 1 :]):
            add("guard dropped", start, len(code.rstrip()), "{}")
        else:
            kind = "return dropped" if statement.startswith("return") else "statement dropped"
            add(kind, span[0], span[1], "{}")
    return found


def table_mutations(path, text, wanted_lines):
    """A number of each data row one more: the rows of a platform table
    are numbers after an optional name, and # begins a comment."""
    found = []
    for index, line in enumerate(text.split("\n"), start=1):
        if index not in wanted_lines:
            continue
        body = line.split("#", 1)[0]
        match = re.search(r"(?<![\w.])(0[xX][0-9a-fA-F]+|[0-9a-fA-F]*\d[0-9a-fA-F]*)(?![\w.])", body)
        if not body.strip() or match is None:
            continue
        literal = match.group(1)
        hex_digits = literal[2:] if literal[:2] in ("0x", "0X") else literal
        base = 16 if literal[:2] in ("0x", "0X") or re.search("[a-fA-F]", literal) else 10
        value = int(hex_digits, base) + 1
        if base == 16:
            digits = f"{value:X}" if not re.search("[a-f]", hex_digits) else f"{value:x}"
            text_new = literal[: len(literal) - len(hex_digits)] + digits.zfill(len(hex_digits))
        else:
            text_new = str(value).zfill(len(literal))
        found.append(Mutation(path, index, f"table row changed: {literal} -> {text_new}", line,
                              replaced(line, match.start(1), match.end(1), text_new)))
    return found


def mutations_of_file(path, text, wanted_lines):
    if is_table(path):
        return table_mutations(path, text, wanted_lines)
    lines = text.split("\n")
    masked = mask_lines(lines)
    found = []
    previous = ""
    previous_line = ""
    for index, (line, code) in enumerate(zip(lines, masked), start=1):
        if code is None:
            continue
        if index in wanted_lines and code.strip():
            found.extend(mutations_of_line(path, index, line, code, previous, previous_line))
        if code.strip():
            previous = code
            previous_line = line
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
    def __init__(self, root, preset, jobs, test_timeout, exclude, log_dir, fast_label=None,
                 include=None):
        self.root = root
        self.preset = preset
        self.jobs = jobs
        self.test_timeout = test_timeout
        self.exclude = exclude
        self.include = include
        self.dir = os.path.join(root, "build", f"mutate-{preset}")
        self.log = os.path.join(log_dir, f"{preset}.log")
        self.baseline_seconds = None
        # The label of the tests run first; None when there are none.
        self.fast_label = fast_label
        self.fast_seconds = None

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

    def _ctest(self, label, seconds):
        command = ["ctest", "--test-dir", self.dir, "-j", str(self.jobs), "--stop-on-failure",
                   "-E", self.exclude]
        if label is not None:
            command += ["-L", f"^{re.escape(label)}$"]
        if self.include is not None:
            command += ["-R", self.include]
        # Each test keeps its own limit; the suite's is twice its time as it
        # is, since a suite of many short tests can outlast any one test's
        # limit.
        if seconds is None:
            limit = 4 * 3600
        else:
            limit = max(self.test_timeout * 2 + 60, int(seconds * 2) + 60)
        return run(command, self.root, self.log, limit) == 0

    def count_labelled(self, label):
        """How many tests carry label (ctest -N)."""
        command = ["ctest", "--test-dir", self.dir, "-N", "-E", self.exclude,
                   "-L", f"^{re.escape(label)}$"]
        out = subprocess.run(command, cwd=self.root, capture_output=True, text=True).stdout
        match = re.search(r"Total Tests:\s*(\d+)", out)
        return int(match.group(1)) if match else 0

    def test(self):
        """(passed, stage): the fast tests first, where there are any, then
        the whole suite only when they pass."""
        if self.fast_label is not None:
            if not self._ctest(self.fast_label, self.fast_seconds):
                return False, "fast"
        return self._ctest(None, self.baseline_seconds), "suite"

    def baseline(self):
        """Builds and tests the tree as it is: it must pass, or every mutant
        would look caught."""
        self.configure()
        if not self.build():
            raise SystemExit(f"mutate: the {self.preset} build fails before any mutation; "
                             f"see {self.log}")
        if self.fast_label is not None:
            count = self.count_labelled(self.fast_label)
            if count == 0:
                print(f"mutate: no {self.preset} test is labelled {self.fast_label}; "
                      f"each mutant runs the whole suite", flush=True)
                self.fast_label = None
            else:
                start = time.monotonic()
                if not self._ctest(self.fast_label, None):
                    raise SystemExit(f"mutate: the {self.preset} {self.fast_label} tests fail "
                                     f"before any mutation; see {self.log}")
                self.fast_seconds = time.monotonic() - start
                print(f"mutate: {count} {self.preset} tests labelled {self.fast_label} run "
                      f"first ({self.fast_seconds:.0f} s)", flush=True)
        start = time.monotonic()
        if not self._ctest(None, None):
            raise SystemExit(f"mutate: the {self.preset} tests fail before any mutation; "
                             f"see {self.log}")
        self.baseline_seconds = time.monotonic() - start


# ------------------------------------------------------------ the run


def git(root, *args):
    return subprocess.run(["git", *args], cwd=root, check=True, capture_output=True,
                          text=True).stdout


def touched_lines(root, base, paths, whole=False):
    if whole:
        touched = {}
        for path in git(root, "ls-files", "--", *paths).split():
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                touched[path] = set(range(1, f.read().count("\n") + 2))
    else:
        diff = git(root, "diff", "-U0", "--no-color", "--no-ext-diff", base, "--", *paths)
        touched = parse_diff(diff)
    for path in git(root, "ls-files", "--others", "--exclude-standard", "--", *paths).split():
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            touched[path] = set(range(1, f.read().count("\n") + 2))
    return {p: lines for p, lines in touched.items() if is_source(p)}


def collect(root, base, paths, whole=False):
    mutations = []
    for path, lines in sorted(touched_lines(root, base, paths, whole).items()):
        with open(os.path.join(root, path), encoding="utf-8", errors="surrogateescape") as f:
            mutations.extend(mutations_of_file(path, f.read(), lines))
    return mutations


def parse_arguments(argv, root):
    """The options, with a first path that is no revision (or any, with
    --whole) read as a path, not as BASE."""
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
    parser.add_argument("--whole", action="store_true",
                        help="every line of the files under PATH, not only those changed")
    parser.add_argument("--no-fast", action="store_true",
                        help=f"run the whole suite at once, not the tests labelled "
                             f"{FAST_LABEL!r} first")
    parser.add_argument("--preset", action="append", choices=("native", "win32"),
                        help="only this build (may be given twice); mutants of files it does "
                             "not compile are left out")
    parser.add_argument("--tests", default=None,
                        help="ctest -R: only the tests whose names match (default all)")
    parser.add_argument("--from", dest="from_file", default=None,
                        help="only the mutations listed in this file, one a line as the "
                             "report lists them (e.g. the survivors of build/mutate/last-run.txt)")
    parser.add_argument("--list", action="store_true", help="only list the mutations")
    # Options may stand between the paths: `main --list reader/`.
    args = parser.parse_intermixed_args(argv)
    if os.path.exists(os.path.join(root, args.base)) and (args.whole or subprocess.run(
            ["git", "rev-parse", "--verify", "--quiet", args.base + "^{commit}"], cwd=root,
            capture_output=True).returncode != 0):
        args.paths.insert(0, args.base)
        args.base = "HEAD"
    return args


def main(argv=None):
    root = git(os.getcwd(), "rev-parse", "--show-toplevel").strip()
    args = parse_arguments(argv, root)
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
    mutations = collect(root, args.base, paths, args.whole)
    if args.preset:
        mutations = [m for m in mutations if set(presets_for(m.path)) & set(args.preset)]
    if args.from_file:
        with open(args.from_file, encoding="utf-8", errors="surrogateescape") as f:
            listed = {line.strip() for line in f}
        mutations = [m for m in mutations if m.describe() in listed]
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
        wanted = set(args.preset or ("native", "win32"))
        for preset in sorted({p for m in mutations for p in presets_for(m.path)} & wanted):
            print(f"mutate: building and testing {preset} as it is", flush=True)
            fast = None if args.no_fast or preset != "native" else FAST_LABEL
            builds[preset] = Build(root, preset, args.jobs, args.timeout, args.exclude, log_dir,
                                   fast, args.tests)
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
                for index, preset in enumerate(p for p in presets_for(m.path) if p in builds):
                    if not builds[preset].build():
                        # A line only one build compiles may not build in the other.
                        if index == 0:
                            outcome = "not compiled"
                            break
                        continue
                    passed, stage = builds[preset].test()
                    if not passed:
                        where = [preset] if index else []
                        if stage == "fast":
                            where.append("fast")
                        outcome = f"caught ({', '.join(where)})" if where else "caught"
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
    files = sorted({m.path for v in results.values() for m in v})
    if len(files) > 0:
        report.append("per file (tried, caught, survived, not compiled):")
        for path in files:
            counts = [sum(1 for m in results[k] if m.path == path)
                      for k in ("caught", "survived", "not compiled")]
            report.append(f"  {path}: {sum(counts)}, {counts[0]}, {counts[1]}, {counts[2]}")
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
