// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The drill that 作成 downloads is the one the desktop's command line writes
// for the same number (seed), count, difficulty and option, byte for byte;
// the 再作成コード it reports makes that drill again in the command line, and
// コードから作り直す makes the command line's drill of that code.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import jsQR from 'jsqr';
import { fullWidth, openPage, reportedCode, useBrowser } from './harness.mjs';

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

const site = useBrowser({ folder: true });

function nativeDrill({ seed, count, difficulty, distinct }) {
  const args = ['--seed', String(seed), ...(distinct ? ['--distinct'] : [])];
  args.push('drill', String(count), String(difficulty));
  execFileSync(cli, args, { cwd: site.folder, stdio: 'pipe' });
  return readFileSync(join(site.folder, 'drill.tkm'));
}

function nativeDrillOfCode(code) {
  execFileSync(cli, ['--code', code, 'coded'], { cwd: site.folder, stdio: 'pipe' });
  return readFileSync(join(site.folder, 'coded.tkm'));
}

async function downloaded(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

test('作成 and コードから作り直す download the command line\'s drills for 50 seeds and their codes', { skip: !cli && 'TKM_CLI is not set' }, async () => {
  const context = await site.browser.newContext({ acceptDownloads: true });
  let page;
  for (const [i, drill] of cases.entries()) {
    // Chromium holds back an eleventh download in a row from one page
    // (a browser with a window asks first); two a case.
    if (i % 5 === 0) {
      await page?.close();
      page = await openPage(context, site.server.url, '#make');
      await page.fill('#txtName', 'drill');
      await page.fill('#remake-name', 'coded');
    }
    await page.fill('#Number', String(drill.count));
    await page.fill('#Nanido', String(drill.difficulty));
    await page.fill('#make-seed', String(drill.seed));
    await page.setChecked('#make-distinct', drill.distinct);
    const what = JSON.stringify({ ...drill, seed: String(drill.seed) });
    const made = await downloaded(page, '#MakeTkm');
    assert.equal(made.name, 'drill.tkm', await page.textContent('#make-status'));
    const native = nativeDrill(drill);
    assert.ok(made.bytes.equals(native), `作成 ${what}`);
    const code = await reportedCode(page);
    assert.ok(nativeDrillOfCode(code).equals(native), `--code ${code} ${what}`);
    // Every other code typed as an input method in full-width mode types it.
    await page.fill('#remake-code', i % 2 ? fullWidth(code.toLowerCase()) : code);
    const remade = await downloaded(page, '#remake-start');
    assert.equal(remade.name, 'coded.tkm', await page.textContent('#remake-status'));
    assert.ok(remade.bytes.equals(native), `コードから作り直す ${code} ${what}`);
  }
  await context.close();
});

test('作成 refuses what it cannot make and downloads nothing', async () => {
  const context = await site.browser.newContext({ acceptDownloads: true });
  const page = await openPage(context, site.server.url, '#make');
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
  assert.match(await page.textContent('#make-status'), /加法\.tkm \(20題\)を作成しました。再作成コードは [0-9A-Z-]+ です（番号 \d+）。/);
  assert.equal(downloads, 1);

  // The QR code of the link that opens this drill's 練習, as a camera reads it.
  const link = await page.getAttribute('#make-link', 'href');
  assert.equal(link, `${site.server.url}#code=${await reportedCode(page)}`);
  await page.locator('#make-qr').waitFor();
  const image = await page.$eval('#make-qr', async (img) => {
    await img.decode();
    const canvas = new OffscreenCanvas(img.naturalWidth, img.naturalHeight);
    const context = canvas.getContext('2d');
    context.drawImage(img, 0, 0);
    const { data, width, height } = context.getImageData(0, 0, canvas.width, canvas.height);
    return { data: [...data], width, height };
  });
  assert.equal(jsQR(Uint8ClampedArray.from(image.data), image.width, image.height)?.data, link);

  // A code with a slip, or none, makes nothing.
  const code = await reportedCode(page);
  const slips = [
    ['', '再作成コードが入っていません。'],
    [code.slice(0, -1), '1 つ足りないか、1 つ多い'],
    [code.replace(/^./, (c) => (c === '8' ? '9' : '8')), '打ち間違い'],
  ];
  await page.fill('#remake-name', 'x');
  for (const [typed, says] of slips) {
    await page.fill('#remake-code', typed);
    await page.click('#remake-start');
    const status = await page.textContent('#remake-status');
    assert.ok(status.includes(says) && status.includes('何も作成していません。'), `${typed}: ${status}`);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'remake-code');
  }
  assert.equal(downloads, 1);
  await context.close();
});
