// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 練習 by keys alone and by clicks and taps: the drill's opening screen, a
// right answer typed in full-width digits (its praise word), a wrong one
// twice (a second try, then the answer), the end's score, time and the
// problem missed, tried again; and nothing leaves the page meanwhile.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { fullWidth, openPage, problemsOf, reportedCode, useBrowser } from './harness.mjs';

const site = useBrowser();

// The drill of seed 7, 3 problems, difficulty 9, from the page's own
// download, and its code.
async function expectedDrill(context) {
  const page = await openPage(context, site.server.url, '#make');
  await page.fill('#txtName', 'x');
  await page.fill('#Number', '3');
  await page.fill('#Nanido', '9');
  await page.fill('#make-seed', '7');
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#MakeTkm')]);
  const { readFile } = await import('node:fs/promises');
  const drill = problemsOf(await readFile(await download.path()));
  drill.code = await reportedCode(page);
  await page.close();
  return drill;
}

// How a pupil gets through each step: by keys alone (choosing the drill by
// its code, typed in lower case), or by pointer (by its number).
const drivers = {
  keys: {
    async choose(page, drill) {
      await page.focus('#practice-code');
      await page.keyboard.type(drill.code.toLowerCase());
      await page.keyboard.press('Enter');
    },
    async begin(page) {
      await page.keyboard.press('a'); // なにかキーを押してください
    },
    async answer(page, text) {
      await page.keyboard.type(text);
      await page.keyboard.press('Enter');
    },
    async next(page) {
      await page.keyboard.press('Enter');
    },
    async retryMissed(page) {
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
    },
  },
  clicks: {
    async choose(page) {
      await page.click('#practice-by-number summary');
      await page.fill('#practice-seed', '７');
      await page.fill('#practice-count', '3');
      await page.fill('#practice-difficulty', '9');
      await page.click('#practice-start');
    },
    async begin(page) {
      await page.click('#practice-begin');
    },
    async answer(page, text) {
      await page.fill('#practice-answer', text);
      await page.click('#practice-submit');
    },
    async next(page) {
      await page.click('#practice-next');
    },
    async retryMissed(page) {
      await page.click('#practice-retry-missed');
    },
  },
};

const wrongAnswer = (answer) => String(Number(answer) + 1);

for (const [name, driver] of Object.entries(drivers)) {
  test(`練習 by ${name}`, async () => {
    const context = await site.browser.newContext({ acceptDownloads: true, hasTouch: name === 'clicks' });
    const drill = await expectedDrill(context);
    const { lines, problems } = drill;
    const page = await openPage(context, site.server.url, '#practice');
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));

    await driver.choose(page, drill);
    await page.locator('#practice-intro').waitFor();
    assert.equal(await page.isVisible('#practice-choose'), false);
    assert.equal(await page.textContent('#practice-title'), lines[1]);
    assert.match(await page.textContent('#practice-examples'), /（＋５）＋（－５）＝　０/);
    assert.equal(await page.textContent('#practice-begin-line'), lines[12]);

    await driver.begin(page);
    await page.locator('#practice-run').waitFor();
    assert.equal(await page.isVisible('#practice-intro'), false);
    assert.match(await page.textContent('#practice-howto'), /答えが （＋７）のときは ７ と答える。/);
    assert.equal(await page.textContent('#practice-question'), problems[0].question);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'practice-answer');

    // Right at once, typed as an input method types it.
    await driver.answer(page, fullWidth(problems[0].answer));
    assert.equal(await page.textContent('#practice-feedback'), problems[0].praise);
    await driver.next(page);

    // Wrong twice: a second try, then the answer.
    assert.equal(await page.textContent('#practice-question'), problems[1].question);
    await driver.answer(page, wrongAnswer(problems[1].answer));
    assert.equal(await page.textContent('#practice-feedback'), 'ちがいます。もう一度答えてください。');
    assert.equal(await page.inputValue('#practice-answer'), '');
    await driver.answer(page, wrongAnswer(problems[1].answer));
    assert.equal(await page.textContent('#practice-feedback'), `ちがいます。答えは ${problems[1].answer} です。`);
    assert.equal(await page.isDisabled('#practice-answer'), true);
    await driver.next(page);

    await driver.answer(page, problems[2].answer);
    assert.equal(await page.textContent('#practice-feedback'), problems[2].praise);
    await driver.next(page);

    await page.locator('#practice-end').waitFor();
    assert.equal(await page.isVisible('#practice-run'), false);
    assert.equal(await page.textContent('#practice-score'), '3 問のうち、1 回目で正解したのは 2 問です。');
    assert.match(await page.textContent('#practice-time'), /^かかった時間：(\d+ 分 )?\d+ 秒$/);
    const missed = await page.locator('#practice-missed li').allTextContents();
    assert.deepEqual(missed, [`2 問目　${problems[1].question}${problems[1].answer}（あなたの答え：${wrongAnswer(problems[1].answer)}）`]);

    await driver.retryMissed(page);
    await page.locator('#practice-run').waitFor();
    assert.equal(await page.textContent('#practice-progress'), '1 問目（全 1 問）');
    assert.equal(await page.textContent('#practice-question'), problems[1].question);

    // The page asked for nothing while it was used, and kept nothing.
    assert.deepEqual(requests, []);
    assert.deepEqual(await context.cookies(), []);
    assert.deepEqual(await page.evaluate(() => [localStorage.length, sessionStorage.length]), [0, 0]);
    await context.close();
  });
}

