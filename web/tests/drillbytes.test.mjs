// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The drill that 作成 downloads is the one the desktop's command line writes
// for the same number (seed), count, difficulty and option, byte for byte.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launch, openPage, serve } from './harness.mjs';

const cli = process.env.TKM_CLI;

// Seeds past 2^53 (which a JavaScript number would round) and the largest,
// counts from none to thousands, difficulties from 0 to the largest the
// page takes, and the no-repeat option where its pairs run short.
const cases = [];
const difficulties = [9, 1, 0, 99, 16383, 20, 5, 3];
const counts = [20, 1, 0, 100, 3000, 7, 50, 36];
for (let i = 0; i < 50; ++i)
  cases.push({
    seed: (BigInt(i) * 0x9e3779b97f4a7c15n + 1n) & ((1n << 64n) - 1n),
    count: counts[i % counts.length],
    difficulty: difficulties[(i >> 1) % difficulties.length],
    distinct: false,
  });
// The no-repeat option with at most all of the pairs that its difficulty has.
for (let i = 4; i < cases.length; i += 5) Object.assign(cases[i], { difficulty: i, count: Math.min(4 * i * i, 200), distinct: true });
cases[0].seed = 0n;
cases[1].seed = (1n << 64n) - 1n;
cases[2].seed = (1n << 53n) + 1n;
// Every pair of difficulty 3, which the no-repeat option has to find.
Object.assign(cases[3], { count: 36, difficulty: 3, distinct: true });

let server;
let browser;
let folder;
before(async () => {
  server = await serve();
  browser = await launch();
  folder = mkdtempSync(join(tmpdir(), 'tkm-web-'));
});
after(async () => {
  await browser?.close();
  server?.close();
  rmSync(folder, { recursive: true, force: true });
});

function nativeDrill({ seed, count, difficulty, distinct }) {
  const args = ['--seed', String(seed), ...(distinct ? ['--distinct'] : [])];
  args.push('drill', String(count), String(difficulty));
  execFileSync(cli, args, { cwd: folder, stdio: 'pipe' });
  return readFileSync(join(folder, 'drill.tkm'));
}

test('作成 downloads the command line\'s drill for 50 seeds', { skip: !cli && 'TKM_CLI is not set' }, async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  let page;
  for (const [i, drill] of cases.entries()) {
    // Chromium holds back an eleventh download in a row from one page
    // (a browser with a window asks first).
    if (i % 10 === 0) {
      await page?.close();
      page = await openPage(context, server.url, '#make');
      await page.fill('#txtName', 'drill');
    }
    await page.fill('#Number', String(drill.count));
    await page.fill('#Nanido', String(drill.difficulty));
    await page.fill('#make-seed', String(drill.seed));
    await page.setChecked('#make-distinct', drill.distinct);
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#MakeTkm')]);
    assert.equal(download.suggestedFilename(), 'drill.tkm', await page.textContent('#make-status'));
    const downloaded = readFileSync(await download.path());
    assert.ok(downloaded.equals(nativeDrill(drill)), `seed ${drill.seed}: ${JSON.stringify({ ...drill, seed: String(drill.seed) })}`);
  }
  await context.close();
});

test('作成 refuses what it cannot make and downloads nothing', async () => {
  const context = await browser.newContext({ acceptDownloads: true });
  const page = await openPage(context, server.url, '#make');
  let downloads = 0;
  page.on('download', () => ++downloads);
  const refusals = [
    { name: '', count: '20', difficulty: '9', says: 'ファイル名を入れてください。', focus: 'txtName' },
    { name: 'a/b', count: '20', difficulty: '9', says: '使えない文字「/」', focus: 'txtName' },
    { name: 'a', count: '40000', difficulty: '9', says: '問題数には 0 から 32767', focus: 'Number' },
    { name: 'a', count: '2.5', difficulty: '9', says: '問題数には整数', focus: 'Number' },
    { name: 'a', count: '20', difficulty: '', says: '難易度を入れてください。', focus: 'Nanido' },
    { name: 'a', count: '５', difficulty: '1', distinct: true, says: '作れる違う問題は 4 題まで', focus: 'Number' },
  ];
  for (const { name, count, difficulty, distinct = false, says, focus } of refusals) {
    await page.fill('#txtName', name);
    await page.fill('#Number', count);
    await page.fill('#Nanido', difficulty);
    await page.setChecked('#make-distinct', distinct);
    await page.click('#MakeTkm');
    const status = await page.textContent('#make-status');
    assert.ok(status.includes(says) && status.includes('何も作成していません。'), status);
    assert.equal(await page.evaluate(() => document.activeElement.id), focus);
  }
  // Full-width digits are the same numbers, and an empty seed gets a new one.
  await page.fill('#txtName', '加法');
  await page.fill('#Number', '２０');
  await page.fill('#Nanido', '９');
  await page.fill('#make-seed', '');
  await page.setChecked('#make-distinct', false);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#MakeTkm')]);
  assert.equal(download.suggestedFilename(), '加法.tkm');
  const lines = readFileSync(await download.path()).toString('latin1').split('\r\n');
  assert.equal(lines.length - 1, 20 + 8 * 20);
  assert.match(await page.textContent('#make-status'), /加法\.tkm \(20題\)を作成しました。.*番号（シード）は \d+ です。/s);
  assert.equal(downloads, 1);
  await context.close();
});
