// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sheet (問題) and the key (解答) of a drill as PDF, as the desktop's
// Worksheet paints them (worksheet/worksheet.cpp): the same head on every
// page (the title, the file name and count, 組・番・名前, on the first page
// 日付 and 得点, the line of instruction), the problems numbered down two
// columns with a box for each answer, on the key each answer in dark red in
// its tinted box under a 解答 badge, and at the foot of every page the
// 照合番号, the page's number and the 再作成コード.  Set in IPAGothic, the
// desktop's face, embedded as a subset.  pdf-lib, fontkit and the face are
// fetched the first time a PDF is made, never with the page.

import { Field, SheetGeometry, compactAnswerPoints, compactNumberPoints, paperOf, points } from './sheetgeometry.js';
import { colours as inks, texts } from './sheetnumbers.js';

const dot = 72 / 1200;

let tools = null;

// pdf-lib, fontkit and the face, once.
async function loadTools() {
  if (!tools) {
    tools = (async () => {
      let pdfLib;
      let face;
      try {
        [pdfLib, face] = await Promise.all([
          import('./pdf-lib.js'),
          fetch('./ipag.ttf').then((response) => {
            if (!response.ok) throw new Error(`ipag.ttf: ${response.status}`);
            return response.arrayBuffer();
          }),
          // fontkit is a UMD bundle: as a module it puts itself on self.
          import('./fontkit.js'),
        ]);
      } catch {
        // Fetched the first time only: offline, the page has not kept them yet.
        throw new Error('PDF を作るための書体を読み込めませんでした。'
          + 'インターネットにつながっているときに、もう一度作成してください。');
      }
      const fontkit = self.fontkit;
      const parsed = fontkit.create(new Uint8Array(face));
      return { pdfLib, fontkit, face: new Uint8Array(face), parsed, metrics: faceMetrics(parsed) };
    })();
    tools.catch(() => {
      tools = null;
    });
  }
  return tools;
}

// The advances at one point as the desktop measures them: the half-width
// characters one by one, everything else one em, as every Japanese face
// gives its ideographs; and the capitals' height.
function faceMetrics(font) {
  const ascii = new Float64Array(128);
  for (let c = 32; c < 127; ++c) ascii[c] = font.glyphForCodePoint(c).advanceWidth / font.unitsPerEm;
  const width = (text) => {
    let sum = 0;
    for (const c of text) {
      const code = c.codePointAt(0);
      sum += code < 128 ? ascii[code] : 1;
    }
    return sum;
  };
  return { width, capHeight: font['OS/2'].capHeight / font.unitsPerEm };
}

// Why a drill's file name or title cannot be set in the face, as the
// desktop says it: the first five characters it has no glyph for.
function missingGlyphs(font, drills) {
  const missing = new Set();
  for (const drill of drills)
    for (const c of printedTitle(drill.title) + drill.fileName)
      if (!font.hasGlyphForCodePoint(c.codePointAt(0))) missing.add(c);
  if (missing.size === 0) return '';
  const shown = [...missing].slice(0, 5).map((c) =>
    /\p{C}|\p{Z}/u.test(c) ? `U+${c.codePointAt(0).toString(16).toUpperCase().padStart(4, '0')}` : `「${c}」`);
  return `書体「${font.familyName}」には ${shown.join('、')} の字がありません。`;
}

// "　＊＊＊　…ドリル　＊＊＊" prints as "…ドリル".
function printedTitle(line) {
  return line.replace(/^[\s＊*]+|[\s＊*]+$/gu, '');
}

const problemNumber = (index) => `(${index + 1})`;

function rgbOf(pdfLib, hex) {
  return pdfLib.rgb(((hex >> 16) & 255) / 255, ((hex >> 8) & 255) / 255, (hex & 255) / 255);
}

// The file name shortened in its middle where it would not fit, then its
// count (and its place in a set).
function describedFile(drill, line, width) {
  let rest = `　全 ${drill.problems.length} 問`;
  if (drill.versions > 0) rest += `　${drill.versions} 種類のうち ${drill.version} 番`;
  const room = line.width / line.points - width(rest);
  let name = drill.fileName;
  if (width(name) > room) {
    const characters = [...name];
    let keep = characters.length;
    while (keep > 0) {
      const head = characters.slice(0, Math.ceil(keep / 2)).join('');
      const tail = characters.slice(characters.length - Math.floor(keep / 2)).join('');
      name = `${head}${texts.ellipsis}${tail}`;
      if (width(name) <= room) break;
      --keep;
    }
  }
  return name + rest;
}

