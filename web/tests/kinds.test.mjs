// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every kind of drill, with its options, chosen in 作成: the downloaded file
// is the command line's drill of the same kind and options, and of the code
// that 作成 reports, byte for byte; that code, read in the page, makes the
// drill whose 照合番号 the desktop's sheet of it prints; 練習 and 提示 show its
// questions as the drill program does, × and ÷ among them; and 作成 refuses
// what the command line refuses.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { test } from 'node:test';
import { openPage, problemsOf, reportedCode, useBrowser } from './harness.mjs';

const cli = process.env.TKM_CLI;

// What the select of 種類 offers, by value, and the command line's names.
const kindValues = { add: 0, sub: 1, addsub: 2, plain: 3, mul: 4, div: 5, muldiv: 6, mixed: 7 };
const signValues = { both: 0, same: 1, different: 2 };
// Each kind, with every option it takes at least once.
const variants = [
  { kind: 'add', signs: 'same' },
  { kind: 'add', signs: 'different', withZero: true },
  { kind: 'sub' },
  { kind: 'sub', signs: 'same', withZero: true },
  { kind: 'addsub', terms: 3 },
  { kind: 'addsub', terms: 4, withZero: true },
  { kind: 'plain', terms: 3 },
  { kind: 'plain', terms: 4, withZero: true },
  { kind: 'mul', terms: 2 },
  { kind: 'mul', terms: 3, withZero: true },
  { kind: 'div' },
  { kind: 'div', withZero: true },
  { kind: 'muldiv' },
  { kind: 'mixed' },
  { kind: 'mixed', withZero: true },
];
const codesPerVariant = 50;
const difficulties = [9, 1, 2, 99, 16383, 20, 5, 3];
const counts = [20, 1, 0, 100, 600, 7, 50, 36];

const site = useBrowser({ folder: true });

function cliOptions({ kind, terms, signs, withZero }) {
  return ['--kind', kind, ...(terms ? ['--terms', String(terms)] : []), ...(signs ? ['--signs', signs] : []),
    ...(withZero ? ['--with-zero'] : [])];
}

function native(args, name) {
  execFileSync(cli, [...args], { cwd: site.folder, stdio: 'pipe' });
  return readFileSync(join(site.folder, `${name}.tkm`));
}

// The 照合番号 on the foot of the first page of a PDF.
function printedFingerprint(pdf) {
  const text = execFileSync('pdftotext', ['-f', '1', '-l', '1', pdf, '-'], { encoding: 'utf8' });
  return text.match(/照合番号\s+([0-9A-Z]{4}-[0-9A-Z]{4})/)?.[1];
}

async function choose(page, variant) {
  await page.selectOption('#make-kind', String(kindValues[variant.kind]));
  if (variant.terms && !(await page.isDisabled('#make-terms'))) await page.selectOption('#make-terms', String(variant.terms));
  if (!(await page.isDisabled('#make-signs'))) await page.selectOption('#make-signs', String(signValues[variant.signs ?? 'both']));
  await page.setChecked('#make-with-zero', Boolean(variant.withZero));
}

// The 照合番号 of each code's drill as the page's core makes it for a sheet.
function pageFingerprints(page, codes) {
  return page.evaluate(async (codes) => {
    const { default: createTkmCore } = await import('./tkmcore.js');
    const m = await createTkmCore();
    return codes.map((code) => {
      const at = m._malloc(code.length * 2);
      for (let i = 0; i < code.length; ++i) m.HEAPU16[(at >> 1) + i] = code.charCodeAt(i);
      if (!m._tkm_read_code(at, code.length)) return m.UTF8ToString(m._tkm_code_refusal());
      m._free(at);
      m._tkm_make(m._tkm_code_kind(), m._tkm_code_options(), m._tkm_code_count(), m._tkm_code_difficulty(),
        m._tkm_code_seed(), m._tkm_code_distinct());
      return m.UTF8ToString(m._tkm_fingerprint());
    });
  }, codes);
}

