// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 作成: the desktop window's three boxes, and the drill file downloaded as
// NAME.tkm, byte for byte the file that the desktop makes from the same
// number (seed), count and difficulty.

import { classSet, fewestVersions, mostVersions, zipOf } from './classset.js';
import { readDrill } from './drillfile.js';
import { boxInteger, boxSeed, newSeed } from './numbers.js';

const $ = (id) => document.getElementById(id);

// Characters that no file name may hold on the systems the file goes to.
const notInNames = /[\\/:*?"<>|\u0000-\u001f]/;

function statusLines(lines, kind, status = $('make-status')) {
  status.className = `status ${kind}`;
  status.replaceChildren(
    ...lines.map((line) => {
      const p = document.createElement('p');
      p.textContent = line;
      return p;
    }),
  );
}

function download(bytes, fileName, type = 'application/octet-stream') {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  // The browser reads the bytes after the click returns; a link let go of
  // at once can lose the download.
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

// The file name typed, or why it cannot be one.
function fileNameOf(input) {
  const name = input.value.trim();
  if (name === '') return { error: 'ファイル名を入れてください。' };
  const bad = name.match(notInNames);
  if (bad) return { error: `ファイル名に使えない文字「${bad[0]}」があります。` };
  return { name };
}

// The address that opens 練習 with a code.
export function practiceLink(code) {
  return `${location.origin}${location.pathname}#code=${code}`;
}

// The link as a QR code, for a tablet's camera; its library is loaded the
// first time one is shown.
async function showQrCode(link) {
  const { default: qrcode } = await import('./qrcode.js');
  const qr = qrcode(0, 'M');
  qr.addData(link);
  qr.make();
  const image = $('make-qr');
  image.src = qr.createDataURL(6, 4);
  image.hidden = false;
}

// A class set as one zip of its drills, NAME.zip; its sheets as the PDF
// buttons make them.
async function makeSet(core, set) {
  const drills = [];
  const files = [];
  for (const member of classSet(core, set)) {
    const fileName = `${member.name}.tkm`;
    const made = core.makeWithFingerprint(member.drill);
    files.push({ fileName, bytes: made.bytes });
    drills.push(sheetDrill(core, member.drill, fileName, made, member.version, set.versions));
  }
  const zipName = `${set.name}.zip`;
  try {
    download(await zipOf(files), zipName, 'application/zip');
  } catch (error) {
    statusLines([`${zipName} を作成できませんでした。`, `${error.message}`, '何も作成していません。'], 'error');
    return null;
  }
  statusLines([
    `${files[0].fileName} から ${files.at(-1).fileName} までの ${set.versions} 種類 (各 ${set.count}題)を ${zipName} にまとめて作成しました。`,
    `番号 ${set.seed} で、同じクラス分がもう一度作れます。各ドリルの再作成コードは下の表のとおりです。`,
  ], 'done');
  showSetCodes(drills);
  $('make-sheets').hidden = false;
  return { baseName: set.name, drills };
}

// What a sheet prints of a drill just made: its title and problems as its
// file has them (read when a PDF is asked for, which a drill file alone
// need not wait for), its 照合番号 and its 再作成コード.
function sheetDrill(core, drill, fileName, made, version = 0, versions = 0) {
  let read = null;
  const file = () => (read ??= readDrill(made.bytes));
  return {
    get title() {
      return file().title;
    },
    get problems() {
      return file().problems;
    },
    fileName,
    fingerprint: made.fingerprint,
    code: core.codeText(drill),
    version,
    versions,
  };
}

// The sheets or the keys of what 作成 made last, as one PDF.
function setUpSheets(lastMade) {
  const status = $('make-pdf-status');
  const makePdf = async (key, button) => {
    const made = lastMade();
    if (!made) return;
    const fileName = `${made.baseName}-${key ? '解答' : '問題'}.pdf`;
    const options = {
      key,
      compact: $('make-compact-key').checked,
      paper: $('make-paper').value,
      perPage: Number($('make-per-page').value),
    };
    button.disabled = true;
    statusLines([`${fileName} を作っています…`], 'working', status);
    try {
      const { sheetPdf } = await import('./sheetpdf.js');
      const bytes = await sheetPdf(made.drills, options);
      download(bytes, fileName, 'application/pdf');
      statusLines([`${fileName} を作成しました。`], 'done', status);
    } catch (error) {
      statusLines([error.message, `${fileName} は作成していません。`], 'error', status);
    } finally {
      button.disabled = false;
    }
  };
  $('make-problems-pdf').addEventListener('click', (event) => makePdf(false, event.currentTarget));
  $('make-answers-pdf').addEventListener('click', (event) => makePdf(true, event.currentTarget));
}

// The codes of a class set's drills, beside their files' names.
function showSetCodes(drills) {
  const table = $('make-set');
  table.tBodies[0].replaceChildren(
    ...drills.map((drill) => {
      const row = document.createElement('tr');
      for (const text of [drill.fileName, drill.code]) {
        const cell = document.createElement('td');
        cell.textContent = text;
        row.append(cell);
      }
      return row;
    }),
  );
  table.hidden = drills.length === 0;
}

// The kinds of drill, as the select lists them: the numbers of terms each
// takes (the first its own), and whether 符号 is for it.
const kinds = [
  { terms: [2], signs: true },
  { terms: [2], signs: true },
  { terms: [3, 4] },
  { terms: [3, 4] },
  { terms: [2, 3] },
  { terms: [2] },
  { terms: [3] },
  { terms: [3] },
];

// 項の数 and 符号 offer what the kind chosen takes, and nothing it does not.
function showKindOptions(form) {
  const kind = kinds[Number(form.elements.kind.value)];
  const terms = form.elements.terms;
  const wanted = kind.terms.map(String);
  const had = terms.value;
  terms.replaceChildren(
    ...wanted.map((value) => {
      const option = document.createElement('option');
      option.value = value;
      option.textContent = value;
      return option;
    }),
  );
  if (wanted.includes(had)) terms.value = had;
  terms.disabled = wanted.length < 2;
  form.elements.signs.disabled = !kind.signs;
  if (!kind.signs) form.elements.signs.value = '0';
}

// The kind and options chosen, packed as a code carries them, or why not,
// as the command line refuses them.
function kindOptions(core, form, difficulty) {
  const kind = Number(form.elements.kind.value);
  const read = core.packOptions({
    kind,
    terms: Number(form.elements.terms.value),
    signs: Number(form.elements.signs.value),
    withZero: form.elements.withZero.checked,
  }, difficulty);
  switch (read.problem) {
    case undefined:
      return { kind, options: read.options };
    case 'termsNotForKind':
      return { error: ['項の数は加減と乗法だけに選べます（ほかの種類の項の数は決まっています）。'], field: form.elements.terms };
    case 'termsOutOfRange':
      return { error: ['項の数は、加減では 3 か 4、乗法では 2 か 3 です。'], field: form.elements.terms };
    case 'signsNotForKind':
      return { error: ['符号は加法と減法だけに選べます。'], field: form.elements.signs };
    default:
      return {
        error: ['難易度が小さすぎます。', 'この種類のドリルには 1 から 16383 までの数を入れてください。'],
        field: form.elements.difficulty,
      };
  }
}

export function setUpMaker(core) {
  let made = null;
  setUpSheets(() => made);
  const form = $('make-form');
  form.elements.kind.addEventListener('change', () => showKindOptions(form));
  showKindOptions(form);
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const refuse = (field, ...lines) => {
      statusLines([...lines, '何も作成していません。'], 'error');
      field.focus();
    };
    $('make-link-line').hidden = true;
    $('make-qr').hidden = true;
    $('make-sheets').hidden = true;
    statusLines([], '', $('make-pdf-status'));
    made = null;
    const { name, error } = fileNameOf(form.elements.name);
    if (error) return refuse(form.elements.name, error);
    const count = boxInteger(form.elements.count.value, '問題数', 0, 32767);
    if (count.error) return refuse(form.elements.count, count.error);
    const difficulty = boxInteger(form.elements.difficulty.value, '難易度', 0, 16383);
    if (difficulty.error) return refuse(form.elements.difficulty, difficulty.error);
    const chosen = kindOptions(core, form, difficulty.value);
    if (chosen.error) return refuse(chosen.field, ...chosen.error);
    const distinct = form.elements.distinct.checked;
    const largest = core.distinctCount(chosen, difficulty.value);
    if (distinct && count.value > largest) {
      return refuse(form.elements.count,
        `難易度 ${difficulty.value} で作れる違う問題は ${largest} 題までです。`,
        `問題数を ${largest} 以下にしてください。`);
    }
    let versions = 0;
    if (form.elements.versions.value.trim() !== '') {
      const typed = boxInteger(form.elements.versions.value, '種類の数', fewestVersions, mostVersions);
      if (typed.error) return refuse(form.elements.versions, typed.error);
      versions = typed.value;
    }
    let seed;
    if (form.elements.seed.value.trim() === '') seed = newSeed();
    else {
      const typed = boxSeed(form.elements.seed.value);
      if (typed.error) return refuse(form.elements.seed, typed.error);
      seed = typed.value;
    }

    const drill = { ...chosen, count: count.value, difficulty: difficulty.value, seed, distinct };
    if (versions > 0) return makeSet(core, { ...drill, name, versions }).then((set) => (made = set));
    const fileName = `${name}.tkm`;
    const bytes = core.makeWithFingerprint(drill);
    download(bytes.bytes, fileName);
    made = { baseName: name, drills: [sheetDrill(core, drill, fileName, bytes)] };
    const code = made.drills[0].code;
    statusLines([
      `${fileName} (${count.value}題)を作成しました。`,
      `再作成コードは ${code} です（番号 ${seed}）。このコードで同じドリルがもう一度作れます。`,
    ], 'done');
    $('make-link').href = practiceLink(code);
    $('make-link').textContent = practiceLink(code);
    $('make-link-line').hidden = false;
    showSetCodes([]);
    $('make-sheets').hidden = false;
    showQrCode(practiceLink(code));
  });

  // コードから作り直す: the drill of a code, under the name typed.
  const remake = $('remake-form');
  remake.addEventListener('submit', (event) => {
    event.preventDefault();
    const status = $('remake-status');
    const refuse = (field, line) => {
      statusLines([line, '何も作成していません。'], 'error', status);
      field.focus();
    };
    const { name, error } = fileNameOf(remake.elements.name);
    if (error) return refuse(remake.elements.name, error);
    const read = core.readCode(remake.elements.code.value);
    if (read.error) return refuse(remake.elements.code, read.error);
    const fileName = `${name}.tkm`;
    download(core.make(read.drill), fileName);
    statusLines([`${fileName} (${read.drill.count}題)を作成しました。`], 'done', status);
  });
}
