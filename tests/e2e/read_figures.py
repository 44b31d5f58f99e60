#!/usr/bin/env python3
"""Reads a run's figure files back as another program would: the JSON with
Python's json module, the CSV with its csv module. Checks every member the
manual page documents, in its order, and that both files hold the same
counters; then prints what the run's .asc shows of the same figures (the
start and end time, line mode's line, and the legend), in the .asc's words,
so that the caller can compare the two.

    read_figures.py FIGURES.json HALVES.csv
"""
import csv
import datetime
import json
import sys

MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()


def fail(text):
    print("read_figures.py: " + text, file=sys.stderr)
    sys.exit(1)


def check(condition, text):
    if not condition:
        fail(text)


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def stamp(text):
    t = datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S")
    return "%2d %s %d %02d:%02d:%02d" % (t.day, MONTHS[t.month - 1], t.year,
                                         t.hour, t.minute, t.second)


def main():
    json_path, csv_path = sys.argv[1:3]
    with open(json_path, "rb") as f:
        raw = f.read()
    figures = json.loads(raw.decode("utf-8"))
    keys = ["format", "start", "end", "window", "total_seconds",
            "busy_percent", "idle_percent", "lines", "peak", "events"]
    if "lines" not in figures:
        keys = [k for k in keys if k not in ("lines", "peak")]
    check(list(figures) == keys, "members %s" % list(figures))
    check(figures["format"] == 1, "format")
    window = figures["window"]
    check(list(window) == ["from", "to"], "window members %s" % list(window))
    first, end = window["from"], window["to"]
    check(0 <= first <= 23 and first < end <= first + 24, "window %s" % window)
    inside = [(2 * first + i) % 48 for i in range(2 * (end - first))]
    for key in keys:
        if key not in ("start", "end", "window", "events"):
            check(is_int(figures[key]), key + " is no integer")
    total = 0
    names = []
    for event in figures["events"]:
        check(list(event) == ["name", "graph", "color", "seconds", "percent",
                              "slots"], "event members %s" % list(event))
        check(isinstance(event["name"], str), "name")
        check(isinstance(event["graph"], str) and len(event["graph"]) == 1,
              "graph %r" % event["graph"])
        slots = event["slots"]
        check(len(slots) == 48 and all(is_int(s) and s >= 0 for s in slots),
              "slots of " + event["name"])
        check(all(slots[s] == 0 for s in range(48) if s not in inside),
              event["name"] + " has time outside the window")
        check(event["seconds"] == sum(slots), "seconds of " + event["name"])
        total += event["seconds"]
        names.append(event["name"])
    check(figures["total_seconds"] == total, "total_seconds")
    check(figures["busy_percent"] + figures["idle_percent"] == 100, "shares")

    with open(csv_path, "rb") as f:
        data = f.read()
    check(not data.startswith(b"\xef\xbb\xbf"), "a byte-order mark")
    check(data.endswith(b"\r\n") and data.count(b"\n") == data.count(b"\r\n"),
          "a line end other than CR LF")
    with open(csv_path, newline="", encoding="utf-8") as f:
        rows = list(csv.reader(f))
    check(rows[0] == ["time"] + names, "header %s" % rows[0])
    check(len(rows) == 1 + len(inside), "%d rows" % len(rows))
    cells = 0
    for row, slot in zip(rows[1:], inside):
        check(row[0] == "%02d:%02d" % (slot // 2, slot % 2 * 30),
              "time %s for slot %d" % (row[0], slot))
        for event, cell in zip(figures["events"], row[1:]):
            check(int(cell) == event["slots"][slot],
                  "%s at %s" % (event["name"], row[0]))
            cells += int(cell)
    check(cells == total, "the CSV's cells add up to %d" % cells)

    print("Start time: " + stamp(figures["start"]))
    print("End time:   " + stamp(figures["end"]))
    if "lines" in figures:
        print("Lines:      %d, at most %d busy at once" %
              (figures["lines"], figures["peak"]))
    print(" Total time %dh" % (total // 3600))
    for event in figures["events"]:
        if event["graph"] != " ":
            print(" %s %3d%% %s" % (event["graph"], event["percent"],
                                    event["name"]))
    print("   %3d%% Total busy" % figures["busy_percent"])


main()