test(`作成 downloads the command line's drill of every kind and option for ${codesPerVariant} codes each, and the page's 照合番号 is the desktop's sheet's`, { skip: !cli && 'TKM_CLI is not set' }, async () => {
  const context = await site.browser.newContext({ acceptDownloads: true });
  for (const variant of variants) {
    let page;
    const codes = [];
    const printed = [];
    for (let i = 0; i < codesPerVariant; ++i) {
      // Chromium holds back an eleventh download in a row from one page.
      if (i % 10 === 0) {
        await page?.close();
        page = await openPage(context, site.server.url, '#make');
        await page.fill('#txtName', 'drill');
        await choose(page, variant);
      }
      const drill = {
        seed: (BigInt(i + 7 * variant.kind.length) * 0x9e3779b97f4a7c15n + 3n) & ((1n << 64n) - 1n),
        count: counts[i % counts.length],
        difficulty: difficulties[(i >> 1) % difficulties.length],
        // The no-repeat option where its problems run short.
        distinct: i % 5 === 4,
      };
      if (drill.distinct) Object.assign(drill, { difficulty: 3 + (i % 3), count: 16 });
      if (i === 0) drill.seed = 0n;
      if (i === 1) drill.seed = (1n << 64n) - 1n;
      await page.fill('#Number', String(drill.count));
      await page.fill('#Nanido', String(drill.difficulty));
      await page.fill('#make-seed', String(drill.seed));
      await page.setChecked('#make-distinct', drill.distinct);
      const what = JSON.stringify({ ...variant, ...drill, seed: String(drill.seed) });
      const [download] = await Promise.all([
        page.waitForEvent('download', { timeout: 120_000 }).catch(async () => {
          throw new Error(`no download: ${what}: ${await page.textContent('#make-status')}`);
        }),
        page.click('#MakeTkm'),
      ]);
      const made = readFileSync(await download.path());
      const expected = native([...cliOptions(variant), '--seed', String(drill.seed),
        ...(drill.distinct ? ['--distinct'] : []), 'drill', String(drill.count), String(drill.difficulty)], 'drill');
      assert.ok(made.equals(expected), `作成 ${what}`);
      const code = await reportedCode(page);
      const sheet = join(site.folder, 'coded.pdf');
      assert.ok(native(['--code', code, '--problems-pdf', sheet, 'coded'], 'coded').equals(expected), `--code ${code} ${what}`);
      codes.push(code);
      printed.push(printedFingerprint(sheet));
    }
    assert.deepEqual(await pageFingerprints(page, codes), printed, `照合番号 of ${JSON.stringify(variant)}`);
    await page.close();
  }
  await context.close();
});

test('練習 of a code of each kind shows its title and questions as the drill program does, and takes its answers', { skip: !cli && 'TKM_CLI is not set' }, async () => {
  const context = await site.browser.newContext();
  for (const [variant, sign] of [[{ kind: 'mul', terms: 3 }, '×'], [{ kind: 'div' }, '÷'], [{ kind: 'mixed' }, ''], [{ kind: 'plain', terms: 4 }, '']]) {
    native([...cliOptions(variant), '--seed', '11', 'k', '3', '9'], 'k');
    const bytes = readFileSync(join(site.folder, 'k.tkm'));
    const { lines, problems } = problemsOf(bytes);
    // The code that the command line's sheet prints.
    execFileSync(cli, [...cliOptions(variant), '--seed', '11', '--problems-pdf', 'k.pdf', 'k', '3', '9'], { cwd: site.folder, stdio: 'pipe' });
    const code = execFileSync('pdftotext', [join(site.folder, 'k.pdf'), '-'], { encoding: 'utf8' }).match(/再作成コード\s+([0-9A-Z-]+)/)[1];
    const page = await openPage(context, site.server.url, `#code=${code}`);
    await page.locator('#practice-intro').waitFor();
    assert.equal(await page.textContent('#practice-title'), lines[1], `${variant.kind}: the title`);
    await page.click('#practice-begin');
    for (const problem of problems) {
      await page.locator('#practice-answer:enabled').waitFor();
      const shown = await page.textContent('#practice-question');
      assert.equal(shown, problem.question);
      if (sign) assert.ok(shown.includes(sign), shown);
      assert.ok(!/[\ufffd\u0081]/.test(shown), shown);
      await page.fill('#practice-answer', problem.answer);
      await page.press('#practice-answer', 'Enter');
      await page.locator('#practice-next').waitFor();
      assert.ok((await page.textContent('#practice-run')).includes(problem.praise), `${variant.kind}: ${problem.praise}`);
      await page.click('#practice-next');
    }
    await page.close();
  }
  await context.close();
});

