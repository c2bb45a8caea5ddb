"""The peer comparison's plot: time per call against size, log-log, one line
per peer, one panel per kind of workload."""
import statistics

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

PANELS = [
    ("names", "GetSectionNames", "sections in the file"),
    ("values", "GetSectionValues", "keys in the section"),
    ("values_repeats", "GetSectionValues, 10% case-variant repeats", "keys in the section"),
]


def kind(name):
    parts = name.split("_")
    if parts[0] not in ("names", "values") or not parts[1][0].isdigit():
        return None
    return parts[0] + ("_repeats" if name.endswith("_repeats") else "")


def write_plot(raw, path, labels):

    figure, axes = plt.subplots(1, len(PANELS), figsize=(15, 4.8), sharey=True)
    for axis, (panel, title, xlabel) in zip(axes, PANELS):
        workloads = [w for w in raw["workloads"] if kind(w["name"]) == panel]
        for peer in raw["peers"]:
            points = []
            for w in workloads:
                samples = raw["seconds_per_call"].get(f"{w['name']}|{peer}")
                if samples:
                    points.append((w["size"], statistics.median(samples)))
            if points:
                style = "--" if peer == "limit" else "-"
                axis.plot(*zip(*points), style, marker="o", label=labels[peer])
        axis.set_xscale("log")
        axis.set_yscale("log")
        axis.set_title(title)
        axis.set_xlabel(xlabel)
        axis.grid(True, which="both", alpha=0.3)
    axes[0].set_ylabel("seconds per call (median)")
    axes[-1].legend(fontsize=8)
    figure.tight_layout()
    figure.savefig(path, dpi=110)
