// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every screen of the page at an iPad's size and a Chromebook's: nothing
// wider than the screen, controls large enough for a finger, no violation
// that axe-core finds; a screenshot of each in TKM_SCREENSHOTS to look at.

import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { join } from 'node:path';
import { before, test } from 'node:test';
import { openPage, useBrowser } from './harness.mjs';

const axePath = createRequire(import.meta.url).resolve('axe-core/axe.min.js');
const screenshots = process.env.TKM_SCREENSHOTS ?? 'build-web/screenshots';

const screens = {
  ipad: { width: 820, height: 1180, hasTouch: true, isMobile: true },
  chromebook: { width: 1366, height: 768, hasTouch: false, isMobile: false },
};

// Each state of the page, reached from the one before.
const states = [
  ['practice-choose', async () => {}],
  ['practice-intro', async (page) => {
    await page.click('#practice-by-number summary');
    await page.fill('#practice-seed', '7');
    await page.click('#practice-start');
  }],
  ['practice-wrong', async (page) => {
    await page.click('#practice-begin');
    await page.fill('#practice-answer', '99');
    await page.click('#practice-submit');
  }],
  ['practice-end', async (page) => {
    for (let i = 0; i < 10; ++i) {
      while (!(await page.isVisible('#practice-next'))) {
        await page.fill('#practice-answer', '99');
        await page.click('#practice-submit');
      }
      await page.click('#practice-next');
    }
  }],
  ['make-done', async (page) => {
    await page.click('nav a[data-mode="make"]');
    await page.fill('#txtName', '加法1');
    await page.fill('#Number', '20');
    await page.fill('#Nanido', '9');
    await Promise.all([page.waitForEvent('download'), page.click('#MakeTkm')]);
    await page.locator('#make-qr').waitFor();
  }],
  ['make-set', async (page) => {
    await page.fill('#make-versions', '12');
    await Promise.all([page.waitForEvent('download'), page.click('#MakeTkm')]);
    await page.locator('#make-set').waitFor();
  }],
  ['make-pdf', async (page) => {
    await Promise.all([page.waitForEvent('download'), page.click('#make-answers-pdf')]);
    await page.locator('#make-pdf-status.done').waitFor();
  }],
  ['make-refused', async (page) => {
    await page.fill('#make-versions', '');
    await page.fill('#Number', '40000');
    await page.click('#MakeTkm');
  }],
  ['present-stage', async (page) => {
    await page.click('nav a[data-mode="present"]');
    await page.click('#present-by-number summary');
    await page.fill('#present-seed', '7');
    await page.click('#present-start');
    await page.click('#present-step');
  }],
];

const site = useBrowser();
before(() => mkdirSync(screenshots, { recursive: true }));

for (const [screenName, screen] of Object.entries(screens)) {
  test(`every screen fits ${screenName} (${screen.width}×${screen.height}) and passes axe`, async () => {
    const context = await site.browser.newContext({
      viewport: { width: screen.width, height: screen.height },
      hasTouch: screen.hasTouch,
      isMobile: screen.isMobile,
      acceptDownloads: true,
      bypassCSP: true, // for axe, which the page's own policy would not run
    });
    const page = await openPage(context, site.server.url, '#practice');
    for (const [state, reach] of states) {
      await reach(page);
      await page.screenshot({ path: join(screenshots, `${screenName}-${state}.png`), fullPage: true });
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - innerWidth);
      assert.ok(overflow <= 0, `${state}: ${overflow}px wider than the screen`);
      // Every visible control can be hit by a finger (44 CSS pixels high).
      const small = await page.evaluate(() =>
        [...document.querySelectorAll('button, input, select, a, summary')]
          .filter((e) => e.checkVisibility() && e.type !== 'checkbox')
          .filter((e) => e.getBoundingClientRect().height < 44)
          .map((e) => e.id || e.textContent),
      );
      assert.deepEqual(small, [], `${state}: too small to touch`);
      await page.addScriptTag({ path: axePath });
      const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
      assert.deepEqual(
        result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`),
        [],
        state,
      );
    }
    await context.close();
  });
}
