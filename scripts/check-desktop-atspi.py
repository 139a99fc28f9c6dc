#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""tkmMaker as a screen reader sees it, through AT-SPI: finds the window,
sets the three boxes through EditableText, presses 開始 through Action and
reads the status area, listening for the events that announce its changes.
Then opens, with the keys a user presses, every dialog that the menus show
(開く, クラス分を作成, コードから作り直す, 保存先のフォルダ, 印刷's page of
choices with its preview, the print dialog and the PDF's save dialog from
it, 使い方, バージョン情報) and reads every name and
description in it for English words; chooses a kind of drill in the menu
種類 and reads the form's line that names it.  Run by scripts/check-desktop inside a
D-Bus session with the AT-SPI bus up and the window started in the working
folder."""

import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

created = "drill1.tkm (20題)を作成しました。"
deadline = time.monotonic() + 30

# Words of Qt's dialogs in English, none of which may show.
ENGLISH = [
    "Open", "Cancel", "Print", "Printer", "Properties", "Copies", "Collate", "Reverse",
    "Options", "Page", "Pages", "Paper", "Portrait", "Landscape", "Margins", "Orientation",
    "Zoom", "Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All", "Look in",
    "File name", "Files of type", "Choose", "Directory", "Folder", "Back", "Forward",
    "Parent", "Detail", "Name", "Size", "Type", "Date", "Modified", "Close", "Preview",
    "Setup", "Color", "Grayscale", "Duplex", "Double Sided", "Off", "Long side",
    "Short side", "First", "Last", "Next", "Previous", "Fit", "Width", "Height", "Units",
    "Computer", "Location", "Output", "Range", "Current", "Selection", "Advanced", "Specify",
]
ENGLISH_WORDS = re.compile(r"\b(" + "|".join(map(re.escape, ENGLISH)) + r")\b")


def fail(message):
    print("AT-SPI: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, condition):
    until = time.monotonic() + 15
    while time.monotonic() < until:
        if condition():
            return
        time.sleep(0.1)
    fail("waited in vain for " + what)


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
if sys.argv[1:] == ["--name-committed"]:
    # For the input method's part: waits until the name box holds the text
    # that the input method committed, not only what was typed, and says it.
    box = [n for n in descendants(window) if n.getRole() == pyatspi.ROLE_TEXT][0]
    def committed():
        text = box.queryText().getText(0, -1)
        return text if text and not text.isascii() else None
    wait_for("the name committed by the input method", committed)
    print(committed())
    sys.exit(0)
if sys.argv[1:2] == ["--box-holds"] and len(sys.argv) == 4:
    # For the keys typed as real keys: waits until the box of that place in
    # the tab order (0 the name) holds the text, so that the next key goes
    # in only after the window has taken these.
    box = [n for n in descendants(window) if n.getRole() == pyatspi.ROLE_TEXT][int(sys.argv[2])]
    wait_for("%r in box %s, which holds %r" % (sys.argv[3], sys.argv[2], box.queryText().getText(0, -1)),
             lambda: box.queryText().getText(0, -1) == sys.argv[3])
    sys.exit(0)
if sys.argv[1:] == ["--status"]:
    # What the status area shows, for a check that failed to say.
    for node in descendants(window):
        if node.getRole() == pyatspi.ROLE_STATUS_BAR:
            print(node.name or "(nothing)")
    sys.exit(0)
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
pyatspi.Registry.deregisterEventListener(
    on_event, "object:text-changed", "object:property-change:accessible-name")
if problems:
    fail(problems[0])

lines = status.name.split("\n")
if lines[0] != created or len(lines) != 3:
    fail("the status area's name is %r" % status.name)
print("AT-SPI: window %r, status bar %r; heard %d changes of it"
      % (window.name, lines[0], len(heard)), file=sys.stderr)


# The dialogs, opened with keys as a user opens them.
application = window.parent


def keys(*names, to=None):
    """Real keys, to the window `to` (the main window unless given), once it
    has the focus and Qt has made it the active window: keys that come
    before are not its shortcuts yet."""
    to = to or window
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % to.name],
                           capture_output=True, text=True).stdout.split()
    if not found:
        fail("no X window named %s for the keys %s" % (to.name, " ".join(names)))
    subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True)
    wait_for(to.name + " to be active", lambda: to.getState().contains(pyatspi.STATE_ACTIVE))
    subprocess.run(["xdotool", "key", *names], check=True)


def choose(menu, item):
    """Opens a menu of the menu bar with its Alt key and chooses an item of
    it with its letter, once the menu is on the screen."""
    title = next(node for node in descendants(window)
                 if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name.startswith(menu))
    letter = title.name[title.name.index("(") + 1].lower()
    keys("alt+" + letter)
    popup = title.getChildAtIndex(0)
    wait_for("the menu " + menu,
             lambda: popup.getState().contains(pyatspi.STATE_SHOWING))
    # The open menu has the keyboard: the letter goes to it.
    subprocess.run(["xdotool", "key", item], check=True)


def windows():
    """The application's windows on the screen (a dialog that is kept for
    the next time stays in the tree, hidden)."""
    return [w for w in application
            if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]


def wait_for_window(title):
    until = time.monotonic() + 15
    while time.monotonic() < until:
        for w in windows():
            # The preview's title goes on with the drill's name.
            if w.name == title or w.name.startswith(title + "："):
                return w
        time.sleep(0.1)
    fail("no window %s appeared; there are %r" % (title, [w.name for w in windows()]))


def wait_gone(dialog):
    until = time.monotonic() + 15
    while time.monotonic() < until:
        if all(w.name != dialog.name for w in windows()):
            return
        time.sleep(0.1)
    fail("%s did not close" % dialog.name)


def press_button(dialog, name):
    for node in descendants(dialog):
        if node.name == name and node.getRole() in (pyatspi.ROLE_PUSH_BUTTON,
                                                    pyatspi.ROLE_TOGGLE_BUTTON):
            action = node.queryAction()
            for i in range(action.nActions):
                if action.getName(i) == "Press":
                    action.doAction(i)
                    return
    fail("%s has no button %s" % (dialog.name, name))


def click(dialog, name):
    """A click of the mouse on the button `name`: a tool bar's button opens
    its dialog inside the call of an AT-SPI action, which then never returns."""
    for node in descendants(dialog):
        if node.name == name and node.getRole() == pyatspi.ROLE_PUSH_BUTTON:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            subprocess.run(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                            str(box.y + box.height // 2), "click", "1"], check=True)
            return
    fail("%s has no button %s" % (dialog.name, name))


def read(dialog):
    """Every name and description of the dialog, checked for English."""
    texts = [dialog.name] + [t for node in descendants(dialog)
                             for t in (node.name, node.description) if t]
    english = ["%r: %s" % (t, ", ".join(sorted(set(ENGLISH_WORDS.findall(t)))))
               for t in texts if ENGLISH_WORDS.search(t)]
    if english:
        fail("English in %s:\n  %s" % (dialog.name, "\n  ".join(english)))
    return len(texts)


read(window)  # the menus' items
seen = []

# The menu of the kinds holds the eight of them; the form's second line
# names the kind chosen, and names 加法 again once it is chosen back.
KINDS = ["加法", "減法", "加減", "加減かっこなし", "乗法", "除法", "乗除", "四則"]
kind_menu = next(node for node in descendants(window)
                 if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name.startswith("種類"))
items = [node.name for node in descendants(kind_menu.getChildAtIndex(0))
         if node.getRole() in (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
                               pyatspi.ROLE_RADIO_MENU_ITEM)]
if [re.sub(r"\(.\)$", "", item) for item in items] != KINDS:
    fail("the menu 種類 holds %r" % items)
for letter, line in (("s", "正の数・負の数の減法"), ("a", "正の数・負の数の加法")):
    choose("種類", letter)
    wait_for("the form's line " + line,
             lambda: any(node.name == line and node.getRole() == pyatspi.ROLE_LABEL
                         for node in descendants(window)))
seen.append("種類 (%d kinds)" % len(items))


def check(opening, title, close):
    choose(*opening)
    dialog = wait_for_window(title)
    count = read(dialog)
    seen.append("%s (%d texts)" % (dialog.name, count))
    close(dialog)
    wait_gone(dialog)


check(["ファイル", "o"], "ドリルのファイルを開く", lambda d: press_button(d, "キャンセル"))
check(["ファイル", "d"], "保存先のフォルダ", lambda d: press_button(d, "キャンセル"))
check(["ヘルプ", "u"], "使い方", lambda d: press_button(d, "OK"))
check(["ヘルプ", "a"], "バージョン情報", lambda d: press_button(d, "OK"))

check(["ファイル", "v"], "クラス分を作成", lambda d: press_button(d, "キャンセル"))
check(["ファイル", "r"], "コードから作り直す", lambda d: press_button(d, "キャンセル"))

# 印刷's page of choices for the drill just made, with its preview, and the
# print dialog and the save dialog that its buttons open (with the mouse: a
# button that opens a dialog inside the call of an AT-SPI action never
# lets the call return).
for button, title in (("印刷(P)…", "印刷"), ("PDF に保存(S)…", "PDF に保存")):
    choose("ファイル", "p")
    sheet = wait_for_window("印刷の設定")
    seen.append("%s (%d texts)" % (sheet.name, read(sheet)))
    click(sheet, button)
    wait_gone(sheet)
    following = wait_for_window(title)
    if title == "印刷":
        press_button(following, "オプション(O) >>")  # the part that opens later: copies, duplex
        wait_for("the print dialog's options", lambda: any(
            node.name == "オプション(O) <<" for node in descendants(following)))
    seen.append("%s (%d texts)" % (following.name, read(following)))
    press_button(following, "キャンセル")
    wait_gone(following)
print("AT-SPI: no English in %s" % ", ".join(seen), file=sys.stderr)
