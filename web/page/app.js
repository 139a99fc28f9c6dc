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
  make({ kind = 0, options = 0, count, difficulty, seed, distinct }) {
    const at = this.module._tkm_make(kind, options, count, difficulty, seed, distinct ? 1 : 0);
    const bytes = this.module.HEAPU8.slice(at, at + this.module._tkm_size());
    this.module._tkm_release();
    return bytes;
  }

  // The drill of a 再作成コード: { drill } or { error } in Japanese.
  readCode(typed) {
    const m = this.module;
    const at = m._malloc(Math.max(typed.length, 1) * 2);
    for (let i = 0; i < typed.length; ++i) m.HEAPU16[(at >> 1) + i] = typed.charCodeAt(i);
    const read = m._tkm_read_code(at, typed.length);
    m._free(at);
    if (!read) return { error: m.UTF8ToString(m._tkm_code_refusal()) };
    return {
      drill: {
        kind: m._tkm_code_kind(),
        options: m._tkm_code_options(),
        count: m._tkm_code_count(),
        difficulty: m._tkm_code_difficulty(),
        seed: BigInt.asUintN(64, m._tkm_code_seed()),
        distinct: m._tkm_code_distinct() === 1,
      },
    };
  }

  // The file's bytes and the 照合番号 that its sheets print.
  makeWithFingerprint(drill) {
    const m = this.module;
    const at = m._tkm_make(drill.kind ?? 0, drill.options ?? 0, drill.count, drill.difficulty, drill.seed,
      drill.distinct ? 1 : 0);
    const bytes = m.HEAPU8.slice(at, at + m._tkm_size());
    const fingerprint = m.UTF8ToString(m._tkm_fingerprint());
    m._tkm_release();
    return { bytes, fingerprint };
  }

  // The seed of drill `version` (from 1) of the class set of `setSeed`.
  memberSeed(setSeed, version) {
    return BigInt.asUintN(64, this.module._tkm_member_seed(setSeed, version));
  }

  // The 再作成コード of a drill, as its sheet prints it.
  codeText({ kind = 0, options = 0, count, difficulty, seed, distinct }) {
    return this.module.UTF8ToString(
      this.module._tkm_code_text(kind, options, count, difficulty, seed, distinct ? 1 : 0));
  }

  // The options chosen ({ kind, terms, signs, withZero }) packed as a code
  // carries them: { options } or { problem }, the name of why not.
  packOptions({ kind, terms, signs, withZero }, difficulty) {
    const packed = this.module._tkm_pack_options(kind, terms, signs, withZero ? 1 : 0, difficulty);
    if (packed >= 0) return { options: packed };
    return { problem: ['termsNotForKind', 'termsOutOfRange', 'signsNotForKind', 'difficultyBelowOne'][-1 - packed] };
  }

  // How many different problems a drill of these options can have.
  distinctCount({ kind = 0, options = 0 }, difficulty) {
    return this.module._tkm_distinct_count(kind, options, difficulty);
  }
}

let practice = null;

function showMode() {
  const wanted = location.hash.replace(/^#/, '');
  // #code=…: 練習 of that drill; the code stays in the page, as the part of
  // an address after # never reaches a server.
  const code = wanted.startsWith('code=') ? decodeURIComponent(wanted.slice(5)) : null;
  const mode = modes.includes(wanted) ? wanted : 'practice';
  for (const name of modes) document.getElementById(name).hidden = name !== mode;
  for (const link of document.querySelectorAll('nav a')) {
    if (link.dataset.mode === mode) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
  }
  document.title = `${document.getElementById(`${mode}-heading`).textContent} - tkmMaker`;
  if (code !== null) practice.openCode(code);
}

async function start() {
  const core = new DrillCore(await createTkmCore());
  practice = setUpPractice(core);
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
