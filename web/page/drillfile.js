// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A drill file as the drill program reads it: the screen that opens it (from
// "&" to the first "/": the title, the worked examples and the line that
// starts), how to answer (from "~" to the next "/"), then one record of eight
// lines per problem: the answer, the question, "cls", "@mess", the praise
// word, the KRC line, "@/" and "/".  The page practises what the file holds,
// so that it shows what the drill program would.

const recordLines = 8;

export function readDrill(bytes) {
  const text = new TextDecoder('shift_jis').decode(bytes);
  const lines = text.split('\r\n');
  lines.pop(); // after the last line end
  const close = lines.indexOf('/');
  const howStart = lines.indexOf('~', close);
  const howEnd = lines.indexOf('/', howStart);
  if (lines[0] !== '&' || close < 0 || howStart !== close + 1 || howEnd < 0)
    throw new Error('ドリルの初めの部分が読めません。');
  const intro = lines.slice(1, close);
  const filled = intro.map((line) => line.trim() !== '');
  const title = intro[filled.indexOf(true)];
  const beginLine = intro[filled.lastIndexOf(true)];
  const examples = intro.slice(filled.indexOf(true) + 1, filled.lastIndexOf(true));
  const howTo = lines.slice(howStart + 1, howEnd).filter((line) => line.trim() !== '');

  const problems = [];
  for (let at = howEnd + 1; at + recordLines <= lines.length; at += recordLines) {
    const [answer, question, , , praise] = lines.slice(at, at + recordLines);
    problems.push({ number: problems.length + 1, answer, question, praise });
  }
  return { title, examples, beginLine, howTo, problems };
}
