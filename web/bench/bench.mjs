// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page beside the desktop, in one run on one machine:
// - 32767 problems (difficulty 9, a fixed seed) made in the page, by its
//   core alone and by 作成 from the click to the download, against the
//   command line tkmmaker-cli writing the same drill, each the median of
//   rounds taken in turn (target: the page within 2× the command line);
// - a sheet (問題) of 2000 problems as PDF, made by 作成 from the click to
//   the download, against `tkmmaker-cli --problems-pdf` making the same
//   drill and sheet (target: the page within 3× the command line);
// - the first load: every file the page fetches before it is ready, as
//   gzip and brotli would send them (target: under 300 KB).
// Run by `bash scripts/web --bench`, which sets TKM_CLI and TKM_SITE.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';
import { launch, openPage, serve, siteDir } from '../tests/harness.mjs';

const rounds = Number(process.env.TKM_BENCH_ROUNDS ?? 11);
const count = 32767;
const difficulty = 9;
const seed = 12345;

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

const server = await serve();
const browser = await launch();
const folder = mkdtempSync(join(tmpdir(), 'tkm-bench-'));
try {
  const context = await browser.newContext({ acceptDownloads: true });
  const loaded = [];
  context.on('requestfinished', (request) => loaded.push(new URL(request.url()).pathname));
  let page = await openPage(context, server.url, '#make');
  await page.evaluate(() => navigator.serviceWorker.ready);

  // The service worker's own copies of the same files count once.
  const first = [...new Set(loaded.map((path) => (path === '/' ? '/index.html' : path)))];
  let raw = 0;
  let gzip = 0;
  let brotli = 0;
  for (const path of first) {
    const bytes = readFileSync(join(siteDir, path));
    raw += bytes.length;
    gzip += gzipSync(bytes, { level: 9 }).length;
    brotli += brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  }

  const cli = [];
  const core = [];
  const handler = [];
  const maker = [];
  for (let round = 0; round < rounds; ++round) {
    let start = process.hrtime.bigint();
    execFileSync(process.env.TKM_CLI, ['--seed', String(seed), 'drill', String(count), String(difficulty)], { cwd: folder, stdio: 'pipe' });
    cli.push(Number(process.hrtime.bigint() - start) / 1e6);

    // The core alone, in the page: the same drill's bytes.
    core.push(await page.evaluate(async ({ count, difficulty, seed }) => {
      const { default: createTkmCore } = await import('./tkmcore.js');
      const module = (globalThis.benchCore ??= await createTkmCore());
      const start = performance.now();
      const at = module._tkm_make(0, 0, count, difficulty, BigInt(seed), 0);
      module.HEAPU8.slice(at, at + module._tkm_size());
      return performance.now() - start;
    }, { count, difficulty, seed }));

    // 作成 as a teacher uses it, from the click to the file downloaded.
    if (round % 5 === 0) {
      await page.close(); // Chromium holds back an eleventh download from one page; two a round
      page = await openPage(context, server.url, '#make');
    }
    await page.fill('#txtName', 'drill');
    await page.fill('#Number', String(count));
    await page.fill('#Nanido', String(difficulty));
    await page.fill('#make-seed', String(seed));
    // The page's own work for 作成: the boxes read, the drill made, its file
    // handed to the browser (the click's handler runs to its end at once).
    const [, time] = await Promise.all([page.waitForEvent('download'), page.evaluate(() => {
      const start = performance.now();
      document.getElementById('MakeTkm').click();
      return performance.now() - start;
    })]);
    handler.push(time);
    start = process.hrtime.bigint();
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#MakeTkm')]);
    await download.path();
    maker.push(Number(process.hrtime.bigint() - start) / 1e6);
  }

  // The sheet of 2000 problems; the page's first PDF also fetches and reads
  // the face, and is shown on its own.
  const sheetCount = 2000;
  await page.close();
  page = await openPage(context, server.url, '#make');
  await page.fill('#txtName', 'sheet');
  await page.fill('#Number', String(sheetCount));
  await page.fill('#Nanido', String(difficulty));
  await page.fill('#make-seed', String(seed));
  await Promise.all([page.waitForEvent('download'), page.click('#MakeTkm')]);
  const pagePdf = async () => {
    const start = process.hrtime.bigint();
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#make-problems-pdf')]);
    const path = await download.path();
    return { time: Number(process.hrtime.bigint() - start) / 1e6, size: readFileSync(path).length };
  };
  const firstPdf = await pagePdf();
  const cliSheet = [];
  const pageSheet = [];
  for (let round = 0; round < rounds; ++round) {
    let start = process.hrtime.bigint();
    execFileSync(process.env.TKM_CLI, ['--seed', String(seed), '--problems-pdf', 'sheet.pdf', 'sheet', String(sheetCount), String(difficulty)], { cwd: folder, stdio: 'pipe' });
    cliSheet.push(Number(process.hrtime.bigint() - start) / 1e6);
    if (round % 8 === 7) {
      // A fresh page (Chromium's hold on many downloads), its face read again first.
      await page.close();
      page = await openPage(context, server.url, '#make');
      await page.fill('#txtName', 'sheet');
      await page.fill('#Number', String(sheetCount));
      await page.fill('#Nanido', String(difficulty));
      await page.fill('#make-seed', String(seed));
      await Promise.all([page.waitForEvent('download'), page.click('#MakeTkm')]);
      await pagePdf();
    }
    pageSheet.push((await pagePdf()).time);
  }
  const cliSheetSize = readFileSync(join(folder, 'sheet.pdf')).length;

  const same = readFileSync(join(folder, 'drill.tkm')).length;
  console.log(`32767 problems, difficulty 9, ${same} bytes; median of ${rounds} rounds taken in turn:`);
  console.log(`  command line (whole process, file saved):   ${median(cli).toFixed(1)} ms`);
  console.log(`  page, the core alone (WebAssembly):         ${median(core).toFixed(1)} ms  (${(median(core) / median(cli)).toFixed(2)}× the command line)`);
  console.log(`  page, 作成's click handler (made, handed on): ${median(handler).toFixed(1)} ms  (${(median(handler) / median(cli)).toFixed(2)}× the command line)`);
  console.log(`  page, 作成 from the click to the download:  ${median(maker).toFixed(1)} ms  (${(median(maker) / median(cli)).toFixed(2)}× the command line)`);
  console.log(`A sheet of ${sheetCount} problems as PDF (問題 only, A4, 50 a page), median of ${rounds} rounds taken in turn:`);
  console.log(`  command line --problems-pdf (whole process): ${median(cliSheet).toFixed(1)} ms, ${(cliSheetSize / 1024).toFixed(0)} KiB`);
  console.log(`  page, 作成 from the click to the download:  ${median(pageSheet).toFixed(1)} ms, ${(firstPdf.size / 1024).toFixed(0)} KiB  (${(median(pageSheet) / median(cliSheet)).toFixed(2)}× the command line)`);
  console.log(`  page, its first PDF (the face fetched and read too): ${firstPdf.time.toFixed(1)} ms`);
  console.log(`First load, ${first.length} files (${first.join(' ')}):`);
  console.log(`  ${(raw / 1024).toFixed(1)} KiB as stored, ${(gzip / 1024).toFixed(1)} KiB gzip -9, ${(brotli / 1024).toFixed(1)} KiB brotli`);
} finally {
  await browser.close();
  server.close();
  rmSync(folder, { recursive: true, force: true });
}
