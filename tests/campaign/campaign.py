"""The differential campaign: writes hostile INI files, asks the DLL under
Wine and the portable library the same requests through one runner each,
compares the answers byte for byte and sorts every difference into a class.
Fails when a difference falls in no class, or in a class that
known_differences.txt does not name.

usage: python3 campaign.py --wine-runner EXE --dll DLL --native-runner EXE
           --so SO [--wine WINE] [--files N] [--seed S | --seed-from DIR]
           [--work DIR]
"""

import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generate  # noqa: E402

# Without a commit to derive it from, every run uses this seed.
FIXED_SEED = 20261222
# A runner that answers nothing for this long is taken to hang.
RUNNER_TIMEOUT = 600
# Differences shown in full per class in the report; all go to the log.
SHOWN_PER_CLASS = 3


def seed_from(directory):
    try:
        head = subprocess.run(["git", "-C", directory, "rev-parse", "HEAD"], check=True,
                              capture_output=True, text=True).stdout.strip()
        return int(head[:15], 16), head[:12]
    except (OSError, subprocess.CalledProcessError, ValueError):
        return FIXED_SEED, None


def read_known(path):
    """Class names and their notes, one per line: NAME NOTE; # comments."""
    known = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.strip()
            if line and not line.startswith("#"):
                name, _, note = line.partition(" ")
                known[name] = note.strip()
    return known


