// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where everything of a drill's worksheet goes (and of its compact key),
// page for page and point for point the desktop's.  The named numbers are
// the desktop's own, which the build takes from worksheet/sheetgeometry.h
// and .cpp into sheetnumbers.js; the arithmetic follows SheetGeometry in
// worksheet/sheetgeometry.cpp, and the paper and its margins
// Worksheet::pageLayout() in worksheet/worksheet.cpp.  The tests compare
// the page's PDF with the desktop's word by word and place by place, so
// that a change of one and not the other fails.  Every length is in points
// from the top-left corner of the paint rectangle (the paper less its
// margins).

import { numbers } from './sheetnumbers.js';

// The papers as the desktop's PDF has them, in whole points (Qt rounds a
// page size to points), with 15 mm margins, which Qt rounds to 43 points and
// then to its PDF's 1200 dots an inch; the paint rectangle in whole dots,
// cut down as the device's width and height in pixels are (on B5 and Letter
// a size a dot smaller can round a question's size down a dot).
const papers = {
  A4: [595, 842],
  B5: [516, 729], // JIS B5, 182 × 257 mm
  A3: [842, 1191],
  Letter: [612, 792],
};

const dot = 72 / 1200;
const margin = Math.round(43 / dot) * dot;

export const paperNames = Object.keys(papers);

export function paperOf(name) {
  const [width, height] = papers[name];
  return {
    width,
    height,
    margin,
    paintWidth: Math.floor((width - 86) / dot) * dot,
    paintHeight: Math.floor((height - 86) / dot) * dot,
  };
}

const {
  titleBaseline, nameBaseline, classRowTop, dateRowTop, fieldBoxHeight, instructionBaseline, ruleY, firstRowTop,
  footHeight, labelGap, fieldGap, classBox, dateBox, scoreBox, numberToQuestion, smallestBox, widestBox,
  gapAfterNumber, gapAfterQuestion, compactColumns, compactGap, compactPitch, compactAnswerGap, columnGap,
} = numbers;
export const { compactNumberPoints, compactAnswerPoints } = numbers;

// The sizes of the head's and the foot's texts.
export const points = {
  title: numbers.titlePoints,
  meta: numbers.metaPoints,
  field: numbers.fieldPoints,
  instruction: numbers.instructionPoints,
  foot: numbers.footPoints,
};

const clamp = (value, least, most) => Math.min(Math.max(value, least), most);
const labelWidth = (ideographs) => ideographs * points.field;

export const Field = { Class: 0, Number: 1, Name: 2, Date: 3, Score: 4 };

export class SheetGeometry {
  // metrics: the widths at one point of the widest number "(123)", question
  // and answer, and the face's capital height at one point.
  constructor(paintWidth, paintHeight, perPage, problems, metrics) {
    this.width = paintWidth;
    this.height = paintHeight;
    this.perPage = Math.max(perPage, 2);
    this.problems = Math.max(0, problems);
    this.metrics = metrics;
    const area = this.problemsBottom() - this.problemsTop();

    const onAPage = clamp(this.problems, 1, this.perPage);
    this.rows = Math.trunc((onAPage + 1) / 2);
    this.pages = Math.max(1, Math.trunc((this.problems + this.perPage - 1) / this.perPage));
    this.pitch = area / this.rows;
    this.columnWidth = (this.width - columnGap) / 2;

    let questionPoints = clamp(this.pitch * 0.6, 12, 18);
    let boxHeight = Math.min(this.pitch * 0.74, 46);
    const rowWidth = (size, box) =>
      size * (metrics.number * numberToQuestion + gapAfterNumber + metrics.question + gapAfterQuestion + box);
    const least = rowWidth(questionPoints, smallestBox);
    if (least > this.columnWidth) questionPoints *= this.columnWidth / least;
    questionPoints = Math.min(questionPoints, this.pitch * 0.75);
    this.questionPoints = questionPoints;
    this.numberPoints = questionPoints * numberToQuestion;
    this.gapAfterNumber = questionPoints * gapAfterNumber;
    this.gapAfterQuestion = questionPoints * gapAfterQuestion;
    this.boxWidth = Math.min(this.columnWidth - rowWidth(questionPoints, 0), questionPoints * widestBox);
    this.boxHeight = Math.max(boxHeight, Math.min(questionPoints * 1.2, this.pitch * 0.9));
    this.answerPoints = Math.min(questionPoints, this.boxHeight * 0.7);
    if (metrics.answer > 0)
      this.answerPoints = Math.min(this.answerPoints, (this.boxWidth - 8) / metrics.answer);

    // The compact key: answers alone, four columns to a page.
    this.compactRows = Math.max(1, Math.floor(area / compactPitch));
    this.compactPerPage = compactColumns * this.compactRows;
    this.compactPages = Math.max(1, Math.trunc((this.problems + this.compactPerPage - 1) / this.compactPerPage));
    this.compactColumnWidth = (this.width - compactGap * (compactColumns - 1)) / compactColumns;
    const compactRow = metrics.number * compactNumberPoints + compactAnswerGap + metrics.answer * compactAnswerPoints;
    this.compactScale = compactRow > this.compactColumnWidth ? this.compactColumnWidth / compactRow : 1;
  }

