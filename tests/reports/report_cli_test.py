#!/usr/bin/env python3
"""`tesvo-cli report FILE N DIR [--template patt|patt7]` from the outside.

usage: report_cli_test.py TESVO_CLI DATA_FILE
"""
import os
import shutil
import subprocess
import sys
import tempfile

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL: " + message)


def run(cli, *args):
    result = subprocess.run([cli, "report"] + list(args), stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE)
    return result.returncode, result.stdout.decode("utf-8"), result.stderr.decode("utf-8")


def files_in(folder):
    return sorted(os.listdir(folder))


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    cli, data_file = sys.argv[1], os.path.abspath(sys.argv[2])
    scratch = tempfile.mkdtemp(prefix="tesvo-report-cli-")
    try:
        def fresh(name):
            folder = os.path.join(scratch, name)
            os.mkdir(folder)
            return folder

        # One teacher: only its page, listed on standard output; patt7 by default.
        folder = fresh("one")
        status, out, err = run(cli, data_file, "2", folder)
        check(status == 0 and err == "", "teacher 2: status %d, %r" % (status, err))
        check(files_in(folder) == ["2.htm"], "teacher 2 writes 2.htm only: %s" % files_in(folder))
        check(out == os.path.join(folder, "2.htm") + "\n", "lists the page written: %r" % out)
        page = open(os.path.join(folder, "2.htm"), "rb").read()
        check(page.startswith(b"\xef\xbb\xbf") and b"font-family: Cambria;" in page,
              "default template patt7")
        check("Χωρίς περιόδους".encode("utf-8") in page, "teacher 2's name in its page")

        # Every teacher, with the other template, replacing what is there.
        folder = fresh("all")
        open(os.path.join(folder, "1.htm"), "wb").write(b"old")
        status, out, err = run(cli, "--template", "patt", data_file, "0", folder)
        check(status == 0, "every teacher: status %d, %r" % (status, err))
        check(files_in(folder) == ["1.htm", "2.htm", "3.htm"], "three pages: %s" %
              files_in(folder))
        page = open(os.path.join(folder, "1.htm"), "rb").read()
        check(b"font-family: Tahoma;" in page and page != b"old", "template patt replaces 1.htm")

        # Failures: a message on standard error, a non-zero status, no page.
        not_a_folder = os.path.join(scratch, "plain-file")
        open(not_a_folder, "wb").write(b"x")
        cases = [
            ("missing data file", [os.path.join(scratch, "missing.xml"), "1"], True),
            ("missing folder", [data_file, "1", os.path.join(scratch, "missing")], False),
            ("folder is a file", [data_file, "1", not_a_folder], False),
            ("no teacher 4", [data_file, "4"], True),
            ("teacher not a number", [data_file, "one"], True),
            ("negative teacher", [data_file, "-1"], True),
            ("unknown template", [data_file, "1", "--template", "fancy"], True),
            ("template without a name", [data_file, "1", "--template"], True),
            ("too few arguments", [data_file], True),
        ]
        for label, args, add_folder in cases:
            folder = fresh("fail-" + label.replace(" ", "-"))
            status, out, err = run(cli, *(args[:2] + [folder] + args[2:] if add_folder else args))
            check(status in (1, 2), "%s: status %d" % (label, status))
            check(err.strip() != "", "%s: a message on standard error" % label)
            check(files_in(folder) == [], "%s: nothing written" % label)

        # A page that cannot be created: the others are written, the failure is reported.
        folder = fresh("blocked")
        os.mkdir(os.path.join(folder, "2.htm"))
        status, out, err = run(cli, data_file, "0", folder)
        check(status == 1 and "could not write 1 of 3" in err, "blocked page: %d %r" %
              (status, err))
        check(files_in(folder) == ["1.htm", "2.htm", "3.htm"] and
              os.path.isdir(os.path.join(folder, "2.htm")), "the other pages are written")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all report command checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