// The PDF of the sheets or the keys of one drill or of a class set, one
// drill after another, as bytes.  Each drill: { title, fileName, problems:
// [{ question, answer }], fingerprint, code, version, versions }; the
// options: { key, compact (the answers alone, four columns of them to a
// page), paper, perPage }.
export async function sheetPdf(drills, { key = false, compact = false, paper = 'A4', perPage = 50 } = {}) {
  const { pdfLib, fontkit, face, parsed, metrics } = await loadTools();
  const missing = missingGlyphs(parsed, drills);
  if (missing) throw new Error(missing);
  const document = await pdfLib.PDFDocument.create({ updateMetadata: false });
  document.registerFontkit(fontkit);
  const font = await document.embedFont(face, { subset: true });
  if (drills.length > 0) document.setTitle(`${printedTitle(drills[0].title)}　${drills[0].fileName}`);
  document.setCreator('tkmMaker');
  document.setProducer('tkmMaker');
  const colours = {
    ink: rgbOf(pdfLib, inks.ink),
    quiet: rgbOf(pdfLib, inks.quiet),
    answerInk: rgbOf(pdfLib, inks.answerInk),
    answerTint: rgbOf(pdfLib, inks.answerTint),
    white: rgbOf(pdfLib, 0xffffff),
  };
  const sheet = paperOf(paper);
  perPage = Math.min(Math.max(perPage, 10), 50);
  const encoded = new FaceEncoding(pdfLib, font);
  const form = key ? (compact ? 'compact' : 'key') : 'sheet';
  for (const drill of drills) {
    // Printed double-sided, as the desktop's are: each drill's sheet (or
    // key) begins on the front of a leaf, so no pupil's sheet is printed on
    // the back of another's; a blank page where the one before ends on a front.
    if (document.getPageCount() % 2 === 1) document.addPage([sheet.width, sheet.height]);
    addPages(pdfLib, document, font, metrics, colours, sheet, perPage, form, drill, encoded);
  }
  return document.save({ useObjectStreams: false });
}

