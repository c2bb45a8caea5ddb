"""Runs every peer on every workload of the corpus, repetitions interleaved,
and writes the table, the raw numbers, the answer differences and the plot.

    runner.py --corpus DIR --native BUILD [--win32 BUILD] --out DIR [--repetitions N]

Each measurement is a process of its own, which reports the seconds its calls
took (start-up excluded); its peak resident set comes from GNU time. Within a
repetition every workload runs once per peer, the peers in a fresh shuffled
order; the ratio to the limit is taken inside each repetition and the median
of those ratios is reported, so a slow moment of the shared machine hits a
peer and its limit alike.
"""
import argparse
import json
import os
import random
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# Each value request costs ~0.2 ms or more under Wine and Wine's lookup is a
# linear scan, so the Win32 peers skip the 100k-key sections and call the
# small file fewer times; their times are reported per call.
WINE_MAX_KEYS = 10000
WINE_SMALL_CALLS = 200

PEERS = ["ours", "inih", "configparser", "ours_dll", "kernel32", "limit"]
LABELS = {
    "ours": "ours (portable)",
    "inih": "inih",
    "configparser": "configparser",
    "ours_dll": "our DLL (wine)",
    "kernel32": "kernel32 requests (wine)",
    "limit": "limit",
}


def read_workloads(corpus):
    with open(os.path.join(corpus, "workloads.tsv")) as table:
        header = table.readline().rstrip("\n").split("\t")
        rows = [dict(zip(header, line.rstrip("\n").split("\t"))) for line in table]
    for row in rows:
        for field in ("size", "calls", "bytes"):
            row[field] = int(row[field])
    return rows


class Peers:
    def __init__(self, args):
        self.native = os.path.join(args.native, "bench", "peers")
        self.win32 = os.path.join(args.win32, "bench", "peers") if args.win32 else None
        self.corpus = args.corpus
        self.wine_env = None
        if args.win32:
            self.wine_env = dict(os.environ, WINEPREFIX=os.path.join(args.win32, "wineprefix"),
                                 WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")

    def available(self):
        found = ["ours", "configparser", "limit"]
        if os.path.exists(os.path.join(self.native, "peer_inih")):
            found.append("inih")
        if self.win32:
            found += ["ours_dll", "kernel32"]
        return [p for p in PEERS if p in found]

    def calls(self, peer, workload):
        if peer in ("ours_dll", "kernel32") and workload["calls"] > 1:
            return WINE_SMALL_CALLS
        return workload["calls"]

    def command(self, peer, workload, calls, dump=False):
        """The argv of one measurement, or None when the peer skips it."""
        path = os.path.join(self.corpus, workload["file"])
        job = [workload["operation"], path, workload["section"] or "-", str(calls)]
        if peer in ("ours_dll", "kernel32"):
            if workload["operation"] == "values" and workload["size"] > WINE_MAX_KEYS:
                return None
            mode = "ours" if peer == "ours_dll" else "requests"
            argv = ["wine", os.path.join(self.win32, "peer_driver.exe"), mode] + job
        elif peer in ("ours", "limit"):
            argv = [os.path.join(self.native, "peer_driver"), peer] + job
        elif peer == "inih":
            argv = [os.path.join(self.native, "peer_inih")] + job
        else:
            argv = [sys.executable, os.path.join(HERE, "peer_configparser.py")] + job
        return argv + (["--dump"] if dump else [])

    def env(self, peer):
        return self.wine_env if peer in ("ours_dll", "kernel32") else None


def run_once(argv, env):
    """(seconds reported, peak RSS in KiB) of one measurement process."""
    # A child forked from this interpreter would start with its peak resident
    # set already at the interpreter's size (the peak survives exec), so the
    # small GNU time forks the peer and reads its peak.
    with tempfile.NamedTemporaryFile("r") as peak:
        result = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak.name] + argv,
                                stdout=subprocess.PIPE, stdin=subprocess.DEVNULL, env=env)
        if result.returncode != 0:
            raise RuntimeError(f"{' '.join(argv)} exited {result.returncode}")
        return float(result.stdout.split()[0]), int(peak.read().split()[-1])


