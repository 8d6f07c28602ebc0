#!/usr/bin/env python3
"""Charts as a browser shows them.

Writes the per-year chart of teacher 1 of tests/data/charts-periods.xml with
`tesvo-cli chart` in several types, opens each SVG in headless Chromium and checks
the document Chromium built from it (its serialised DOM): one bar, slice or point per
period, the periods' names in order along the category axis, and the series in the
legend. A screenshot of each shows the series' colour over a part of the page that
grows with the data (the bars are drawn, not only described).

usage: chart_browser_test.py TESVO_CLI DATA_FILE
Fails (never skips) when Chromium is missing: the set-up installs it.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib
from html.parser import HTMLParser

BROWSER_NAMES = ("chromium", "chromium-browser")
BROWSER_TIMEOUT_S = 120
WIDTH, HEIGHT = 984, 518
SERIES_COLOUR = (46, 111, 183)
PERIODS = ["%d-%d" % (2010 + i, 2011 + i) for i in range(8)]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


class Elements(HTMLParser):
    """Every element of the SVG with its attributes, and the text of each <text>."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.elements = []
        self.in_text = None

    def handle_starttag(self, tag, attrs):
        element = {"tag": tag, "attrs": dict(attrs), "text": ""}
        self.elements.append(element)
        if tag == "text":
            self.in_text = element

    def handle_startendtag(self, tag, attrs):
        self.elements.append({"tag": tag, "attrs": dict(attrs), "text": ""})

    def handle_endtag(self, tag):
        if tag == "text":
            self.in_text = None

    def handle_data(self, data):
        if self.in_text is not None:
            self.in_text["text"] += data


def find_browser():
    for name in BROWSER_NAMES:
        path = shutil.which(name)
        if path:
            return path
    return None


def browser_command(browser, profile):
    return [browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
            "--no-first-run", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-extensions", "--hide-scrollbars",
            "--user-data-dir=" + profile]


def load_dom(browser, scratch, page):
    profile = tempfile.mkdtemp(prefix="profile-", dir=scratch)
    result = subprocess.run(browser_command(browser, profile) + ["--dump-dom", "file://" + page],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=BROWSER_TIMEOUT_S)
    if result.returncode != 0 or not result.stdout.strip():
        raise RuntimeError("chromium could not load %s: %s" % (
            page, result.stderr.decode("utf-8", "replace")[-2000:]))
    parser = Elements()
    parser.feed(result.stdout.decode("utf-8"))
    return parser.elements


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def png_pixels(data):
    """(width, height, rows of RGB tuples) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "unexpected PNG format"
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, corner)) & 0xFF
        rows.append([tuple(line[i:i + 3]) for i in range(0, stride, channels)])
        previous = line
    return width, height, rows


def colour_share(browser, scratch, page, colour):
    """The share of the screenshot's pixels painted exactly in `colour`."""
    profile = tempfile.mkdtemp(prefix="profile-", dir=scratch)
    shot = os.path.join(scratch, "shot.png")
    subprocess.run(browser_command(browser, profile) + [
        "--window-size=%d,%d" % (WIDTH, HEIGHT), "--screenshot=" + shot, "file://" + page],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=BROWSER_TIMEOUT_S)
    if not os.path.exists(shot):
        return -1
    width, height, rows = png_pixels(open(shot, "rb").read())
    os.remove(shot)
    painted = sum(1 for row in rows for pixel in row if pixel == colour)
    return painted / float(width * height)


def data_elements(elements, tag):
    return [e for e in elements if e["tag"] == tag and e["attrs"].get("class") == "data"]


# Type: (element that shows one value, how many per value)
TYPES = {
    "column": ("rect", 1),
    "3d column": ("rect", 1),
    "bar": ("rect", 1),
    "line": ("ellipse", 1),
    "scatter": ("ellipse", 1),
    "polar": ("ellipse", 1),
    "pie": ("path", 1),
    "candlestick": ("rect", 1),
}


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    cli, data_file = sys.argv[1], os.path.abspath(sys.argv[2])
    browser = find_browser()
    if not browser:
        print("FAIL: Chromium is not installed (apt-get install chromium); the set-up "
              "script installs it")
        return 1
    scratch = tempfile.mkdtemp(prefix="tesvo-chart-browser-")
    try:
        shares = {}
        for chart_type, (tag, per_value) in TYPES.items():
            page = os.path.join(scratch, chart_type.replace(" ", "-") + ".svg")
            with open(page, "wb") as out:
                status = subprocess.run([cli, "chart", data_file, "1", "--type", chart_type],
                                        stdout=out).returncode
            check(status == 0, "%s: tesvo-cli chart status %d" % (chart_type, status))
            elements = load_dom(browser, scratch, page)
            check(elements and elements[0]["tag"] == "svg", "%s: Chromium read an SVG" % chart_type)
            values = data_elements(elements, tag)
            check(len(values) == per_value * len(PERIODS),
                  "%s: %d <%s> for %d periods" % (chart_type, len(values), tag, len(PERIODS)))
            categories = sorted({int(e["attrs"]["data-category"]) for e in values})
            check(categories == list(range(len(PERIODS))), "%s: one per period %s" %
                  (chart_type, categories))
            legend = [e["text"] for e in elements if e["tag"] == "text" and
                      e["attrs"].get("class") == "legend"]
            check(legend == ["Results"], "%s: legend %s" % (chart_type, legend))
            if chart_type not in ("pie", "polar"):
                labels = [e["text"] for e in elements if e["tag"] == "text" and
                          e["attrs"].get("class") == "category-label"]
                check(labels == PERIODS, "%s: category labels %s" % (chart_type, labels))
            shares[chart_type] = colour_share(browser, scratch, page, SERIES_COLOUR)
            check(shares[chart_type] > 0.0002, "%s: the series' colour is painted (%.4f)" %
                  (chart_type, shares[chart_type]))
        # Columns and bars paint far more of the page than points do.
        check(shares["column"] > 5 * shares["scatter"] and shares["bar"] > 5 * shares["scatter"],
              "bars cover more than points: %s" % shares)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all chart browser checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