def write_cases(cases, folder):
    os.makedirs(folder)
    requests, owners = [], []
    for name, data, file_requests, tags in cases:
        if name is not None:
            path = os.path.join(os.fsencode(folder), name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as out:
                out.write(data)
        for request in file_requests:
            requests.append(request)
            owners.append(tags)
    return requests, owners


def all_cases(seed, files, folder_length):
    for case in generate.boundary_files():
        yield case + (set(),)
    for case in generate.block_offset_files():
        yield case + (set(),)
    for case in generate.long_name_files():
        yield case + (set(),)
    for case in generate.long_path_files(folder_length):
        yield case + (set(),)
    yield from generate.random_files(seed, files)


def run_side(command, prefix, request_file, answer_file, total, env, to_runner=lambda p: p):
    """Answers of one runner as {index: bytes or None for a null handle};
    a request that ended its process maps to ("crash", status)."""
    answers = {}
    first = 0
    if os.path.exists(answer_file):
        os.remove(answer_file)
    while first < total:
        try:
            status = subprocess.run(
                command + [to_runner(request_file), to_runner(answer_file), str(first), prefix],
                env=env, timeout=RUNNER_TIMEOUT, stdin=subprocess.DEVNULL).returncode
        except subprocess.TimeoutExpired:
            status = "hang"
        last = first - 1
        with open(answer_file, "rb") as lines:
            for line in lines:
                index, _, text = line.rstrip(b"\n").partition(b" ")
                index = int(index)
                answers[index] = None if text == b"null" else bytes.fromhex(text.decode())
                last = max(last, index)
        if last + 1 >= total:
            break
        if status == 0:
            raise RuntimeError("%s stopped at request %d without a fault" % (command[0], last + 1))
        # The runner's own exit codes for a bad command line or plug-in.
        # A Unix exit status keeps only the low byte of a fault's code.
        if status in (2, 4) and last < first:
            raise RuntimeError("%s could not start (exit %d)" % (command[0], status))
        answers[last + 1] = ("crash", status)
        first = last + 2
    return answers


def wine_path(path):
    """The name Wine gives a path of the machine: its root is drive Z:."""
    return "Z:" + path.replace("/", "\\")


# The list separator of the run's locale, as the DLL's answers show it.
SEPARATOR = b","


def items_of(answer):
    if not isinstance(answer, bytes) or len(answer) < 2 or answer[:1] != b"[":
        return None
    inner = answer[1:-1]
    return [] if inner == b"" else inner[1:-1].split(b'"' + SEPARATOR + b'"')


def separator_of(requests, wine_answers):
    """The separator of the DLL's answers about the files built to give
    several items: "," unless they are all joined by another byte."""
    for index, request in enumerate(requests):
        owed, wine = request.expected, wine_answers.get(index)
        if owed is None or b'","' not in owed or not isinstance(wine, bytes):
            continue
        if wine == owed:
            return b","
        for separator in (b";", b"\xba"):
            if wine == owed.replace(b'","', b'"' + separator + b'"'):
                return separator
    return b","


# Characters of the double-byte code pages that Windows compares with the
# letter before them, which no table of characters says: the sound marks,
# the iteration and prolonged sound marks, and the modifier low macron.
CONTEXT_MARKS = {
    932: "\u2015\u3005\u309d\u309e\u30fc\u30fd\u30fe\uff70\u309b\u309c\uff9e\uff9f",
    936: "\u3005\u309d\u309e\u30fc\u30fd\u30fe\u309b\u309c",
    950: "\u02cd",
}


def has_context_mark(name):
    marks = CONTEXT_MARKS.get(generate.CODE_PAGE.number)
    if not marks:
        return False
    text = name.decode(generate.CODE_PAGE.codec, errors="replace")
    return any(c in marks for c in text)


# The bytes above 0x7F that code page 1252 comparison treats otherwise than
# byte for byte: letters with another case, the sharp s (equal to "ss") and
# the soft hyphen (ignored).
CP1252_FOLDED = (set(range(0xC0, 0xFF)) - {0xD7, 0xF7}) | {
    0x8A, 0x9A, 0x8C, 0x9C, 0x8E, 0x9E, 0x9F, 0xFF, 0xAD}


def has_high_bytes(name):
    return any(c >= 0x80 for c in name)


def has_folded_bytes(name):
    return any(c in CP1252_FOLDED for c in name)


def key_of(item):
    return item.partition(b"=")[0]


def classify(request, tags, wine, native, folder_length):
    """The class of one difference, or "unclassified". folder_length: the
    length of the campaign folder's name as the DLL is given it."""
    if "odd-utf16" in tags:
        return "odd-length-utf16"
    if isinstance(native, tuple):
        return "native-crash"
    if (not request.names and request.section is not None
            and len(request.section) >= 32767) or (request.literal and len(request.file) >= 259):
        return "long-request-name"
    if not request.literal and folder_length + len(request.file) >= 260:
        return "long-file-path"
    if isinstance(wine, tuple):
        return "unclassified"
    wine_items, native_items = items_of(wine), items_of(native)
    if wine_items is None or native_items is None:
        return "unclassified"
    # One answer may show several of the faults below at once.
    classes = []
    short_wine = [i for i in wine_items if len(key_of(i)) < 32767]
    short_native = [i for i in native_items if len(key_of(i)) < 32767]
    if not request.names and (short_wine, short_native) != (wine_items, native_items):
        classes.append("long-key-in-file")
        wine_items, native_items = short_wine, short_native
    if wine_items != native_items and len(wine_items) == len(native_items) and all(
            w == n or quoted_cut(w, n) for w, n in zip(wine_items, native_items)):
        classes.append("quoted-value-cut")
        wine_items = native_items
    if wine_items != native_items:
        names = [i if request.names else key_of(i) for i in wine_items + native_items]
        if request.section is not None:
            names.append(request.section)
        high = [n for n in names if has_high_bytes(n)]
        if any(has_context_mark(n) for n in high):
            classes.append("context-marks")
        elif any(has_folded_bytes(n) for n in high):
            classes.append("cp1252-names")
        else:
            classes.append("unclassified")
    return "+".join(classes) if classes else "unclassified"


def quoted_cut(wine_item, native_item):
    """Whether the DLL's item is the portable one less the last byte of a
    value of 2^k - 1 bytes, k >= 11."""
    value = len(native_item) - len(key_of(native_item)) - 1
    return (native_item.startswith(wine_item) and len(native_item) == len(wine_item) + 1
            and value >= 2047 and (value + 1) & value == 0)


def show(answer):
    if answer is None:
        return "null"
    if isinstance(answer, tuple):
        return "%s (status %s)" % answer
    text = repr(answer)
    return text if len(text) <= 300 else text[:240] + "... (%d bytes)" % len(answer)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine-runner", required=True)
    parser.add_argument("--dll", required=True)
    parser.add_argument("--native-runner", required=True)
    parser.add_argument("--so", required=True)
    parser.add_argument("--wine", default="wine")
    parser.add_argument("--files", type=int, default=3000)
    parser.add_argument("--seed", type=int)
    parser.add_argument("--seed-from", default=os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--work", default="campaign")
    parser.add_argument("--locale", default="C.UTF-8",
                        help="LC_ALL of the portable runner")
    parser.add_argument("--wine-locale", default="C",
                        help="LC_ALL of the Windows runner under Wine")
    parser.add_argument("--code-page", type=int, default=1252,
                        help="the ANSI code page of the locale, whose letters names are drawn from")
    parser.add_argument("--also-known", action="append", default=[],
                        help="a class that is known in this run too (NAME=NOTE)")
    parser.add_argument("--known", default=os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "known_differences.txt"))
    args = parser.parse_args()

    started = time.monotonic()
    if args.seed is not None:
        seed, commit = args.seed, None
    else:
        seed, commit = seed_from(args.seed_from)
    known = read_known(args.known)
    for extra in args.also_known:
        name, _, note = extra.partition("=")
        known[name] = note
    generate.use_code_page(args.code_page)
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    folder = os.path.join(work, "files")
    requests, owners = write_cases(
        all_cases(seed, args.files, len(wine_path(folder)) + 1), folder)
    request_file = os.path.join(work, "requests.txt")
    with open(request_file, "w") as out:
        for request in requests:
            out.write(request.line() + "\n")
    file_count = sum(len(files) for _, _, files in os.walk(folder))

    native_env = dict(os.environ, LC_ALL=args.locale)
    # Wine takes the user locale, and with it the code page and the list
    # separator, from LC_ALL; C gives code page 1252 and ",".
    wine_env = dict(os.environ, LC_ALL=args.wine_locale)
    # The two sides run at once: Wine's side takes most of the time.
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        wine_side = pool.submit(
            run_side, [args.wine, args.wine_runner, wine_path(args.dll)],
            wine_path(folder) + "\\", request_file, os.path.join(work, "wine-answers.txt"),
            len(requests), wine_env, wine_path)
        native_side = pool.submit(
            run_side, [args.native_runner, args.so], folder + "/", request_file,
            os.path.join(work, "native-answers.txt"), len(requests), native_env)
        wine_answers, native_answers = wine_side.result(), native_side.result()
    return report(args, seed, commit, known, work, file_count, requests, owners, wine_answers,
                  native_answers, started)


def report(args, seed, commit, known, work, file_count, requests, owners, wine_answers,
           native_answers, started):
    global SEPARATOR
    SEPARATOR = separator_of(requests, wine_answers)
    by_class = {}
    with open(os.path.join(work, "differences.txt"), "w") as log:
        for index, request in enumerate(requests):
            wine, native = wine_answers.get(index), native_answers.get(index)
            # The owed answers are written with ","; some locales separate
            # items with ";", which the comparison with Wine holds to.
            owed = request.expected
            if owed is not None and native != owed and isinstance(native, bytes):
                if native == owed.replace(b'","', b'"' + SEPARATOR + b'"'):
                    owed = native
            if owed is not None and native != owed:
                # Both builds may share a fault that no comparison shows.
                name = "not-as-built"
            elif wine == native and not isinstance(wine, tuple):
                continue
            else:
                name = classify(request, owners[index], wine, native,
                                len(wine_path(os.path.join(work, "files"))) + 1)
            by_class.setdefault(name, []).append(index)
            log.write("%d %s %s\n  wine:   %s\n  native: %s\n" % (
                index, name, request.line()[:200], show(wine), show(native)))
            if name == "not-as-built":
                log.write("  owed:   %s\n" % show(request.expected))
    # Two runners that find no file answer alike: make sure they read them.
    for side, answers in (("wine", wine_answers), ("native", native_answers)):
        listed = sum(1 for a in answers.values() if isinstance(a, bytes) and len(a) > 2)
        print("campaign: %s answered %d of %d requests with items" % (side, listed,
                                                                      len(requests)))
        if listed < len(requests) // 10:
            print("campaign: too few answers with items: the %s runner reads no files" % side)
            return 1
    unexplained = {name: cases for name, cases in by_class.items()
                   if any(part not in known for part in name.split("+"))}
    print("campaign: seed %d%s, %d files, %d requests, %d differences, %.1f s" % (
        seed, " (commit %s)" % commit if commit else "", file_count, len(requests),
        sum(len(c) for c in by_class.values()), time.monotonic() - started))
    for name in sorted(set(by_class) | set(known)):
        count = len(by_class.get(name, []))
        state = "NOT KNOWN" if name in unexplained else "known"
        print("  %-34s %6d  %s%s" % (name, count, state,
                                      ": " + known[name] if name in known else ""))
    for name, cases in sorted(unexplained.items()):
        for index in cases[:SHOWN_PER_CLASS]:
            print("%s: request %d: %s" % (name, index, requests[index].line()[:300]))
            print("  wine:   %s\n  native: %s" % (show(wine_answers.get(index)),
                                                show(native_answers.get(index))))
            if name == "not-as-built":
                print("  owed:   %s" % show(requests[index].expected))
            wine, native = wine_answers.get(index), native_answers.get(index)
            if isinstance(wine, bytes) and isinstance(native, bytes):
                same = next((i for i, (w, n) in enumerate(zip(wine, native)) if w != n),
                            min(len(wine), len(native)))
                print("  first difference at byte %d" % same)
    print("campaign: every difference is in %s" % os.path.join(work, "differences.txt"))
    return 1 if unexplained else 0


if __name__ == "__main__":
    sys.exit(main())