test('a link with #code= opens that drill\'s 練習', async () => {
  const context = await site.browser.newContext({ acceptDownloads: true });
  const { lines, problems, code } = await expectedDrill(context);
  const page = await openPage(context, site.server.url, `#code=${code}`);
  await page.locator('#practice-intro').waitFor();
  assert.equal(await page.textContent('#practice-title'), lines[1]);
  await page.click('#practice-begin');
  assert.equal(await page.textContent('#practice-question'), problems[0].question);
  assert.equal(await page.inputValue('#practice-code'), code);
  await context.close();
});

test('on the opening screen a key on the menu is the menu\'s', async () => {
  const context = await site.browser.newContext();
  const page = await openPage(context, site.server.url, '#practice');
  await page.click('#practice-by-number summary');
  await page.fill('#practice-seed', '1');
  await page.press('#practice-seed', 'Enter');
  await page.locator('#practice-intro').waitFor();
  assert.equal(await page.evaluate(() => document.activeElement.id), 'practice-begin');
  await page.focus('nav a[data-mode="present"]');
  await page.keyboard.press('Enter');
  await page.locator('#present').waitFor();
  assert.equal(await page.isVisible('#practice-run'), false);
  await context.close();
});

test('練習 refuses a drill it cannot make, and says where', async () => {
  const context = await site.browser.newContext();
  const page = await openPage(context, site.server.url, '#practice');
  for (const [code, says] of [
    ['', '再作成コードを入れてください。'],
    ['8000-0180-09', '短すぎます'],
    ['8000－０１８０－090Ｂ－8JHB－PS4D－7544－0Ｑ', '打ち間違い'],
    ['8000-0180-090B-8JHB-PS4D-7544-0', '1 つ足りないか'],
  ]) {
    await page.fill('#practice-code', code);
    await page.click('#practice-start');
    assert.match(await page.textContent('#practice-choose-error'), new RegExp(says));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'practice-code');
    assert.equal(await page.isVisible('#practice-intro'), false);
  }
  await page.fill('#practice-code', '');
  await page.click('#practice-by-number summary');
  const refusals = [
    { seed: '', count: '3', difficulty: '9', says: '番号を入れてください。', focus: 'practice-seed' },
    { seed: '18446744073709551616', count: '3', difficulty: '9', says: '番号には 0 から 18446744073709551615', focus: 'practice-seed' },
    { seed: '1', count: '0', difficulty: '9', says: '問題数には 1 から 32767', focus: 'practice-count' },
    { seed: '1', count: '3', difficulty: '-2', says: '難易度には 1 から 16383', focus: 'practice-difficulty' },
  ];
  for (const { seed, count, difficulty, says, focus } of refusals) {
    await page.fill('#practice-seed', seed);
    await page.fill('#practice-count', count);
    await page.fill('#practice-difficulty', difficulty);
    await page.click('#practice-start');
    assert.match(await page.textContent('#practice-choose-error'), new RegExp(says));
    assert.equal(await page.evaluate(() => document.activeElement.id), focus);
    assert.equal(await page.isVisible('#practice-intro'), false);
  }
  await context.close();
});
