// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 作成: the desktop window's three boxes, and the drill file downloaded as
// NAME.tkm, byte for byte the file that the desktop makes from the same
// number (seed), count and difficulty.

import { boxInteger, boxSeed, newSeed } from './numbers.js';

const $ = (id) => document.getElementById(id);

// Characters that no file name may hold on the systems the file goes to.
const notInNames = /[\\/:*?"<>|\u0000-\u001f]/;

function statusLines(lines, kind) {
  const status = $('make-status');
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

export function setUpMaker(core) {
  const form = $('make-form');
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const refuse = (field, ...lines) => {
      statusLines([...lines, '何も作成していません。'], 'error');
      field.focus();
    };
    const name = form.elements.name.value.trim();
    if (name === '') return refuse(form.elements.name, 'ファイル名を入れてください。');
    const bad = name.match(notInNames);
    if (bad)
      return refuse(form.elements.name, `ファイル名に使えない文字「${bad[0]}」があります。`);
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
    download(core.make({ count: count.value, difficulty: difficulty.value, seed, distinct }),
      fileName);
    statusLines([
      `${fileName} (${count.value}題)を作成しました。`,
      `番号（シード）は ${seed} です。同じ番号・問題数・難易度で同じドリルがもう一度作れます。`,
    ], 'done');
  });
}
