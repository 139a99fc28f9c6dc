// SPDX-FileCopyrightText: 2026 tkmMaker developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A class set: several drills of the same count and difficulty, each with
// draws of its own, named NAME-01 … NAME-40 (as many digits as the number of
// drills has), each one's seed from the set's seed as the desktop derives it
// (the core's tkm_member_seed), so that the same set's seed makes the same
// set as `tkmmaker-cli --seed N --versions 40`.

export const fewestVersions = 1;
export const mostVersions = 999;

export function memberName(name, version, versions) {
  return `${name}-${String(version).padStart(String(versions).length, '0')}`;
}

// The drills of the set: { name, drill } for each.
export function classSet(core, { name, kind = 0, options = 0, count, difficulty, distinct, seed, versions }) {
  const members = [];
  for (let version = 1; version <= versions; ++version)
    members.push({
      name: memberName(name, version, versions),
      version,
      drill: { kind, options, count, difficulty, distinct, seed: core.memberSeed(seed, version) },
    });
  return members;
}

// The set's files as one zip: an iPad's Safari lets a page download one file
// at a time, asking each time, and opens a zip in the Files app with a tap.
// fflate is loaded the first time a set is made.
export async function zipOf(files) {
  const { zipSync } = await import('./fflate.js');
  const entries = {};
  for (const { fileName, bytes } of files) entries[fileName] = [bytes, { level: 6 }];
  return zipSync(entries);
}
