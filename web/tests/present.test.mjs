// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 提示: one question at a time; a key shows its answer, the next key the
// next question, ← goes back; the buttons do the same for a pointer.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, useBrowser } from './harness.mjs';

const site = useBrowser();

async function shown(page) {
  return {
    counter: await page.textContent('#present-counter'),
    question: await page.textContent('#present-question'),
    answer: await page.textContent('#present-answer'),
  };
}

test('提示 by keys and by buttons', async () => {
  const context = await site.browser.newContext();
  const page = await openPage(context, site.server.url, '#present');
  await page.click('#present-by-number summary');
  await page.fill('#present-seed', '7');
  await page.fill('#present-count', '2');
  await page.fill('#present-difficulty', '9');
  await page.press('#present-difficulty', 'Enter');
  await page.locator('#present-stage').waitFor();
  // The same problems as 練習 of the same drill.
  const other = await site.browser.newContext();
  const practice = await openPage(other, site.server.url, '#practice');
  await practice.click('#practice-by-number summary');
  await practice.fill('#practice-seed', '7');
  await practice.fill('#practice-count', '2');
  await practice.click('#practice-start');
  await practice.click('#practice-begin');
  const firstQuestion = await practice.textContent('#practice-question');
  await other.close();

  const first = await shown(page);
  assert.deepEqual({ ...first, question: first.question }, { counter: '1 問目（全 2 問）', question: firstQuestion, answer: '' });
  await page.keyboard.press('Space');
  const withAnswer = await shown(page);
  assert.match(withAnswer.answer, /^-?\d+$/);
  await page.keyboard.press('Space');
  const second = await shown(page);
  assert.equal(second.counter, '2 問目（全 2 問）');
  assert.equal(second.answer, '');
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('ArrowLeft');
  assert.deepEqual(await shown(page), first);

  await page.click('#present-step');
  assert.deepEqual(await shown(page), withAnswer);
  await page.click('#present-step');
  await page.click('#present-step');
  assert.equal(await page.textContent('#present-step'), '終わる');
  await page.click('#present-step');
  assert.equal(await page.isVisible('#present-stage'), false);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'present-start');
  await context.close();
});
