// The screens the terminal tests expect, read from their sources, so that the page is
// held to exactly the same pictures.
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const testsDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const source = (name) => readFileSync(path.join(testsDir, name), 'utf8');

// 25 rows of 80 characters from a picture literal: rows after the opening line end,
// each padded with spaces, missing rows blank.
function pictureRows(literal) {
  const rows = literal.split('\n').slice(1).map((row) => row.padEnd(80, ' '));
  while (rows.length < 25) rows.push(' '.repeat(80));
  return rows;
}

function rawStringAfter(text, marker) {
  const start = text.indexOf('R"(', text.indexOf(marker));
  if (text.indexOf(marker) < 0 || start < 0) throw new Error('no picture after ' + marker);
  return text.slice(start + 3, text.indexOf(')"', start));
}

const flow = source('flow_test_support.h');
export const titleRows = pictureRows(rawStringAfter(flow, 'kTitlePicture'));
export const instructionsRows = pictureRows(rawStringAfter(flow, 'kInstructionsPicture'));
export const levelRows = pictureRows(rawStringAfter(flow, 'kLevelPicture'));

export const defaultHallOfFameRows = pictureRows(
  rawStringAfter(source('scores_hall_of_fame_test.cpp'), 'WithoutAFileEveryPlaceShowsTheDefaultEntry'));

// The garden after set-up at `level`, without its egg, in the garden tests' readable
// characters ('_' top wall, '#' full block, '+' stake, '@' head, '*' egg).
export function gardenRows(level) {
  const text = source('garden_set_up_test.cpp');
  const start = text.indexOf('{', text.indexOf('std::vector<std::string> rows = {', text.indexOf('StartPicture(char level)')));
  const body = text.slice(start + 1, text.indexOf('};', start));
  const rows = [...body.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((match) => match[1].padEnd(80, ' '));
  rows[23] = rows[23].slice(0, 52) + level + rows[23].slice(53);
  return rows;
}

const kGardenCharacters = { '\u2584': '_', '\u2588': '#', '\u25a0': '+', '\u263a': '@', '\u263b': '*' };
export const asGardenCharacters = (row) => [...row].map((c) => kGardenCharacters[c] ?? c).join('');
