// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's start: loads the drill's core (WebAssembly), shows the mode
// that the address names (#practice, #make, #present) and keeps the service
// worker that makes the page work offline.

import createTkmCore from './tkmcore.js';
import { setUpMaker } from './maker.js';
import { setUpPractice } from './practice.js';
import { setUpPresent } from './present.js';

const modes = ['practice', 'make', 'present'];

// The drill's core: makes the bytes of a drill file.
class DrillCore {
  constructor(module) {
    this.module = module;
  }

  // The file's bytes, a copy that outlives the next drill.
  make({ count, difficulty, seed, distinct }) {
    const at = this.module._tkm_make(count, difficulty, seed, distinct ? 1 : 0);
    const bytes = this.module.HEAPU8.slice(at, at + this.module._tkm_size());
    this.module._tkm_release();
    return bytes;
  }

  distinctPairCount(difficulty) {
    return this.module._tkm_distinct_pair_count(difficulty);
  }
}

function showMode() {
  const wanted = location.hash.replace(/^#/, '');
  const mode = modes.includes(wanted) ? wanted : 'practice';
  for (const name of modes) document.getElementById(name).hidden = name !== mode;
  for (const link of document.querySelectorAll('nav a')) {
    if (link.dataset.mode === mode) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
  }
  document.title = `${document.getElementById(`${mode}-heading`).textContent} - tkmMaker`;
}

async function start() {
  const core = new DrillCore(await createTkmCore());
  setUpPractice(core);
  setUpMaker(core);
  setUpPresent(core);
  window.addEventListener('hashchange', showMode);
  showMode();
  document.getElementById('loading').hidden = true;
  document.body.dataset.ready = 'true';
}

if ('serviceWorker' in navigator) navigator.serviceWorker.register('./sw.js');

start().catch(() => {
  document.getElementById('loading').textContent =
    'このブラウザーでは動きません。新しいブラウザーで開いてください。';
});