test('提示 of a code of 乗除 shows each question with × and ÷, and its answer', { skip: !cli && 'TKM_CLI is not set' }, async () => {
  native(['--kind', 'muldiv', '--seed', '5', '--problems-pdf', 'p.pdf', 'p', '4', '9'], 'p');
  const { problems } = problemsOf(readFileSync(join(site.folder, 'p.tkm')));
  const code = execFileSync('pdftotext', [join(site.folder, 'p.pdf'), '-'], { encoding: 'utf8' }).match(/再作成コード\s+([0-9A-Z-]+)/)[1];
  const context = await site.browser.newContext();
  const page = await openPage(context, site.server.url, '#present');
  await page.fill('#present-code', code);
  await page.press('#present-code', 'Enter');
  await page.locator('#present-stage').waitFor();
  for (const problem of problems) {
    assert.equal(await page.textContent('#present-question'), problem.question);
    assert.match(problem.question, /[×÷].*[×÷]/);
    await page.keyboard.press('Space');
    assert.equal(await page.textContent('#present-answer'), problem.answer);
    await page.keyboard.press('Space');
  }
  await context.close();
});

test('作成 offers each kind\'s options alone and refuses what the command line refuses', async () => {
  const context = await site.browser.newContext({ acceptDownloads: true });
  const page = await openPage(context, site.server.url, '#make');
  let downloads = 0;
  page.on('download', () => ++downloads);
  const offered = async () => ({
    terms: await page.$$eval('#make-terms option', (options) => options.map((o) => o.value).join(',')),
    termsOff: await page.isDisabled('#make-terms'),
    signsOff: await page.isDisabled('#make-signs'),
  });
  const expected = {
    add: ['2', true, false], sub: ['2', true, false], addsub: ['3,4', false, true], plain: ['3,4', false, true],
    mul: ['2,3', false, true], div: ['2', true, true], muldiv: ['3', true, true], mixed: ['3', true, true],
  };
  for (const [kind, [terms, termsOff, signsOff]] of Object.entries(expected)) {
    await page.selectOption('#make-kind', String(kindValues[kind]));
    assert.deepEqual(await offered(), { terms, termsOff, signsOff }, kind);
  }
  // The kinds but plain 加法 need a difficulty of 1 or more, as the run says.
  await page.fill('#txtName', 'k');
  await page.fill('#Number', '10');
  for (const [kind, withZero] of [['div', false], ['add', true]]) {
    await choose(page, { kind, withZero });
    await page.fill('#Nanido', '0');
    await page.click('#MakeTkm');
    const status = await page.textContent('#make-status');
    assert.ok(status.includes('難易度が小さすぎます。') && status.includes('何も作成していません。'), status);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'Nanido');
  }
  // 同じ問題を出さない with more problems than the kind has: 除法 of
  // difficulty 1 has ±1 ÷ ±1 alone, four of them.
  await choose(page, { kind: 'div' });
  await page.fill('#Nanido', '1');
  await page.fill('#Number', '5');
  await page.setChecked('#make-distinct', true);
  await page.click('#MakeTkm');
  assert.match(await page.textContent('#make-status'), /難易度 1 で作れる違う問題は 4 題までです。問題数を 4 以下にしてください。何も作成していません。/);
  assert.equal(downloads, 0);
  await context.close();
});