def dump(argv, env):
    result = subprocess.run(argv, capture_output=True, env=env, stdin=subprocess.DEVNULL)
    return result.stdout.decode("latin-1").replace("\r\n", "\n").split("\n")[:-1]


def folded_name(item):
    return item.split("=", 1)[0].lower()


def first_difference(ours, theirs):
    """A sentence with one example of each kind of difference, or None."""
    if ours == theirs:
        return None
    ours_set, theirs_set = set(ours), set(theirs)
    only_ours = [item for item in ours if item not in theirs_set]
    only_theirs = [item for item in theirs if item not in ours_set]
    theirs_by_name = {}
    for item in only_theirs:
        theirs_by_name.setdefault(folded_name(item), item)
    spelling, value, missing = [], [], []
    for item in only_ours:
        other = theirs_by_name.pop(folded_name(item), None)
        if other is None:
            missing.append(item)
        elif other.split("=", 1)[1:] == item.split("=", 1)[1:]:
            spelling.append((item, other))
        else:
            value.append((item, other))
    extra = list(theirs_by_name.values())
    parts = []
    if spelling:
        parts.append(f"{len(spelling)} names spelled otherwise (ours `{spelling[0][0]}`, "
                     f"theirs `{spelling[0][1]}`)")
    if value:
        parts.append(f"{len(value)} other values (ours `{value[0][0]}`, theirs `{value[0][1]}`)")
    if missing:
        parts.append(f"{len(missing)} items only ours (`{missing[0]}`)")
    if extra:
        parts.append(f"{len(extra)} items only theirs (`{extra[0]}`)")
    if not parts:
        for a, b in zip(ours, theirs):
            if a != b:
                parts.append(f"same items in another order (ours `{a}` where theirs is `{b}`)")
                break
    return "; ".join(parts) or f"{len(ours)} items against {len(theirs)}"


def compare_answers(peers, workloads, names):
    """Per workload and peer, how its answer differs from ours (None: same)."""
    differences = {}
    for workload in workloads:
        argv = peers.command("ours", workload, 1, dump=True)
        ours = dump(argv, None)
        for peer in names:
            # The bare requests are not a reader of their own: they list
            # every line, unmerged, by design.
            if peer in ("ours", "limit", "kernel32"):
                continue
            argv = peers.command(peer, workload, 1, dump=True)
            if argv is None:
                continue
            differences[(workload["name"], peer)] = first_difference(ours, dump(argv, peers.env(peer)))
    return differences


