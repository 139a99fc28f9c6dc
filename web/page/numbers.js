// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The numbers that pupils and teachers type, as a Japanese input method may
// type them: full-width digits and the minus signs count as their ASCII forms.

const minusSigns = /[－−‐‑–—ー]/g;

// The text with full-width digits, signs and spaces as ASCII, and no spaces
// around it.
export function halfWidth(text) {
  return text
    .replace(/[０-９]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0))
    .replace(/＋/g, '+')
    .replace(minusSigns, '-')
    .replace(/\u3000/g, ' ')
    .trim();
}

// A typed answer in the form the answer line has: "7", "-3", "0".  Returns
// the text as typed (half-width), which is compared with the answer line as
// the drill program compares it: a "+" or brackets make it another text.
export function typedAnswer(text) {
  return halfWidth(text).replace(/\s+/g, '');
}

// A whole number from `least` to `most`, or an error in Japanese.
export function boxInteger(text, boxName, least, most) {
  const typed = halfWidth(text);
  if (typed === '') return { error: `${boxName}を入れてください。` };
  if (!/^-?\d+$/.test(typed)) return { error: `${boxName}には整数を入れてください。` };
  const value = Number(typed);
  if (value < least || value > most)
    return { error: `${boxName}には ${least} から ${most} までの数を入れてください。` };
  return { value };
}

// The largest seed, 2^64 - 1.
const largestSeed = (1n << 64n) - 1n;

// A seed from its decimal digits, as a BigInt, or an error in Japanese.
export function boxSeed(text) {
  const typed = halfWidth(text).replace(/[\s,]/g, '');
  if (typed === '') return { error: '番号を入れてください。' };
  if (!/^\d+$/.test(typed) || BigInt(typed) > largestSeed)
    return { error: `番号には 0 から ${largestSeed} までの整数を入れてください。` };
  return { value: BigInt(typed) };
}

// A new seed from the browser's random source.
export function newSeed() {
  const words = crypto.getRandomValues(new Uint32Array(2));
  return (BigInt(words[0]) << 32n) | BigInt(words[1]);
}
