#!/usr/bin/env python3
"""Reports as a browser sees them.

Writes the reports of tests/data/reports-small.xml with `tesvo-cli report`, loads each
page in headless Chromium and checks the document Chromium built from it (its
serialised DOM): three tables with their rows, the Greek headings, the teacher's
name, the four summary figures, which must equal the periods view's, and markup
typed into the data file showing as plain text. Also prints one report to PDF and
checks that it is an A4 document.

usage: report_browser_test.py TESVO_CLI DATA_FILE
Fails (never skips) when Chromium is missing: the set-up installs it.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
from html.parser import HTMLParser

VOID_ELEMENTS = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta",
                 "source", "track", "wbr"}
BROWSER_NAMES = ("chromium", "chromium-browser")
BROWSER_TIMEOUT_S = 120


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag = tag
        self.attrs = dict(attrs)
        self.parent = parent
        self.children = []  # Node or str

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def find_all(self, tag):
        found = []
        for child in self.children:
            if isinstance(child, Node):
                if child.tag == tag:
                    found.append(child)
                found.extend(child.find_all(tag))
        return found


class TreeBuilder(HTMLParser):
    """Rebuilds the tree from Chromium's serialisation, which closes every element."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", [], None)
        self.current = self.root

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.current)
        self.current.children.append(node)
        if tag not in VOID_ELEMENTS:
            self.current = node

    def handle_startendtag(self, tag, attrs):
        self.current.children.append(Node(tag, attrs, self.current))

    def handle_endtag(self, tag):
        node = self.current
        while node is not None and node.tag != tag:
            node = node.parent
        if node is not None and node.parent is not None:
            self.current = node.parent

    def handle_data(self, data):
        self.current.children.append(data)


failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def find_browser():
    for name in BROWSER_NAMES:
        path = shutil.which(name)
        if path:
            return path
    return None


def browser_command(browser, profile):
    return [browser, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
            "--no-first-run", "--disable-background-networking", "--disable-component-update",
            "--disable-sync", "--disable-extensions", "--user-data-dir=" + profile]


def file_url(path):
    return "file://" + os.path.abspath(path)


def load_dom(browser, scratch, page):
    profile = tempfile.mkdtemp(prefix="profile-", dir=scratch)
    result = subprocess.run(browser_command(browser, profile) + ["--dump-dom", file_url(page)],
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                            timeout=BROWSER_TIMEOUT_S)
    if result.returncode != 0 or not result.stdout.strip():
        raise RuntimeError("chromium could not load %s (status %d): %s" % (
            page, result.returncode, result.stderr.decode("utf-8", "replace")[-2000:]))
    builder = TreeBuilder()
    builder.feed(result.stdout.decode("utf-8"))
    builder.close()
    return builder.root


def cell_texts(row):
    # Only the markup's own white space; a non-breaking space is content.
    return [cell.text().strip(" \t\r\n") for cell in row.find_all("td")]


