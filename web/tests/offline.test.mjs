// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Once opened, the page works without a network: the service worker serves
// every file, the core included, and the manifest makes it installable.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openPage, useBrowser } from './harness.mjs';

const site = useBrowser();

test('a reload with the network off still practises', async () => {
  const context = await site.browser.newContext();
  const page = await openPage(context, site.server.url, '#practice');
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done));
  });
  await context.setOffline(true);
  await page.reload();
  await page.locator('body[data-ready="true"]').waitFor({ state: 'attached', timeout: 180_000 });
  await page.click('#practice-by-number summary');
  await page.fill('#practice-seed', '3');
  await page.click('#practice-start');
  await page.click('#practice-begin');
  assert.match(await page.textContent('#practice-question'), /^\([+-]\d\)\+\([+-]\d\) = $/);
  // Every mode is there offline.
  for (const mode of ['make', 'present']) {
    await page.click(`nav a[data-mode="${mode}"]`);
    await page.locator(`#${mode}`).waitFor();
  }
  await context.close();
});

test('the manifest names the page in Japanese, with the icons an install needs', async () => {
  const context = await site.browser.newContext();
  const page = await openPage(context, site.server.url);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const response = await fetch(link.href);
    const json = await response.json();
    const icons = [];
    for (const icon of json.icons) {
      const image = await fetch(new URL(icon.src, link.href));
      icons.push({ sizes: icon.sizes, ok: image.ok, type: image.headers.get('content-type') });
    }
    return { ...json, icons };
  });
  assert.equal(manifest.lang, 'ja');
  assert.equal(manifest.display, 'standalone');
  assert.match(manifest.name, /正の数・負の数/);
  for (const sizes of ['192x192', '512x512'])
    assert.ok(manifest.icons.some((icon) => icon.sizes === sizes && icon.ok && icon.type === 'image/png'), sizes);
  await context.close();
});