  compactFirstOn(page) {
    return page * this.compactPerPage;
  }

  compactCountOn(page) {
    return clamp(this.problems - this.compactFirstOn(page), 0, this.compactPerPage);
  }

  compactPlace(index) {
    const page = Math.trunc(index / this.compactPerPage);
    const onPage = index % this.compactPerPage;
    const rows = Math.min(this.compactRows, Math.trunc((this.compactCountOn(page) + compactColumns - 1) / compactColumns));
    const column = Math.trunc(onPage / rows);
    const row = onPage % rows;
    const left = column * (this.compactColumnWidth + compactGap);
    const middle = this.problemsTop() + row * compactPitch + compactPitch / 2;
    const scale = this.compactScale;
    const numberRight = left + this.metrics.number * compactNumberPoints * scale;
    return {
      page,
      baseline: middle + (this.metrics.capHeight * compactAnswerPoints * scale) / 2,
      numberRight,
      answerRight: numberRight + compactAnswerGap * scale + this.metrics.answer * compactAnswerPoints * scale,
    };
  }

  firstOn(page) {
    return page * this.perPage;
  }

  countOn(page) {
    return clamp(this.problems - this.firstOn(page), 0, this.perPage);
  }

  // Where problem `index` (from 0) goes, and its answer on the key.
  place(index) {
    const page = Math.trunc(index / this.perPage);
    const onPage = index % this.perPage;
    const rows = Math.min(this.rows, Math.trunc((this.countOn(page) + 1) / 2));
    const column = Math.trunc(onPage / rows);
    const row = onPage % rows;
    const left = column * (this.columnWidth + columnGap);
    const top = this.problemsTop() + row * this.pitch;
    const middle = top + this.pitch / 2;
    const numberRight = left + this.metrics.number * this.numberPoints;
    const questionRight = numberRight + this.gapAfterNumber + this.metrics.question * this.questionPoints;
    return {
      page,
      baseline: middle + (this.metrics.capHeight * this.questionPoints) / 2,
      numberRight,
      questionRight,
      box: {
        x: questionRight + this.gapAfterQuestion,
        y: middle - this.boxHeight / 2,
        width: this.boxWidth,
        height: this.boxHeight,
      },
    };
  }

  title(onKey) {
    const left = onKey ? this.keyBadge().x + this.keyBadge().width + 10 : 0;
    return { x: left, baseline: titleBaseline, width: this.width - left, points: points.title };
  }

  keyBadge() {
    return {
      x: 0,
      y: titleBaseline - points.title * 0.95,
      width: points.title * 2 + 12,
      height: points.title * 1.3,
    };
  }

  nameLine() {
    return { x: 0, baseline: nameBaseline, width: this.width, points: points.meta };
  }

  instruction() {
    return { x: 0, baseline: instructionBaseline, width: this.width, points: points.instruction };
  }

  keyNote(n) {
    return { x: 0, baseline: classRowTop + 17 + n * (dateRowTop - classRowTop), width: this.width, points: points.field };
  }

  headRule() {
    return ruleY;
  }

  problemsTop() {
    return firstRowTop;
  }

  problemsBottom() {
    return this.height - footHeight;
  }

  fieldLabel(field) {
    const box = this.fieldBox(field);
    const ideographs = field === Field.Class || field === Field.Number ? 1 : 2;
    const width = labelWidth(ideographs);
    return { x: box.x - labelGap - width, baseline: box.y + 17, width, points: points.field };
  }

  // 組 [  ] 番 [  ] 名前 [          ], and below them 日付 [        ] 得点 [    ] ／ 20.
  fieldBox(field) {
    const classLeft = labelWidth(1) + labelGap;
    const numberLeft = classLeft + classBox + fieldGap + labelWidth(1) + labelGap;
    const nameLeft = numberLeft + classBox + fieldGap + labelWidth(2) + labelGap;
    const dateLeft = labelWidth(2) + labelGap;
    const scoreLeft = dateLeft + dateBox + fieldGap + labelWidth(2) + labelGap;
    const boxes = [
      [classLeft, classRowTop, classBox],
      [numberLeft, classRowTop, classBox],
      [nameLeft, classRowTop, this.width - nameLeft],
      [dateLeft, dateRowTop, dateBox],
      [scoreLeft, dateRowTop, scoreBox],
    ];
    const [x, y, width] = boxes[field];
    return { x, y, width, height: fieldBoxHeight };
  }

  scoreTotal() {
    const box = this.fieldBox(Field.Score);
    const right = box.x + box.width;
    return { x: right + labelGap, baseline: box.y + 17, width: this.width - right - labelGap, points: points.field };
  }

  // The foot in three parts, of 2 : 1 : 2.
  footLeft() {
    return { x: 0, baseline: this.height - 4, width: this.width * 0.4, points: points.foot };
  }

  footCentre() {
    return { x: this.width * 0.4, baseline: this.height - 4, width: this.width * 0.2, points: points.foot };
  }

  footRight() {
    return { x: this.width * 0.6, baseline: this.height - 4, width: this.width * 0.4, points: points.foot };
  }
}
