// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 作成's sheets and keys as PDF are the desktop's: the same pages, the same
// words (the questions, the answers, the 照合番号 and the 再作成コード among
// them) in the same places, compared with `tkmmaker-cli --problems-pdf
// --answers-pdf` through poppler's pdftotext; a class set's zip holds the
// command line's --versions files byte for byte.  The first page of each PDF
// is left as a PNG in TKM_SCREENSHOTS to look at.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { unzipSync } from 'fflate';
import { openPage, useBrowser } from './harness.mjs';

const cli = process.env.TKM_CLI;
const screenshots = process.env.TKM_SCREENSHOTS ?? 'build-web/screenshots';
// In points: both write the face's own ascent and descent, from which
// pdftotext makes its boxes, and both set a size in whole dots of 1200 an
// inch; what is left is the rounding of positions.
const tolerance = 0.1;

const site = useBrowser({ folder: true });

// The words of each page of a PDF, with their boxes, as pdftotext finds them.
function pagesOf(pdf) {
  const xml = execFileSync('pdftotext', ['-bbox', pdf, '-'], { encoding: 'utf8', maxBuffer: 1 << 28 });
  return xml.split('<page ').slice(1).map((page) =>
    [...page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map(
      ([, xMin, yMin, xMax, yMax, text]) => ({ text, xMin: +xMin, yMin: +yMin, xMax: +xMax, yMax: +yMax }),
    ),
  );
}

function pageSize(pdf) {
  return execFileSync('pdfinfo', [pdf], { encoding: 'utf8' }).match(/Page size:\s+([\d.]+) x ([\d.]+)/).slice(1).map(Number);
}

// Every word of the desktop's page on the page's, in its place, and no other.
function assertSameWords(ours, theirs, what) {
  assert.equal(ours.length, theirs.length, `${what}: pages`);
  for (const [p, words] of theirs.entries()) {
    const left = [...ours[p]];
    for (const word of words) {
      const at = left.findIndex((w) => w.text === word.text &&
        ['xMin', 'yMin', 'xMax', 'yMax'].every((edge) => Math.abs(w[edge] - word[edge]) <= tolerance));
      const near = left.filter((w) => w.text === word.text).map((w) => JSON.stringify(w)).slice(0, 2);
      assert.ok(at >= 0, `${what}, page ${p + 1}: ${JSON.stringify(word)} is not in the page's PDF (${near})`);
      left.splice(at, 1);
    }
    assert.deepEqual(left, [], `${what}, page ${p + 1}: words the desktop has not`);
  }
}

async function downloaded(page, button) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

// 種類's value in 作成 for each of the command line's --kind names.
const kindValues = { add: 0, sub: 1, addsub: 2, plain: 3, mul: 4, div: 5, muldiv: 6, mixed: 7 };

async function make(page, { name, seed, count, difficulty, versions = '', kind = 'add', terms }) {
  await page.selectOption('#make-kind', String(kindValues[kind]));
  if (terms) await page.selectOption('#make-terms', String(terms));
  await page.fill('#txtName', name);
  await page.fill('#Number', String(count));
  await page.fill('#Nanido', String(difficulty));
  await page.fill('#make-seed', String(seed));
  await page.fill('#make-versions', String(versions));
  return downloaded(page, '#MakeTkm');
}

// A drill's sheet and key in both, on each paper, from a few problems that
// fill a page with large boxes to many pages and balanced last columns.
// The compact key of answers alone, of a drill long enough for two pages
// of it and of one with the widest answers; a drill of no problems.
const cases = [
  { seed: 5n, count: 60, difficulty: 9, paper: 'A4', perPage: 50 },
  { seed: (1n << 64n) - 1n, count: 7, difficulty: 16383, paper: 'B5', perPage: 10 },
  { seed: 123456789n, count: 133, difficulty: 99, paper: 'Letter', perPage: 25 },
  { seed: 42n, count: 45, difficulty: 1, paper: 'A3', perPage: 20 },
  { seed: 77n, count: 150, difficulty: 9, paper: 'A4', perPage: 50, compact: true },
  { seed: 78n, count: 30, difficulty: 16383, paper: 'B5', perPage: 50, compact: true },
  { seed: 79n, count: 0, difficulty: 9, paper: 'A4', perPage: 50 },
  // The other kinds' titles and questions, × and ÷ among them, and the
  // boxes sized for their longest question.
  { seed: 80n, count: 24, difficulty: 12, paper: 'A4', perPage: 20, kind: 'mixed' },
  { seed: 81n, count: 30, difficulty: 99, paper: 'B5', perPage: 25, kind: 'div' },
  { seed: 82n, count: 12, difficulty: 9, paper: 'A4', perPage: 10, kind: 'plain', terms: 4 },
  { seed: 83n, count: 40, difficulty: 9, paper: 'A4', perPage: 50, kind: 'mul', terms: 3, compact: true },
];

test('作成\'s sheets and keys have the desktop\'s pages and words in its places', { skip: !cli && 'TKM_CLI is not set' }, async () => {
  const context = await site.browser.newContext({ acceptDownloads: true });
  const page = await openPage(context, site.server.url, '#make');
  const fetched = [];
  page.on('request', (request) => fetched.push(new URL(request.url()).pathname));
  for (const [i, drill] of cases.entries()) {
    const name = `sheet${i}`;
    const made = await make(page, { name, ...drill });
    if (i === 0)
      assert.deepEqual(fetched.filter((path) => /ipag|pdf-lib|fontkit/.test(path)), [], 'the face before a PDF is made');
    await page.selectOption('#make-paper', drill.paper);
    await page.selectOption('#make-per-page', String(drill.perPage));
    await page.setChecked('#make-compact-key', Boolean(drill.compact));
    const problems = await downloaded(page, '#make-problems-pdf');
    const answers = await downloaded(page, '#make-answers-pdf');
    assert.equal(problems.name, `${name}-問題.pdf`);
    assert.equal(answers.name, `${name}-解答.pdf`);
    writeFileSync(join(site.folder, 'page-problems.pdf'), problems.bytes);
    writeFileSync(join(site.folder, 'page-answers.pdf'), answers.bytes);

    execFileSync(cli, ['--kind', drill.kind ?? 'add', ...(drill.terms ? ['--terms', String(drill.terms)] : []),
      '--seed', String(drill.seed), '--paper', drill.paper, '--per-page', String(drill.perPage),
      ...(drill.compact ? ['--compact-key'] : []),
      '--problems-pdf', 'problems.pdf', '--answers-pdf', 'answers.pdf', name, String(drill.count), String(drill.difficulty)],
    { cwd: site.folder, stdio: 'pipe' });
    assert.deepEqual(made.bytes, readFileSync(join(site.folder, `${name}.tkm`)));
    const code = (await page.textContent('#make-status')).match(/再作成コードは ([0-9A-Z-]+) です/)[1];
    for (const part of ['problems', 'answers']) {
      const ours = join(site.folder, `page-${part}.pdf`);
      const theirs = join(site.folder, `${part}.pdf`);
      assert.deepEqual(pageSize(ours), pageSize(theirs), `${name} ${part}: paper`);
      const ourPages = pagesOf(ours);
      const theirPages = pagesOf(theirs);
      // The foot of every page: the desktop's 照合番号 and the drill's code.
      const fingerprint = theirPages[0].find((word) => word.text === '照合番号');
      const number = theirPages[0][theirPages[0].indexOf(fingerprint) + 1].text;
      assert.match(number, /^[0-9A-Z]{4}-[0-9A-Z]{4}$/);
      for (const words of ourPages) {
        const texts = words.map((word) => word.text);
        assert.ok(texts.includes(number), `${name} ${part}: 照合番号 ${number} on every page`);
        assert.ok(texts.includes(code), `${name} ${part}: 再作成コード ${code} on every page`);
      }
      // Every question (and on the key every answer) where the desktop has it.
      assertSameWords(ourPages, theirPages, `${name} ${part}`);
      if (i < 2 || drill.kind || (drill.compact && part === 'answers'))
        execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', '-singlefile', ours,
          join(screenshots, `pdf-${drill.kind ?? ''}${drill.paper}-${drill.compact ? 'compact-' : ''}${part}`)]);
    }
  }
  // Kept for use offline once made.
  assert.ok(await page.evaluate(async () => Boolean(await caches.match('./ipag.ttf'))), 'the face kept');
  await context.close();
});

