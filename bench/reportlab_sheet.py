#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 tkmMaker developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The reference of the worksheet benchmark: the same sheet as
`tkmmaker-cli --pdf OUT --from DRILL.tkm`, made with reportlab.

It reads the drill file as the command does (code page 932, the header
checked, one record of eight lines per problem), lays out the same pages
with the same geometry (worksheet/sheetgeometry.cpp, done again here): the
sheet, then the key like it, with the same texts, boxes and colours, in
IPAGothic embedded as a subset, and saves the PDF as the command saves it:
a temporary file beside the target, written, synced, renamed into place,
and the folder synced.

    reportlab_sheet.py DRILL.tkm OUT.pdf [PER_PAGE]
"""
import io
import math
import os
import sys

from reportlab.lib.colors import Color
from reportlab.lib.pagesizes import A4
from reportlab.pdfbase import pdfmetrics
from reportlab.pdfbase.ttfonts import TTFont
from reportlab.pdfgen import canvas

FACE = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf"
MM = 72 / 25.4


def rgb(r, g, b):
    return Color(r / 255, g / 255, b / 255)


INK, QUIET = rgb(0x1A, 0x1A, 0x1A), rgb(0x5A, 0x5A, 0x5A)
ANSWER, TINT = rgb(0xB0, 0x00, 0x20), rgb(0xFB, 0xE4, 0xE8)


def read_drill(path):
    """The title and the (answer, question) of each record."""
    lines = open(path, "rb").read().decode("cp932").split("\r\n")
    if lines[-1] != "" or len(lines) < 21 or lines[0] != "&":
        sys.exit(f"{path}: not a drill")
    title = lines[1].strip("\u3000＊ ")
    problems = []
    for at in range(20, len(lines) - 1, 8):
        answer, question = lines[at], lines[at + 1].strip()
        if lines[at + 7] != "/" or int(answer) != sum_of(question):
            sys.exit(f"{path}: record at line {at + 1} is wrong")
        problems.append((answer, question))
    return title, problems


def sum_of(question):
    left, right = question.rstrip(" =").split(")+(")
    return int(left.lstrip("(").replace(" ", "")) + int(right.rstrip(")").replace(" ", ""))


class Geometry:
    """SheetGeometry: the head's rows, each problem's place."""

    def __init__(self, width, height, per_page, count, number, question, answer, cap):
        self.width, self.height, self.cap = width, height, cap
        self.per_page = max(per_page, 2)
        self.count = count
        on_a_page = min(max(count, 1), self.per_page)
        self.rows = (on_a_page + 1) // 2
        self.pages = max(1, -(-count // self.per_page))
        self.top, bottom = 130.0, height - 22
        self.pitch = (bottom - self.top) / self.rows
        self.column = (width - 24) / 2
        q = min(max(self.pitch * 0.6, 12.0), 18.0)
        box_height = min(self.pitch * 0.74, 46.0)

        def row_width(points, box):
            return points * (number * 0.75 + 0.5 + question + 0.7 + box)

        least = row_width(q, 5)
        if least > self.column:
            q *= self.column / least
        q = min(q, self.pitch * 0.75)
        self.q, self.n = q, q * 0.75
        self.number_width, self.question_width = number, question
        self.box_width = min(self.column - row_width(q, 0), q * 11)
        self.box_height = max(box_height, min(q * 1.2, self.pitch * 0.9))
        self.a = min(q, self.box_height * 0.7)
        if answer > 0:
            self.a = min(self.a, (self.box_width - 8) / answer)

    def count_on(self, page):
        return min(max(self.count - page * self.per_page, 0), self.per_page)

    def place(self, index):
        page = index // self.per_page
        rows = min(self.rows, (self.count_on(page) + 1) // 2)
        column, row = divmod(index % self.per_page, rows)
        left = column * (self.column + 24)
        middle = self.top + row * self.pitch + self.pitch / 2
        baseline = middle + self.cap * self.q / 2
        number_right = left + self.number_width * self.n
        question_right = number_right + self.q * 0.5 + self.question_width * self.q
        box = (question_right + self.q * 0.7, middle - self.box_height / 2)
        return baseline, number_right, question_right, box


class Sheet:
    def __init__(self, out, title, name, problems, per_page):
        pdfmetrics.registerFont(TTFont("IPAGothic", FACE))
        face = pdfmetrics.getFont("IPAGothic").face
        self.c = canvas.Canvas(out, pagesize=A4, pageCompression=1)
        self.c.setTitle(f"{title}\u3000{name}")
        self.c.setCreator("tkmMaker")
        self.margin = 15 * MM
        self.page_height = A4[1]
        width, height = A4[0] - 2 * self.margin, A4[1] - 2 * self.margin
        self.title, self.name, self.problems = title, name, problems

        def widest(texts):
            return max((self.width(t, 1) for t in texts), default=0)

        self.g = Geometry(width, height, per_page, len(problems),
                          self.width(f"({len(problems)})", 1),
                          widest(q for _, q in problems), widest(a for a, _ in problems),
                          face.capHeight / 1000)

    @staticmethod
    def width(text, points):
        return pdfmetrics.stringWidth(text, "IPAGothic", points)

    def text(self, colour, x, baseline, points, text):
        self.c.setFillColor(colour)
        self.c.setFont("IPAGothic", points)
        self.c.drawString(self.margin + x, self.page_height - self.margin - baseline, text)

    def rect(self, x, y, w, h, fill):
        self.c.rect(self.margin + x, self.page_height - self.margin - y - h, w, h,
                    stroke=1, fill=fill)

    def head(self, key, page):
        g = self.g
        if key:
            self.c.setFillColor(ANSWER)
            self.c.rect(self.margin, self.page_height - self.margin - 16 - 16 * 0.35, 44,
                        16 * 1.3, stroke=0, fill=1)
            self.text(Color(1, 1, 1), 6, 16, 16, "解答")
        self.text(INK, 54 if key else 0, 16, 16, self.title)
        self.text(QUIET, 0, 34, 10, f"{self.name}\u3000全 {g.count} 問")
        if key:
            self.text(ANSWER, 0, 59, 11, "このページは解答です。")
            self.text(ANSWER, 0, 89, 11, "答えの位置は、問題用紙の同じページの問題と同じです。")
        else:
            fields = [("組", 0, 16, 42, 44), ("番", 72, 88, 42, 44), ("名前", 144, 171, 42, g.width - 171)]
            if page == 0:
                fields += [("日付", 0, 27, 72, 110), ("得点", 149, 176, 72, 60)]
                self.text(INK, 241, 89, 11, f"／ {g.count}")
            self.c.setStrokeColor(INK)
            self.c.setLineWidth(0.7)
            for label, x, box, top, w in fields:
                self.text(INK, x, top + 17, 11, label)
                self.rect(box, top, w, 24, 0)
            self.text(INK, 0, 116, 10.5, "次の計算をしましょう。答えは □ の中に書きます。")
        self.c.setStrokeColor(INK)
        self.c.setLineWidth(1.2)
        y = self.page_height - self.margin - 124
        self.c.line(self.margin, y, self.margin + g.width, y)

    def problems_of(self, page, key):
        g = self.g
        first, count = page * g.per_page, g.count_on(page)
        places = [g.place(i) for i in range(first, first + count)]
        for i, (baseline, number_right, _, _) in enumerate(places):
            label = f"({first + i + 1})"
            self.text(QUIET, number_right - self.width(label, g.n), baseline, g.n, label)
        for i, (baseline, _, question_right, _) in enumerate(places):
            question = self.problems[first + i][1]
            self.text(INK, question_right - self.width(question, g.q), baseline, g.q, question)
        self.c.setStrokeColor(ANSWER if key else QUIET)
        self.c.setFillColor(TINT)
        self.c.setLineWidth(0.7)
        for _, _, _, (x, y) in places:
            self.rect(x, y, g.box_width, g.box_height, 1 if key else 0)
        if key:
            for i, (_, _, _, (x, y)) in enumerate(places):
                answer = self.problems[first + i][0]
                self.text(ANSWER, x + g.box_width / 2 - self.width(answer, g.a) / 2,
                          y + g.box_height / 2 + g.cap * g.a / 2, g.a, answer)

    def foot(self, page, key, fingerprint):
        g = self.g
        self.text(QUIET, 0, g.height - 4, 8.5, f"照合番号 {fingerprint}")
        label = f"{'解答 ' if key else ''}{page + 1} / {g.pages}"
        self.text(QUIET, g.width / 2 - self.width(label, 8.5) / 2, g.height - 4, 8.5, label)

    def make(self):
        for key in (False, True):
            for page in range(self.g.pages):
                self.head(key, page)
                self.problems_of(page, key)
                self.foot(page, key, "0000-0000")
                self.c.showPage()
        self.c.save()


def save(path, data):
    """As tkmMaker's safe save: a temporary file beside the target, synced,
    renamed into its place, the folder synced."""
    folder = os.path.dirname(os.path.abspath(path))
    temporary = os.path.join(folder, ".tkm-" + os.urandom(4).hex())
    fd = os.open(temporary, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_CLOEXEC, 0o644)
    try:
        view = memoryview(data)
        while view:
            view = view[os.write(fd, view):]
        os.fdatasync(fd)
    finally:
        os.close(fd)
    os.rename(temporary, path)
    folder_fd = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    try:
        os.fsync(folder_fd)
    finally:
        os.close(folder_fd)


def main():
    drill, out = sys.argv[1], sys.argv[2]
    per_page = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    title, problems = read_drill(drill)
    buffer = io.BytesIO()
    Sheet(buffer, title, os.path.basename(drill), problems, per_page).make()
    save(out, buffer.getvalue())


if __name__ == "__main__":
    main()
