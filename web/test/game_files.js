// LaserTank's game files for the tests, written field by field at the
// places the engine reads them from, and varnolo-report's report of them.
import {spawnSync} from 'node:child_process';
import {existsSync} from 'node:fs';
import {mkdtemp, writeFile} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {projectDir} from './browser.js';

export const varnoloReport = path.resolve(process.env.VARNOLO_REPORT ?? path.join(projectDir, 'build/app/varnolo-report'));

// The game's own files, read when they are there (VARNOLO_GAME_DATA names
// another folder); never part of the project.
export const gameData = process.env.VARNOLO_GAME_DATA ?? path.resolve(projectDir, '../shared/data');
export const haveGameData = existsSync(path.join(gameData, 'LaserTank.lvl')) &&
  existsSync(path.join(gameData, 'LaserTank.ghs'));

// Bytes of the game's code page: a string's characters below 256 as they are.
export const bytesOf = (text) => Buffer.from(text, 'latin1');

// A level file of `levels`: {title, author, difficulty}, texts as
// code-page bytes (strings of characters below 256), NUL-ended when
// shorter than their 29 bytes.
export function levelFile(levels) {
  const file = Buffer.alloc(576 * levels.length);
  levels.forEach(({title = '', author = '', difficulty = 2}, i) => {
    const at = 576 * i;
    file.write('x', at, 'latin1');
    bytesOf(title).subarray(0, 29).copy(file, at + 256);
    bytesOf(author).subarray(0, 29).copy(file, at + 543);
    file[at + 574] = difficulty;
  });
  return file;
}

// A score file of `scores`: {m, s, initials}.
export function scoreFile(scores) {
  const file = Buffer.alloc(10 * scores.length);
  scores.forEach(({m = 0, s = 0, initials = ''}, i) => {
    file.writeUInt16LE(m, 10 * i);
    file.writeUInt16LE(s, 10 * i + 2);
    bytesOf(initials).subarray(0, 4).copy(file, 10 * i + 4);
  });
  return file;
}

// A folder holding `files` ({name: bytes}); returns its path.
export async function folderOf(files) {
  const folder = await mkdtemp(path.join(tmpdir(), 'varnolo-web-'));
  for (const [name, bytes] of Object.entries(files)) await writeFile(path.join(folder, name), bytes);
  return folder;
}

// varnolo-report run in `folder` with `args`: {status, stdout, stderr}, the
// report on standard output whole, however long.
export function runReport(folder, args) {
  const result = spawnSync(varnoloReport, args, {cwd: folder, env: {...process.env, LC_ALL: 'C.UTF-8'},
    maxBuffer: 2 ** 30});
  return {status: result.status, stdout: result.stdout, stderr: result.stderr.toString('utf8')};
}

// The report with its footer's date and time left out: everything but the
// text between "Printing Date & Time: " and the footer's final ".".
export function withoutDateTime(report) {
  const text = Buffer.from(report).toString('latin1');
  return text.replace(/(Printing Date & Time: )[^\r\n]*(\.\r\n)$/, '$1<date and time>$2');
}
