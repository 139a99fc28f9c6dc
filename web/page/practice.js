// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 練習: a drill as the drill program presents it.  The opening screen (the
// title, the worked examples and the line that starts), then each question
// with how to answer above it.  A right answer shows that problem's praise
// word; a wrong one says so and gives a second try, then shows the answer.
// At the end, the score, the time and the problems missed, to try again.
// Nothing typed leaves the page.

import { readChoice, showChoiceError } from './drillchoice.js';
import { readDrill } from './drillfile.js';
import { typedAnswer } from './numbers.js';

const $ = (id) => document.getElementById(id);

// Keys that only move around or change other keys, which do not start the drill.
const notStartKeys = new Set(['Tab', 'Shift', 'Control', 'Alt', 'Meta', 'CapsLock', 'Process']);

export function setUpPractice(core) {
  const screens = ['practice-choose', 'practice-intro', 'practice-run', 'practice-end'];
  let drill = null; // what readDrill gave
  let queue = []; // the problems of this round
  let at = 0; // the problem being answered
  let tries = 0;
  let firstTyped = ''; // the first try's answer, for the list of those missed
  let missed = []; // { problem, typed } of this round
  let startedAt = 0;

  const show = (screen) => {
    for (const id of screens) $(id).hidden = id !== screen;
  };

  const choose = $('practice-choose');
  choose.addEventListener('submit', (event) => {
    event.preventDefault();
    const choice = readChoice(choose, core);
    showChoiceError($('practice-choose-error'), choice);
    if (choice.error) {
      show('practice-choose');
      return;
    }
    drill = readDrill(core.make(choice.drill));
    $('practice-title').textContent = drill.title;
    $('practice-examples').textContent = drill.examples.join('\n');
    $('practice-begin-line').textContent = drill.beginLine;
    $('practice-howto').textContent = drill.howTo.map((line) => line.trim()).join('\n');
    show('practice-intro');
    $('practice-begin').focus();
  });

  const begin = (problems) => {
    queue = problems;
    at = 0;
    missed = [];
    startedAt = performance.now();
    show('practice-run');
    ask();
  };

  $('practice-begin').addEventListener('click', () => begin(drill.problems));
  // なにかキーを押してください: any key but those that only move the focus,
  // on the opening screen (a key on the menu's links is theirs).
  document.addEventListener('keydown', (event) => {
    if ($('practice').hidden || $('practice-intro').hidden || notStartKeys.has(event.key)) return;
    if (event.target !== document.body && !$('practice-intro').contains(event.target)) return;
    if (event.isComposing || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    begin(drill.problems);
  });

  const ask = () => {
    const problem = queue[at];
    tries = 0;
    $('practice-progress').textContent = `${at + 1} 問目（全 ${queue.length} 問）`;
    $('practice-question').textContent = problem.question;
    $('practice-feedback').textContent = '';
    $('practice-feedback').className = 'feedback';
    $('practice-next').hidden = true;
    const input = $('practice-answer');
    input.value = '';
    input.disabled = false;
    $('practice-submit').disabled = false;
    input.focus();
  };

  const settle = (text, kind) => {
    $('practice-feedback').textContent = text;
    $('practice-feedback').className = `feedback ${kind}`;
    $('practice-answer').disabled = true;
    $('practice-submit').disabled = true;
    $('practice-next').textContent = at + 1 < queue.length ? '次の問題' : '結果を見る';
    $('practice-next').hidden = false;
    $('practice-next').focus();
  };

  $('practice-answer-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const input = $('practice-answer');
    if (input.disabled) return;
    const typed = typedAnswer(input.value);
    const problem = queue[at];
    if (typed === '') {
      $('practice-feedback').textContent = '答えを入れてください。';
      $('practice-feedback').className = 'feedback';
      input.focus();
      return;
    }
    ++tries;
    if (typed === problem.answer) {
      if (tries > 1) missed.push({ problem, typed: firstTyped });
      settle(problem.praise, 'right');
    } else if (tries === 1) {
      firstTyped = typed;
      $('practice-feedback').textContent = 'ちがいます。もう一度答えてください。';
      $('practice-feedback').className = 'feedback wrong';
      input.value = '';
      input.focus();
    } else {
      missed.push({ problem, typed: firstTyped });
      settle(`ちがいます。答えは ${problem.answer} です。`, 'wrong');
    }
  });

  $('practice-next').addEventListener('click', () => {
    if (++at < queue.length) ask();
    else finish();
  });

  const finish = () => {
    const seconds = Math.round((performance.now() - startedAt) / 1000);
    const right = queue.length - missed.length;
    $('practice-score').textContent = `${queue.length} 問のうち、1 回目で正解したのは ${right} 問です。`;
    const minutes = Math.floor(seconds / 60);
    $('practice-time').textContent =
      `かかった時間：${minutes > 0 ? `${minutes} 分 ` : ''}${seconds % 60} 秒`;
    const list = $('practice-missed');
    list.replaceChildren(
      ...missed.map(({ problem, typed }) => {
        const item = document.createElement('li');
        item.textContent = `${problem.number} 問目　${problem.question}${problem.answer}（あなたの答え：${typed}）`;
        return item;
      }),
    );
    $('practice-missed-block').hidden = missed.length === 0;
    $('practice-retry-missed').hidden = missed.length === 0;
    show('practice-end');
    $('practice-end').querySelector('h3').focus();
  };

  $('practice-retry-missed').addEventListener('click', () =>
    begin(missed.map(({ problem }) => problem)),
  );
  $('practice-retry-all').addEventListener('click', () => begin(drill.problems));
  $('practice-other').addEventListener('click', () => {
    show('practice-choose');
    $('practice-code').focus();
  });

  // A link with #code=: that drill's opening screen at once.
  return {
    openCode(code) {
      $('practice-code').value = code;
      choose.requestSubmit();
    },
  };
}