function addPages(pdfLib, document, font, metrics, colours, sheet, perPage, form, drill, encoded) {
  const key = form !== 'sheet';
  const { width } = metrics;
  const { ink, quiet, answerInk, answerTint, white } = colours;
  const title = printedTitle(drill.title);
  const problems = drill.problems;
  const sheetMetrics = { number: width(problemNumber(problems.length - 1)), question: 0, answer: 0, capHeight: metrics.capHeight };
  const questions = problems.map((problem) => problem.question.trim());
  for (let i = 0; i < problems.length; ++i) {
    sheetMetrics.question = Math.max(sheetMetrics.question, width(questions[i]));
    sheetMetrics.answer = Math.max(sheetMetrics.answer, width(problems[i].answer));
  }
  const geometry = new SheetGeometry(sheet.paintWidth, sheet.paintHeight, perPage, problems.length, sheetMetrics);

  const described = describedFile(drill, geometry.nameLine(), width);

  const pages = form === 'compact' ? geometry.compactPages : geometry.pages;
  for (let pageIndex = 0; pageIndex < pages; ++pageIndex) {
    const page = document.addPage([sheet.width, sheet.height]);
    const out = new PageOperators(pdfLib, page, font, encoded);
    // From the paint rectangle's points, top down, to the page's, bottom up.
    const x = (value) => sheet.margin + value;
    const y = (value) => sheet.height - sheet.margin - value;
    const text = (color, left, baseline, size, string) => out.text(color, x(left), y(baseline), size, string);
    const rectangles = (boxes, borderColor, fill) =>
      out.rectangles(boxes.map((box) => [x(box.x), y(box.y + box.height), box.width, box.height]), 0.7, borderColor, fill);

    // The head.
    if (key) {
      const badge = geometry.keyBadge();
      out.rectangles([[x(badge.x), y(badge.y + badge.height), badge.width, badge.height]], 0, undefined, answerInk);
      const line = geometry.title(true);
      text(white, badge.x + 6, line.baseline, line.points, texts.keyHeading);
    }
    const titleLine = geometry.title(key);
    text(ink, titleLine.x, titleLine.baseline, titleLine.points, title);
    const nameLine = geometry.nameLine();
    text(quiet, nameLine.x, nameLine.baseline, nameLine.points, described);
    if (key) {
      const first = geometry.keyNote(0);
      text(answerInk, first.x, first.baseline, first.points, texts.keyNote);
      const second = geometry.keyNote(1);
      text(answerInk, second.x, second.baseline, second.points, form === 'compact' ? texts.keyCompact : texts.keyPlaces);
    } else {
      // 日付 and 得点 once, on the first page; 組, 番 and 名前 on every page.
      const fields = [[Field.Class, texts.classLabel], [Field.Number, texts.numberLabel], [Field.Name, texts.nameLabel]];
      if (pageIndex === 0) fields.push([Field.Date, texts.dateLabel], [Field.Score, texts.scoreLabel]);
      for (const [field, label] of fields) {
        const line = geometry.fieldLabel(field);
        text(ink, line.x, line.baseline, line.points, label);
      }
      if (pageIndex === 0) {
        const total = geometry.scoreTotal();
        text(ink, total.x, total.baseline, total.points, texts.outOf + problems.length);
      }
      rectangles(fields.map(([field]) => geometry.fieldBox(field)), ink);
      const line = geometry.instruction();
      text(ink, line.x, line.baseline, line.points, texts.instruction);
    }
    out.line(x(0), y(geometry.headRule()), x(geometry.width), y(geometry.headRule()), 1.2, ink);

    // The problems, and on the key their answers; or the answers alone.
    if (form === 'compact') {
      const first = geometry.compactFirstOn(pageIndex);
      const count = geometry.compactCountOn(pageIndex);
      if (count === 0) text(quiet, 0, geometry.problemsTop() + 20, points.field, texts.noProblems);
      const numberPoints = compactNumberPoints * geometry.compactScale;
      const answerPoints = compactAnswerPoints * geometry.compactScale;
      const places = [];
      for (let i = first; i < first + count; ++i) places.push(geometry.compactPlace(i));
      for (let i = 0; i < count; ++i) {
        const label = problemNumber(first + i);
        text(quiet, places[i].numberRight - width(label) * numberPoints, places[i].baseline, numberPoints, label);
      }
      for (let i = 0; i < count; ++i) {
        const answer = problems[first + i].answer;
        text(answerInk, places[i].answerRight - width(answer) * answerPoints, places[i].baseline, answerPoints, answer);
      }
    } else {
      const first = geometry.firstOn(pageIndex);
      const count = geometry.countOn(pageIndex);
      if (count === 0) text(quiet, 0, geometry.problemsTop() + 20, points.field, texts.noProblems);
      const places = [];
      for (let i = first; i < first + count; ++i) places.push(geometry.place(i));
      for (let i = 0; i < count; ++i) {
        const label = problemNumber(first + i);
        text(quiet, places[i].numberRight - width(label) * geometry.numberPoints, places[i].baseline, geometry.numberPoints, label);
      }
      for (let i = 0; i < count; ++i) {
        const question = questions[first + i];
        text(ink, places[i].questionRight - width(question) * geometry.questionPoints, places[i].baseline, geometry.questionPoints, question);
      }
      rectangles(places.map((place) => place.box), key ? answerInk : quiet, key ? answerTint : undefined);
      if (key) {
        for (let i = 0; i < count; ++i) {
          const answer = problems[first + i].answer;
          const box = places[i].box;
          text(answerInk, box.x + box.width / 2 - (width(answer) * geometry.answerPoints) / 2,
            box.y + box.height / 2 + (metrics.capHeight * geometry.answerPoints) / 2, geometry.answerPoints, answer);
        }
      }
    }

    // The foot: smaller where a text would not fit, never shortened.
    const footText = (line, align, string) => {
      const natural = width(string) * line.points;
      const size = natural > line.width ? (line.points * line.width) / natural : line.points;
      const taken = width(string) * size;
      const left = align === 'left' ? line.x : align === 'centre' ? line.x + (line.width - taken) / 2 : line.x + line.width - taken;
      text(quiet, left, line.baseline, size, string);
    };
    footText(geometry.footLeft(), 'left', texts.fingerprintLabel + drill.fingerprint);
    footText(geometry.footCentre(), 'centre', `${key ? `${texts.keyHeading} ` : ''}${pageIndex + 1} / ${pages}`);
    if (drill.code) footText(geometry.footRight(), 'right', texts.codeLabel + drill.code);
    out.finish();
  }
}

