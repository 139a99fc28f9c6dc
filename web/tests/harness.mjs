// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the browser tests share: the built page served from 127.0.0.1 by a
// small static server, and Debian's Chromium (found on PATH, or at
// TKM_CHROMIUM) driven by playwright-core, which downloads no browser.

import { execFileSync } from 'node:child_process';
import { createReadStream, mkdtempSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const siteDir = resolve(process.env.TKM_SITE ?? 'build-web/site');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

// Serves siteDir as a school's static server would; resolves to its address.
export function serve() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let file = normalize(join(siteDir, path));
    if (!file.startsWith(siteDir)) {
      response.writeHead(403).end();
      return;
    }
    try {
      if (statSync(file).isDirectory()) file = join(file, 'index.html');
      statSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream' });
    createReadStream(file).pipe(response);
  });
  return new Promise((done) => {
    server.listen(0, '127.0.0.1', () => {
      done({ url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() });
    });
  });
}

function chromiumPath() {
  if (process.env.TKM_CHROMIUM) return process.env.TKM_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this one
    }
  throw new Error('Chromium was not found: install Debian\'s chromium or set TKM_CHROMIUM');
}

// A headless Chromium without its background traffic, which a closed network refuses.
export function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: [
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// A new page at `url` once the core is loaded; `hash` chooses the mode.
export async function openPage(context, url, hash = '') {
  const page = await context.newPage();
  await page.goto(url + hash);
  // Waited for as long as a busy machine needs: the core is compiled as it loads.
  await page.locator('body[data-ready="true"]').waitFor({ state: 'attached', timeout: 180_000 });
  return page;
}

// The problems of a drill file's bytes: { answer, question, praise } each.
export function problemsOf(bytes) {
  const lines = new TextDecoder('shift_jis').decode(bytes).split('\r\n');
  const problems = [];
  for (let at = 20; at + 8 < lines.length; at += 8)
    problems.push({ answer: lines[at], question: lines[at + 1], praise: lines[at + 4] });
  return { lines, problems };
}

// The full-width form of a text, as an input method types it: －１２, ８０００－０１８０.
export function fullWidth(text) {
  return text
    .replace(/[0-9A-Za-z]/g, (c) => String.fromCharCode(c.charCodeAt(0) + 0xfee0))
    .replace(/-/g, '－');
}

// The 再作成コード that 作成 reported for the drill it made last.
export async function reportedCode(page) {
  const status = await page.textContent('#make-status');
  const code = status.match(/再作成コードは ([0-9A-Z-]+) です/);
  if (!code) throw new Error(`no code in: ${status}`);
  return code[1];
}

// A test file's server and browser, started before its tests and ended
// after them, and, where it compares files, a folder of its own for them.
export function useBrowser({ folder = false } = {}) {
  const site = {};
  before(async () => {
    site.server = await serve();
    site.browser = await launch();
    if (folder) site.folder = mkdtempSync(join(tmpdir(), 'tkm-web-'));
  });
  after(async () => {
    await site.browser?.close();
    site.server?.close();
    if (site.folder) rmSync(site.folder, { recursive: true, force: true });
  });
  return site;
}