def median(values):
    return statistics.median(values) if values else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--corpus", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("--win32")
    parser.add_argument("--out", required=True)
    parser.add_argument("--repetitions", type=int, default=5)
    args = parser.parse_args()

    workloads = read_workloads(args.corpus)
    peers = Peers(args)
    names = peers.available()
    empty = os.path.join(args.corpus, "empty.ini")
    open(empty, "w").close()

    # The resident set of each peer doing nothing much: its start-up cost.
    baseline = {}
    empty_workload = {"name": "empty", "file": "empty.ini", "operation": "names", "section": "",
                      "size": 0, "calls": 1}
    for peer in names:
        argv = peers.command(peer, empty_workload, 1)
        baseline[peer] = min(run_once(argv, peers.env(peer))[1] for _ in range(3))

    # One untimed round: files into the page cache, Wine's profile cache warm.
    for workload in workloads:
        for peer in names:
            argv = peers.command(peer, workload, 1)
            if argv:
                run_once(argv, peers.env(peer))

    seconds = {}  # (workload, peer) -> per-call seconds of each repetition
    ratios = {}
    rss = {}
    shuffle = random.Random(6)
    for repetition in range(args.repetitions):
        for workload in workloads:
            order = list(names)
            shuffle.shuffle(order)
            this = {}
            for peer in order:
                calls = peers.calls(peer, workload)
                argv = peers.command(peer, workload, calls)
                if argv is None:
                    continue
                took, peak = run_once(argv, peers.env(peer))
                this[peer] = took / calls
                seconds.setdefault((workload["name"], peer), []).append(took / calls)
                rss.setdefault((workload["name"], peer), []).append(peak)
            for peer, took in this.items():
                ratios.setdefault((workload["name"], peer), []).append(took / this["limit"])
        print(f"repetition {repetition + 1} of {args.repetitions} done", file=sys.stderr)

    differences = compare_answers(peers, workloads, names)
    os.makedirs(args.out, exist_ok=True)
    raw = {
        "repetitions": args.repetitions,
        "workloads": workloads,
        "peers": names,
        "baseline_rss_kib": baseline,
        "seconds_per_call": {f"{w}|{p}": v for (w, p), v in seconds.items()},
        "ratio_to_limit": {f"{w}|{p}": v for (w, p), v in ratios.items()},
        "peak_rss_kib": {f"{w}|{p}": v for (w, p), v in rss.items()},
        "differences": {f"{w}|{p}": v for (w, p), v in differences.items()},
        "wine_max_keys": WINE_MAX_KEYS,
        "wine_small_calls": WINE_SMALL_CALLS,
    }
    with open(os.path.join(args.out, "peers.json"), "w") as out:
        json.dump(raw, out, indent=1)
    write_table(raw, os.path.join(args.out, "peers.md"))
    from plot import write_plot  # matplotlib only now, after the measurements

    write_plot(raw, os.path.join(args.out, "peers.png"), LABELS)


def format_time(seconds):
    if seconds is None:
        return "—"
    if seconds >= 1:
        return f"{seconds:.2f} s"
    if seconds >= 1e-3:
        return f"{seconds * 1e3:.2f} ms"
    return f"{seconds * 1e6:.1f} µs"


def write_table(raw, path):
    names = raw["peers"]
    lines = [f"Medians of {raw['repetitions']} interleaved repetitions; time per call, "
             "then (in brackets) the median of the per-repetition ratios to the limit.", ""]
    lines.append("| workload | file | " + " | ".join(LABELS[p] for p in names) + " |")
    lines.append("|---|---:|" + "---:|" * len(names))
    for w in raw["workloads"]:
        cells = []
        for p in names:
            s = median(raw["seconds_per_call"].get(f"{w['name']}|{p}", []))
            r = median(raw["ratio_to_limit"].get(f"{w['name']}|{p}", []))
            cells.append("—" if s is None else format_time(s) if p == "limit"
                         else f"{format_time(s)} ({r:.1f}×)")
        lines.append(f"| {w['name']} | {w['bytes'] / 1e3:.0f} kB | " + " | ".join(cells) + " |")
    lines += ["", "Peak resident set (MiB) of the measurement process, and in brackets its "
              "growth over the same peer on an empty file, as a multiple of the file size.", ""]
    lines.append("| workload | " + " | ".join(LABELS[p] for p in names) + " |")
    lines.append("|---|" + "---:|" * len(names))
    for w in raw["workloads"]:
        cells = []
        for p in names:
            peaks = raw["peak_rss_kib"].get(f"{w['name']}|{p}")
            if not peaks:
                cells.append("—")
                continue
            peak = median(peaks)
            growth = max(0, peak - raw["baseline_rss_kib"][p]) * 1024 / w["bytes"]
            cells.append(f"{peak / 1024:.1f} ({growth:.1f}×)")
        lines.append(f"| {w['name']} | " + " | ".join(cells) + " |")
    lines += ["", "Answers that differ from ours (first example of each):", ""]
    for key, difference in raw["differences"].items():
        if difference:
            workload, peer = key.split("|")
            lines.append(f"- {workload}, {LABELS[peer]}: {difference}")
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
