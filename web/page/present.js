// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// 提示: for the classroom screen, one question at a time in large type; a key
// (or the button) shows its answer, the next press the next question.

import { readChoice, showChoiceError } from './drillchoice.js';
import { readDrill } from './drillfile.js';

const $ = (id) => document.getElementById(id);

const stepKeys = new Set([' ', 'Enter', 'ArrowRight', 'PageDown']);
const backKeys = new Set(['ArrowLeft', 'PageUp']);

export function setUpPresent(core) {
  let problems = [];
  let at = 0;
  let answerShown = false;

  const draw = () => {
    const problem = problems[at];
    $('present-counter').textContent = `${at + 1} 問目（全 ${problems.length} 問）`;
    $('present-question').textContent = problem.question;
    $('present-answer').textContent = answerShown ? problem.answer : '';
    const last = at + 1 === problems.length;
    $('present-step').textContent = !answerShown ? '答えを見る' : last ? '終わる' : '次の問題';
    $('present-back').disabled = at === 0 && !answerShown;
  };

  const close = () => {
    $('present-stage').hidden = true;
    $('present-choose').hidden = false;
    $('present-start').focus();
  };

  const step = () => {
    if (!answerShown) answerShown = true;
    else if (at + 1 < problems.length) {
      ++at;
      answerShown = false;
    } else return close();
    draw();
  };

  const back = () => {
    if (answerShown) answerShown = false;
    else if (at > 0) --at;
    draw();
  };

  $('present-choose').addEventListener('submit', (event) => {
    event.preventDefault();
    const choice = readChoice(event.target, core);
    showChoiceError($('present-choose-error'), choice);
    if (choice.error) return;
    problems = readDrill(core.make(choice.drill)).problems;
    at = 0;
    answerShown = false;
    $('present-choose').hidden = true;
    $('present-stage').hidden = false;
    draw();
    $('present-stage').focus();
  });

  $('present-step').addEventListener('click', step);
  $('present-back').addEventListener('click', back);
  $('present-close').addEventListener('click', close);
  $('present-stage').addEventListener('keydown', (event) => {
    if (event.target.tagName === 'BUTTON' && (event.key === ' ' || event.key === 'Enter')) return;
    if (stepKeys.has(event.key)) step();
    else if (backKeys.has(event.key)) back();
    else if (event.key === 'Escape') close();
    else return;
    event.preventDefault();
  });
}
