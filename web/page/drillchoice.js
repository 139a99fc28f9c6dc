// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The drill that 練習 and 提示 work on, from their boxes: its 再作成コード,
// or else its number (the seed), its count, its difficulty and whether
// problems may repeat.

import { boxInteger, boxSeed } from './numbers.js';

function fromNumbers(form, core) {
  const seed = boxSeed(form.elements.seed.value);
  if (seed.error) return { error: seed.error, field: form.elements.seed };
  const count = boxInteger(form.elements.count.value, '問題数', 1, 32767);
  if (count.error) return { error: count.error, field: form.elements.count };
  const difficulty = boxInteger(form.elements.difficulty.value, '難易度', 1, 16383);
  if (difficulty.error) return { error: difficulty.error, field: form.elements.difficulty };
  const distinct = form.elements.distinct.checked;
  if (distinct) {
    const largest = core.distinctCount({}, difficulty.value);
    if (count.value > largest)
      return {
        error: `難易度 ${difficulty.value} で作れる違う問題は ${largest} 題までです。問題数を ${largest} 以下にしてください。`,
        field: form.elements.count,
      };
  }
  return { drill: { seed: seed.value, count: count.value, difficulty: difficulty.value, distinct } };
}

// { drill: {...} } or { error, field } for the box that is wrong.
export function readChoice(form, core) {
  const code = form.elements.code;
  const byNumber = form.querySelector('details');
  if (code.value.trim() === '') {
    if (byNumber.open) return fromNumbers(form, core);
    return { error: '再作成コードを入れてください。', field: code };
  }
  const read = core.readCode(code.value);
  if (read.error) return { error: read.error, field: code };
  if (read.drill.count < 1) return { error: 'このコードのドリルには問題がありません。', field: code };
  return read;
}

// Shows a refusal beside the form and puts the focus where it is to be mended.
export function showChoiceError(errorElement, choice) {
  errorElement.textContent = choice.error ?? '';
  for (const input of errorElement.closest('form').querySelectorAll('input'))
    input.removeAttribute('aria-invalid');
  if (choice.field) {
    choice.field.setAttribute('aria-invalid', 'true');
    choice.field.setAttribute('aria-describedby', errorElement.id);
    choice.field.focus();
  }
}