// Each text's glyphs as the hex string a PDF shows (its glyphs go into the
// subset as it is encoded).  A text of the problems' characters (ASCII, ×
// and ÷), which the face neither substitutes nor shapes, is its characters'
// glyphs one after another, each encoded once: encoding a whole text lays
// it out again, and a sheet has thousands of distinct questions.  Other
// texts, the head's and foot's, are encoded once for the document.
const problemCharacters = /^[\x20-\x7e×÷]*$/;

class FaceEncoding {
  constructor(pdfLib, font) {
    this.lib = pdfLib;
    this.font = font;
    this.texts = new Map(); // the other texts, encoded
    this.glyphs = new Map(); // a character's glyph, as hex digits
  }

  hexOf(string) {
    if (problemCharacters.test(string)) {
      let digits = '';
      for (const character of string) {
        let glyph = this.glyphs.get(character);
        if (glyph === undefined) {
          glyph = this.font.encodeText(character).asString();
          this.glyphs.set(character, glyph);
        }
        digits += glyph;
      }
      return this.lib.PDFHexString.of(digits);
    }
    let hex = this.texts.get(string);
    if (!hex) {
      hex = this.font.encodeText(string);
      this.texts.set(string, hex);
    }
    return hex;
  }
}

// A page's drawing as PDF operators, handed to pdf-lib once: its drawText
// lays out and encodes every text anew and wraps each in a saved graphics
// state, which costs a sheet of thousands of texts more than the rest of
// the PDF.  A text is encoded once (FaceEncoding), its size in whole dots of 1200 an inch, as the desktop's PDF sets it; the
// texts that follow one another (a page's numbers, its questions) share one
// text object, as the desktop's runs of glyphs do.
class PageOperators {
  constructor(pdfLib, page, font, encoded) {
    this.lib = pdfLib;
    this.page = page;
    this.font = font;
    page.setFont(font);
    this.fontName = page.fontKey;
    this.encoded = encoded;
    this.operators = [];
    this.fill = null;
    this.inText = false; // within a text object
    this.size = null; // of its font
  }

  fillWith(color) {
    if (color !== this.fill) {
      this.operators.push(this.lib.setFillingColor(color));
      this.fill = color;
    }
  }

  text(color, x, y, size, string) {
    const hex = this.encoded.hexOf(string);
    this.fillWith(color);
    const { beginText, setFontAndSize, setTextMatrix, showText } = this.lib;
    if (!this.inText) {
      this.operators.push(beginText());
      this.inText = true;
      this.size = null;
    }
    const dots = Math.round(size / dot) * dot;
    if (dots !== this.size) {
      this.operators.push(setFontAndSize(this.fontName, dots));
      this.size = dots;
    }
    this.operators.push(setTextMatrix(1, 0, 0, 1, x, y), showText(hex));
  }

  // Ends the text object before anything but text is drawn.
  endText() {
    if (!this.inText) return;
    this.operators.push(this.lib.endText());
    this.inText = false;
  }

  // Boxes [x, y, width, height] from their lower left corners, stroked
  // `weight` wide in `border` (none for 0), filled with `fill` when given.
  rectangles(boxes, weight, border, fill) {
    const { rectangle, setLineWidth, setStrokingColor, stroke, fill: fillPath, fillAndStroke } = this.lib;
    this.endText();
    if (fill) this.fillWith(fill);
    if (weight > 0) this.operators.push(setLineWidth(weight), setStrokingColor(border));
    for (const [x, y, width, height] of boxes) this.operators.push(rectangle(x, y, width, height));
    this.operators.push(weight > 0 ? (fill ? fillAndStroke() : stroke()) : fillPath());
  }

  line(x1, y1, x2, y2, weight, color) {
    const { moveTo, lineTo, setLineWidth, setStrokingColor, stroke } = this.lib;
    this.endText();
    this.operators.push(setLineWidth(weight), setStrokingColor(color), moveTo(x1, y1), lineTo(x2, y2), stroke());
  }

  finish() {
    this.endText();
    this.page.pushOperators(...this.operators);
  }
}
