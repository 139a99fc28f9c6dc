#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What CTest's JUnit report (ctest --output-junit) says of a Windows run:
  windows-junit.py skipped REPORT...   the tests skipped or disabled, and why
  windows-junit.py crashed REPORT      a ctest -R expression of the failed
                                       tests that Wine's server took down
                                       (cmake/wine-run.sh said so), if any
  windows-junit.py failed REPORT       the tests that failed on their own
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

SERVER_ENDED = "wine-run: Wine's server"


def cases(report):
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        output = case.findtext("system-out") or ""
        yield case.get("name"), case.get("status"), case.find("failure") is not None, output


def skipped(reports):
    seen = set()
    for report in reports:
        for name, status, _, output in cases(report):
            found = []
            if status == "disabled":
                found.append((name, "disabled, as tests/CMakeLists.txt says"))
            # GoogleTest's GTEST_SKIP: "file:line: Skipped", then the reason.
            for reason in re.findall(r": Skipped\n(.*)", output):
                found.append((name, reason))
            # QtTest's QSKIP, for one function of a test that ran.
            for function, reason in re.findall(r"^SKIP   : (\S+)\(\) (.*)$", output, re.M):
                found.append((function, reason))
            for what, why in found:
                if what not in seen:
                    seen.add(what)
                    print(f"  {what}: {why}")


def crashed(report):
    names = [name for name, _, failed, output in cases(report) if failed and SERVER_ENDED in output]
    if names:
        print("^(" + "|".join(re.escape(name) for name in names) + ")$")


def failed(report):
    for name, _, failed, output in cases(report):
        if failed and SERVER_ENDED not in output:
            print(name)


if __name__ == "__main__":
    if len(sys.argv) >= 3 and sys.argv[1] == "skipped":
        skipped(sys.argv[2:])
    elif len(sys.argv) == 3 and sys.argv[1] == "crashed":
        crashed(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == "failed":
        failed(sys.argv[2])
    else:
        sys.exit(__doc__)
