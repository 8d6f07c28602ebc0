#!/usr/bin/env python3
"""`tesvo-cli chart FILE T [--type NAME] [--size WxH]` from the outside.

usage: chart_cli_test.py TESVO_CLI DATA_FILE
"""
import hashlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SVG = "{http://www.w3.org/2000/svg}"
PERIODS = ["%d-%d" % (2010 + i, 2011 + i) for i in range(8)]
TYPES = ["line", "column", "stacked column", "floating column", "3d column",
         "stacked 3d column", "parallel 3d column", "pie", "3d pie", "bar", "stacked bar",
         "floating bar", "area", "stacked area", "candlestick", "scatter", "polar"]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def run(cli, *args):
    result = subprocess.run([cli, "chart"] + list(args), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    return result.returncode, result.stdout, result.stderr.decode("utf-8")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    cli, data_file = sys.argv[1], sys.argv[2]
    before = hashlib.sha256(open(data_file, "rb").read()).hexdigest()

    # The default: a line chart of the window's chart area.
    status, out, err = run(cli, data_file, "1")
    check(status == 0 and err == "", "default: status %d, %r" % (status, err))
    root = ElementTree.fromstring(out)
    check(root.tag == SVG + "svg", "an SVG document")
    check((root.get("width"), root.get("height")) == ("984", "518"), "default size 984x518")
    check(out == run(cli, data_file, "1", "--type", "line")[1], "line is the default type")
    labels = [t.text for t in root.iter(SVG + "text") if t.get("class") == "category-label"]
    check(labels == PERIODS, "the periods along the axis: %s" % labels)
    values = [t.text for t in root.iter(SVG + "text") if t.get("class") == "value-label"]
    check(values and all(re.fullmatch(r"-?\d+(\.\d+)?%", v) for v in values),
          "values shown as percentages: %s" % values)

    # Every type draws, each differently, at the size asked for.
    drawn = {}
    for chart_type in TYPES:
        status, out, err = run(cli, "--size", "500x300", data_file, "1", "--type", chart_type)
        check(status == 0, "%s: status %d %r" % (chart_type, status, err))
        root = ElementTree.fromstring(out)
        check((root.get("width"), root.get("height")) == ("500", "300"), chart_type + ": size")
        data = [e for e in root.iter() if e.get("class") == "data"]
        check(len({e.get("data-category") for e in data}) == len(PERIODS),
              "%s: every period drawn" % chart_type)
        drawn[chart_type] = out
    # One series stacked on nothing is the series itself: only the areas coincide.
    check(drawn["area"] == drawn["stacked area"], "one series: the stacked area is the area")
    del drawn["stacked area"]
    check(len(set(drawn.values())) == len(drawn), "every other type draws its own chart")

    # A teacher without periods: axes and legend, no data.
    status, out, err = run(cli, data_file, "2", "--type", "column")
    check(status == 0, "no periods: status %d" % status)
    root = ElementTree.fromstring(out)
    check(not [e for e in root.iter() if e.get("class") == "data"], "no periods: nothing drawn")

    # Failures: a message on standard error, a non-zero status, no output.
    cases = [
        ("missing data file", [data_file + ".missing", "1"]),
        ("no teacher 3", [data_file, "3"]),
        ("teacher 0", [data_file, "0"]),
        ("teacher not a number", [data_file, "one"]),
        ("unknown type", [data_file, "1", "--type", "doughnut"]),
        ("type without a name", [data_file, "1", "--type"]),
        ("bad size", [data_file, "1", "--size", "500"]),
        ("zero size", [data_file, "1", "--size", "0x300"]),
        ("unknown option", [data_file, "1", "--colour"]),
        ("too few arguments", [data_file]),
    ]
    for label, args in cases:
        status, out, err = run(cli, *args)
        check(status in (1, 2), "%s: status %d" % (label, status))
        check(err.strip() != "", "%s: a message on standard error" % label)
        check(out == b"", "%s: nothing on standard output" % label)

    check(hashlib.sha256(open(data_file, "rb").read()).hexdigest() == before,
          "the data file is left as it was")
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all chart command checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
