// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 作成: the desktop window's three boxes, and the drill file downloaded as
// NAME.tkm, byte for byte the file that the desktop makes from the same
// number (seed), count and difficulty.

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

function download(bytes, fileName) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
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

export function setUpMaker(core) {
  const form = $('make-form');
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const refuse = (field, ...lines) => {
      statusLines([...lines, '何も作成していません。'], 'error');
      field.focus();
    };
    $('make-link-line').hidden = true;
    $('make-qr').hidden = true;
    const { name, error } = fileNameOf(form.elements.name);
    if (error) return refuse(form.elements.name, error);
    const count = boxInteger(form.elements.count.value, '問題数', 0, 32767);
    if (count.error) return refuse(form.elements.count, count.error);
    const difficulty = boxInteger(form.elements.difficulty.value, '難易度', 0, 16383);
    if (difficulty.error) return refuse(form.elements.difficulty, difficulty.error);
    const distinct = form.elements.distinct.checked;
    if (distinct && count.value > core.distinctPairCount(difficulty.value)) {
      const largest = core.distinctPairCount(difficulty.value);
      return refuse(form.elements.count,
        `難易度 ${difficulty.value} で作れる違う問題は ${largest} 題までです。`,
        `問題数を ${largest} 以下にしてください。`);
    }
    let seed;
    if (form.elements.seed.value.trim() === '') seed = newSeed();
    else {
      const typed = boxSeed(form.elements.seed.value);
      if (typed.error) return refuse(form.elements.seed, typed.error);
      seed = typed.value;
    }

    const fileName = `${name}.tkm`;
    const drill = { count: count.value, difficulty: difficulty.value, seed, distinct };
    download(core.make(drill), fileName);
    const code = core.codeText(drill);
    statusLines([
      `${fileName} (${count.value}題)を作成しました。`,
      `再作成コードは ${code} です（番号 ${seed}）。このコードで同じドリルがもう一度作れます。`,
    ], 'done');
    $('make-link').href = practiceLink(code);
    $('make-link').textContent = practiceLink(code);
    $('make-link-line').hidden = false;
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