test('a class set downloads as one zip of the command line\'s --versions drills, with each one\'s code', { skip: !cli && 'TKM_CLI is not set' }, async () => {
  const context = await site.browser.newContext({ acceptDownloads: true });
  const page = await openPage(context, site.server.url, '#make');
  let downloads = 0;
  page.on('download', () => ++downloads);
  // A number of drills past the set's largest is refused, and nothing made.
  await page.fill('#txtName', '1組');
  await page.fill('#Number', '30');
  await page.fill('#Nanido', '12');
  await page.fill('#make-versions', '１０００');
  await page.click('#MakeTkm');
  await page.locator('#make-status.error').waitFor();
  assert.match(await page.textContent('#make-status'), /種類の数には 1 から 999 までの数を入れてください。何も作成していません。/);
  assert.ok(await page.evaluate(() => document.activeElement.id === 'make-versions'));
  assert.equal(downloads, 0);
  const seed = 9876543210123n;
  const zip = await make(page, { name: '1組', seed, count: 30, difficulty: 12, versions: 12 });
  assert.equal(zip.name, '1組.zip');
  const files = unzipSync(zip.bytes);

  const native = join(site.folder, 'set');
  mkdirSync(native);
  execFileSync(cli, ['--seed', String(seed), '--versions', '12', '--problems-pdf', 'set.pdf', '1組', '30', '12'], { cwd: native, stdio: 'pipe' });
  const names = readdirSync(native).filter((file) => file.endsWith('.tkm')).sort();
  assert.equal(names[0], '1組-01.tkm');
  assert.deepEqual(Object.keys(files).sort(), names);
  for (const file of names) assert.deepEqual(Buffer.from(files[file]), readFileSync(join(native, file)), file);

  // Each drill's code makes that drill again.
  const rows = await page.$$eval('#make-set tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
  assert.equal(rows.length, 12);
  for (const [file, code] of [rows[0], rows[11]]) {
    execFileSync(cli, ['--code', code, 'again'], { cwd: site.folder, stdio: 'pipe' });
    assert.deepEqual(readFileSync(join(site.folder, 'again.tkm')), readFileSync(join(native, file)), file);
  }
  // The set's sheets in one PDF, as the desktop's.
  const sheets = await downloaded(page, '#make-problems-pdf');
  assert.equal(sheets.name, '1組-問題.pdf');
  writeFileSync(join(site.folder, 'page-set.pdf'), sheets.bytes);
  assertSameWords(pagesOf(join(site.folder, 'page-set.pdf')), pagesOf(join(native, 'set.pdf')), 'the set\'s sheets');
  await context.close();
});

test('a PDF that cannot be made says why in Japanese and downloads nothing; once made, they are made offline', async () => {
  const context = await site.browser.newContext({ acceptDownloads: true });
  const page = await openPage(context, site.server.url, '#make');
  let downloads = 0;
  page.on('download', () => ++downloads);
  const refusal = async () => {
    await page.click('#make-problems-pdf');
    await page.locator('#make-pdf-status.error').waitFor();
    return page.textContent('#make-pdf-status');
  };
  await make(page, { name: '加法', seed: 1, count: 20, difficulty: 9 });
  // Offline before the first PDF: the face was never fetched.
  await context.setOffline(true);
  assert.match(await refusal(), /PDF を作るための書体を読み込めませんでした。.*加法-問題\.pdf は作成していません。/);
  await context.setOffline(false);
  await downloaded(page, '#make-problems-pdf');
  // A character of the name that the face has not.
  await make(page, { name: '加法😀', seed: 1, count: 20, difficulty: 9 });
  assert.match(await refusal(), /書体「IPAGothic」には 「😀」 の字がありません。/);
  assert.equal(downloads, 3); // the two drills and the one PDF

  // Once a PDF was made, the page makes them offline too, opened anew.
  await page.waitForFunction(async () =>
    (await Promise.all(['./ipag.ttf', './pdf-lib.js', './fontkit.js'].map((file) => caches.match(file)))).every(Boolean));
  await context.setOffline(true);
  const offline = await openPage(context, site.server.url, '#make');
  await offline.fill('#txtName', '加法');
  await offline.fill('#Number', '20');
  await offline.fill('#Nanido', '9');
  await downloaded(offline, '#MakeTkm');
  assert.equal((await downloaded(offline, '#make-answers-pdf')).name, '加法-解答.pdf');
  await context.close();
});