def run_cli(cli, *args):
    result = subprocess.run([cli] + list(args), stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise RuntimeError("tesvo-cli %s failed: %s" % (
            " ".join(args), result.stderr.decode("utf-8", "replace")))
    return result.stdout.decode("utf-8")


def periods_view(cli, data_file, teacher):
    """The rows of the periods view, as the main window shows them."""
    lines = run_cli(cli, "view", data_file, str(teacher)).split("\n")
    return [line.split("\t") for line in lines[1:] if line != ""]


UNITS_HEADER = ["ΣΧ.ΕΤΟΣ", "ΣΧΟΛΕΙΟ", "ΤΥΠΟΣ", "ΜΗΝΕΣ", "ΜΕΡΕΣ", "M/EB", "ΜΟΡΙΑ", "ΣΥΝ ΥΠΗΡ",
                "ΣΥΝ Δ.Σ.", "ΣΥΝ"]
YEARS_HEADER = ["ΣΧΟΛΙΚΟ ΕΤΟΣ", "ΣΥΝΟΛΙΚΗ ΥΠΗΡΕΣΙΑ", "ΔΥΣΜΕΝΕΙΣ ΣΥΝΘΗΚΕΣ", "ΣΥΝΟΛΟ"]
SUMMARY_LABELS = ["ΣΥΝΟΛΙΚΗ ΥΠΗΡΕΣΙΑ", "ΔΥΣΜΕΝΕΙΣ ΣΥΝΘΗΚΕΣ", "ΕΞΤΡΑ ΜΟΡΙΑ", "ΣΥΝΟΛΟ ΜΟΡΙΩΝ"]
HEADINGS = ["Υπηρεσία ανά μονάδα.", "Υπηρεσία ανά σχολικό έτος.", "Σύνολο μορίων."]


def check_page(dom, label, name, unit_rows, view):
    """The structure every report has, and its figures against the periods view."""
    titles = dom.find_all("title")
    check(len(titles) == 1 and titles[0].text() == "TESVO", label + ": page title TESVO")
    strong = [s.text().strip() for s in dom.find_all("strong")]
    for heading in HEADINGS:
        check(heading in strong, label + ": heading " + heading)
    names = [p for p in dom.find_all("p") if p.attrs.get("class") == "style1"]
    check(len(names) == 1 and names[0].text() == name,
          label + ": name %r, page shows %r" % (name, [p.text() for p in names]))

    tables = dom.find_all("table")
    check(len(tables) == 3, label + ": three tables, found %d" % len(tables))
    if len(tables) != 3:
        return
    rows = [t.find_all("tr") for t in tables]
    period_rows = [r for r in view[:view.index([""] * 4)]] if [""] * 4 in view else []
    check([len(r) for r in rows] == [1 + unit_rows, 1 + len(period_rows), 4],
          label + ": row counts %s" % [len(r) for r in rows])
    check(cell_texts(rows[0][0]) == UNITS_HEADER, label + ": units header %s" %
          cell_texts(rows[0][0]))
    check(cell_texts(rows[1][0]) == YEARS_HEADER, label + ": years header %s" %
          cell_texts(rows[1][0]))

    # The years table shows exactly the periods view's period rows.
    years = [cell_texts(r) for r in rows[1][1:]]
    check(years == period_rows, label + ": years %s, periods view %s" % (years, period_rows))

    # The summary: total service and hardship as the view's first "Sum", the extra
    # points as its "Extra", the grand total as its last "Sum".
    summary = [cell_texts(r) for r in rows[2]]
    check([s[0] for s in summary] == SUMMARY_LABELS, label + ": summary labels")
    sums = [r for r in view if r[0] == "Sum"]
    extra = [r for r in view if r[0] == "Extra"]
    if len(sums) == 2 and len(extra) == 1:
        expected = [sums[0][1], sums[0][2], extra[0][3], sums[1][3]]
        check([s[1] for s in summary] == expected,
              label + ": summary %s, periods view %s" % ([s[1] for s in summary], expected))
    else:
        check(False, label + ": periods view without its Sum and Extra rows: %s" % view)
    return rows


def check_teacher_one(dom, view):
    rows = check_page(dom, "1.htm", "Παπαδοπούλου Μαρία", 5, view)
    if not rows:
        return
    summary = [cell_texts(r)[1] for r in rows[2]]
    check(summary == ["4.37", "5.66", "12.00", "22.03"], "1.htm: summary figures %s" % summary)
    # A period's year shows in bold on its first unit row only; the others hold a
    # non-breaking space.
    first_cells = [r.find_all("td")[0] for r in rows[0][1:]]
    check([c.text() for c in first_cells] == ["2010", "\xa0", "2011", "\xa0", "\xa0"],
          "1.htm: year column %r" % [c.text() for c in first_cells])
    check([len(c.find_all("b")) for c in first_cells] == [1, 0, 1, 0, 0],
          "1.htm: years in bold")
    check(cell_texts(rows[0][4]) == ["\xa0", "Λύκειο Θέρμου", "ΑΠΟΣΠΑΣΗ", "7", "14", "5", "2",
                                     "1.45", "1.17", "2.62"],
          "1.htm: unit row %s" % cell_texts(rows[0][4]))
    check([cell_texts(r)[0] for r in rows[1][1:]] == ["2010", "2011", "2012"],
          "1.htm: a period without units keeps its row")


def check_teacher_two(dom, view):
    rows = check_page(dom, "2.htm", "Χωρίς περιόδους", 0, view)
    if rows:
        summary = [cell_texts(r)[1] for r in rows[2]]
        check(summary == ["0.00", "0.00", "8.00", "8.00"], "2.htm: summary %s" % summary)


def check_teacher_three(dom, view):
    """Markup typed into the data file is text on the page, never elements."""
    name = 'Ο <b>Νίκος</b> & "Σια"'
    rows = check_page(dom, "3.htm", name, 1, view)
    check(not dom.find_all("script"), "3.htm: no script element")
    style1 = [p for p in dom.find_all("p") if p.attrs.get("class") == "style1"]
    check(style1 and not style1[0].find_all("b"), "3.htm: the name holds no bold element")
    if rows:
        school = cell_texts(rows[0][1])[1]
        check(school == "Σχολή <script>alert(1)</script> & Co", "3.htm: school %r" % school)


def check_pdf(browser, scratch, page):
    """Printing gives a PDF whose pages are A4 (595 x 842 points)."""
    profile = tempfile.mkdtemp(prefix="profile-", dir=scratch)
    pdf = os.path.join(scratch, "report.pdf")
    subprocess.run(browser_command(browser, profile) + ["--no-pdf-header-footer",
                   "--print-to-pdf=" + pdf, file_url(page)],
                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=BROWSER_TIMEOUT_S)
    data = open(pdf, "rb").read() if os.path.exists(pdf) else b""
    check(data.startswith(b"%PDF-"), "print to PDF wrote a PDF")
    boxes = re.findall(rb"/MediaBox\s*\[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\]", data)
    check(boxes and all(abs(float(w) - 595.3) < 1 and abs(float(h) - 841.9) < 1
                        for w, h in boxes), "PDF pages are A4: %s" % boxes)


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
    scratch = tempfile.mkdtemp(prefix="tesvo-report-browser-")
    try:
        for template in ("patt7", "patt"):
            folder = os.path.join(scratch, template)
            os.mkdir(folder)
            run_cli(cli, "report", data_file, "0", folder, "--template", template)
            checks = [check_teacher_one, check_teacher_two, check_teacher_three]
            for number, check_teacher in enumerate(checks, start=1):
                page = os.path.join(folder, "%d.htm" % number)
                dom = load_dom(browser, scratch, page)
                check_teacher(dom, periods_view(cli, data_file, number))
        check_pdf(browser, scratch, os.path.join(scratch, "patt7", "1.htm"))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all browser checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
