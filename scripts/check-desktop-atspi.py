#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""tkmMaker as a screen reader sees it, through AT-SPI: finds the window,
sets the three boxes through EditableText, presses 開始 through Action and
reads the status area, listening for the events that announce its changes.
Run by scripts/check-desktop inside a D-Bus session with the AT-SPI bus up
and the window started in the working folder."""

import sys
import time

import pyatspi
from gi.repository import GLib

created = "drill1.tkm (20題)を作成しました。"
deadline = time.monotonic() + 30


def fail(message):
    print("AT-SPI: " + message, file=sys.stderr)
    sys.exit(1)


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child
            yield from descendants(child)


def find_window():
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name.lower() == "tkmmaker":
                for window in app:
                    if window is not None and window.name == "tkmMaker":
                        return window
        time.sleep(0.2)
    fail("no window named tkmMaker")


window = find_window()
# Qt's Window role, which AT-SPI calls a frame: a top-level window with a title
# (a plain top-level widget of Qt is a filler).
if window.getRole() != pyatspi.ROLE_FRAME:
    fail("the window's role is %s, not frame" % window.getRoleName())
nodes = list(descendants(window))


def named(name, role):
    for node in nodes:
        if node.name == name and node.getRole() == role:
            return node
    fail("no %s named %s" % (pyatspi.Role(role), name))


for label in ["開始", "クリア", "終了"]:
    named(label, pyatspi.ROLE_PUSH_BUTTON)
status = [node for node in nodes if node.getRole() == pyatspi.ROLE_STATUS_BAR]
if len(status) != 1:
    fail("%d status bars, not one" % len(status))
status = status[0]
if status.name:
    fail("the status area is not empty before the run: %r" % status.name)

boxes = {
    "ファイル名 （拡張子のTKMは要りません）": "drill1",
    "問題数（100以下）": "20",
    "難易度（絶対値の上限）": "9",
}
for name, text in boxes.items():
    # A box is named by its label, which a screen reader says as it enters.
    box = named(name, pyatspi.ROLE_TEXT)
    if not box.queryEditableText().setTextContents(text):
        fail("could not set the text of " + name)

heard = []
problems = []  # what went wrong inside the event loop, which swallows exits


def on_event(event):
    if event.source is not None and event.source.getRole() == pyatspi.ROLE_STATUS_BAR:
        heard.append((event.type, event.any_data))


def press():
    start = named("開始", pyatspi.ROLE_PUSH_BUTTON).queryAction()
    for i in range(start.nActions):
        if start.getName(i) == "Press":
            start.doAction(i)
            return False
    problems.append("開始 has no Press action")
    pyatspi.Registry.stop()
    return False


def watch():
    text = status.queryText()
    shown = text.getText(0, text.characterCount)
    if shown.startswith(created) and any(data and created in str(data) for _, data in heard):
        pyatspi.Registry.stop()
        return False
    if time.monotonic() > deadline:
        problems.append("the status says %r; heard %r" % (shown, heard))
        pyatspi.Registry.stop()
        return False
    return True


pyatspi.Registry.registerEventListener(
    on_event, "object:text-changed", "object:property-change:accessible-name")
GLib.timeout_add(500, press)
GLib.timeout_add(100, watch)
pyatspi.Registry.start()
if problems:
    fail(problems[0])

lines = status.name.split("\n")
if lines[0] != created or len(lines) != 3:
    fail("the status area's name is %r" % status.name)
print("AT-SPI: window %r, status bar %r; heard %d changes of it"
      % (window.name, lines[0], len(heard)), file=sys.stderr)
