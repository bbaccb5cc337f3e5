// The page's report is varnolo-report's, byte for byte but for the footer's
// date and time: the same files and the same choices, made in the page as
// a user makes them, and on the command line.
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import {after, before, test} from 'node:test';
import {catchDownloads, closeBrowser, deadline, giveFiles, launchBrowser, openPage, setControls} from './browser.js';
import {folderOf, gameData, haveGameData, levelFile, runReport, scoreFile, withoutDateTime} from './game_files.js';

const difficulties = [0, 1, 2, 4, 8, 16];

// Sixteen levels with every difficulty, texts beyond ASCII and of the
// fields' whole width, codes that no box accepts, the largest counts.
const levels = levelFile([
  {title: 'First Steps', author: 'A. Builder', difficulty: 1},
  {title: 'Ünïcödé Tïtlé ½', author: 'Émile Zola', difficulty: 2},
  {title: 'The Long Corridor of Doom!!!!', author: 'Someone With A Long Name Here', difficulty: 16},
  {title: 'Mirror Maze', author: 'A. Builder', difficulty: 8},
  {title: 'Line\rbreak\nin a title', author: '', difficulty: 0},
  {title: 'Code three', author: 'x', difficulty: 3},
  {title: 'Code 255', author: 'x', difficulty: 255},
  ...Array.from({length: 9}, (_, i) => ({title: `Level ${i + 8}`, author: i % 2 ? 'Émile Zola' : 'B. Other',
    difficulty: difficulties[i % 6]})),
]);
const scores = scoreFile([
  {m: 12, s: 3, initials: 'ABC'},
  {m: 250, s: 41, initials: 'XYZ'},
  {m: 1034, s: 127, initials: 'QRST'},
  {m: 65535, s: 65535, initials: 'É\0Z'},
  {m: 10, s: 12, initials: 'AB'},
  ...Array.from({length: 11}, (_, i) => ({m: 7 * i, s: 12 - i, initials: i % 3 ? 'XYZ' : 'é'})),
]);
// Three whole records and 100 bytes of a fourth.
const partial = Buffer.concat([levelFile([{title: 'One'}, {title: 'Two'}, {title: 'Three'}]), Buffer.alloc(100, 7)]);

const noDifficulty = Object.fromEntries(['chkNoRat', 'chkKids', 'chkEasy', 'chkMed', 'chkHard', 'chkDead']
  .map((id) => [id, false]));

// Each case: the files given, the level file the page takes of them, what
// is set in the Filter (ticks and typed texts by control) and the same on
// the command line, the report's name, typed or (null) the suggested one,
// and the name the browser gives the download, which may be another.
const cases = [
  {name: 'every level in the long layout, the suggested name',
    files: {'LEVELS.LVL': levels, 'LEVELS.GHS': scores}, level: 'LEVELS.LVL',
    filter: {}, args: [], report: null, saved: 'LEVELS_GHS.TXT'},
  {name: 'the short layout: ten to a line, the last record closed with a full stop',
    files: {'LEVELS.LVL': levels, 'LEVELS.GHS': scores}, level: 'LEVELS.LVL',
    filter: {optShort: true}, args: ['--short'], report: 'short.txt', saved: 'short.txt'},
  {name: 'AND of M >= and a fractional S <=, short',
    files: {'LEVELS.LVL': levels, 'LEVELS.GHS': scores}, level: 'LEVELS.LVL',
    filter: {txtMG: '10', chkSL: true, txtSL: '11.5', chkSG: false, optAND: true, optShort: true},
    args: ['--m-ge', '10', '--s-le', '11.5', '--and', '--short'], report: null, saved: 'LEVELS_GHS.TXT'},
  {name: 'author and initials typed beyond ASCII',
    files: {'LEVELS.LVL': levels, 'LEVELS.GHS': scores}, level: 'LEVELS.LVL',
    filter: {chkAuthor: true, txtAuthor: 'Émile Zola', chkInit: true, txtInit: 'XYZ'},
    args: ['--author', 'Émile Zola', '--initials', 'XYZ'], report: null, saved: 'LEVELS_GHS.TXT'},
  {name: 'initials that end at a NUL, and an empty author',
    files: {'LEVELS.LVL': levels, 'LEVELS.GHS': scores}, level: 'LEVELS.LVL',
    filter: {chkInit: true, txtInit: 'É'}, args: ['--initials', 'É'], report: null, saved: 'LEVELS_GHS.TXT'},
  {name: 'M+S conditions with OR, two difficulties',
    files: {'LEVELS.LVL': levels, 'LEVELS.GHS': scores}, level: 'LEVELS.LVL',
    filter: {chkMG: false, chkSG: false, chkMSG: true, txtMSG: '100', chkMSE: true, txtMSE: '15', ...noDifficulty,
      chkKids: true, chkHard: true},
    args: ['--ms-ge', '100', '--ms-eq', '15', '--difficulty', 'kids,hard'], report: null, saved: 'LEVELS_GHS.TXT'},
  {name: 'no difficulty ticked: no level',
    files: {'LEVELS.LVL': levels, 'LEVELS.GHS': scores}, level: 'LEVELS.LVL',
    filter: noDifficulty, args: ['--difficulty='], report: null, saved: 'LEVELS_GHS.TXT'},
  {name: 'typed numbers beyond every range, and letters',
    files: {'LEVELS.LVL': levels, 'LEVELS.GHS': scores}, level: 'LEVELS.LVL',
    filter: {chkMG: false, chkSG: false, chkML: true, txtML: '1e999', chkSL: true, txtSL: '99999999999',
      chkMSL: true, txtMSL: '-99999999999', chkME: true, txtME: 'abc', optAND: false},
    args: ['--m-le', '1e999', '--s-le', '99999999999', '--ms-le', '-99999999999', '--m-eq', 'abc'],
    report: null, saved: 'LEVELS_GHS.TXT'},
  {name: 'a level file alone: every score reads as none',
    files: {'LEVELS.LVL': levels}, level: 'LEVELS.LVL', filter: {}, args: [], report: null, saved: 'LEVELS_GHS.TXT'},
  {name: 'the score file by another case, the first in byte order of two',
    files: {'tour.lv': levels, 'Tour.GHS': scoreFile([{m: 1}]), 'TOUR.ghs': scores}, level: 'tour.lv',
    filter: {}, args: [], report: null, saved: 'tour_GHS.TXT'},
  {name: 'a partial record at the end, short: no full stop',
    files: {'PART.LVL': partial, 'PART.GHS': scores}, level: 'PART.LVL',
    filter: {optShort: true}, args: ['--short'], report: null, saved: 'PART_GHS.TXT'},
  {name: 'a level file too short for one level',
    files: {'TINY.LVL': Buffer.alloc(575, 1), 'TINY.GHS': scores}, level: 'TINY.LVL',
    filter: {}, args: [], report: null, saved: 'TINY_GHS.TXT'},
  {name: 'a report named as another file given, which it replaces',
    files: {'LEVELS.LVL': levels, 'LEVELS.GHS': scores, 'old.txt': Buffer.from('old')}, level: 'LEVELS.LVL',
    filter: {}, args: [], report: 'old.txt', saved: 'old.txt'},
  {name: 'names beyond ASCII, a typed report name',
    files: {'Élan vital.lvl': levels, 'élan VITAL.ghs': scores, 'notes.txt': Buffer.from('x')},
    level: 'Élan vital.lvl', filter: {}, args: [], report: 'Rapport été.txt', saved: 'Rapport été.txt'},
  {name: 'names with runs of spaces',
    files: {'Two  spaces .lvl': levels, 'Two  spaces .GHS': scores}, level: 'Two  spaces .lvl',
    filter: {}, args: [], report: null, saved: 'Two  spaces _GHS.TXT'},
  {name: 'a report name that the browser saves under another',
    files: {'LEVELS.LVL': levels, 'LEVELS.GHS': scores}, level: 'LEVELS.LVL',
    filter: {optShort: true}, args: ['--short'], report: 'a:b*c?.txt', saved: 'a_b_c_.txt'},
];
if (haveGameData) {
  cases.push(
    {name: 'the game\'s own level set', folder: gameData, files: {'LaserTank.lvl': null, 'LaserTank.ghs': null},
      level: 'LaserTank.lvl', filter: {}, args: [], report: null, saved: 'LaserTank_GHS.TXT'},
    {name: 'the game\'s own level set, short, M <= 50 AND S <= 10', folder: gameData,
      files: {'LaserTank.lvl': null, 'LaserTank.ghs': null}, level: 'LaserTank.lvl',
      filter: {chkMG: false, chkSG: false, chkML: true, txtML: '50', chkSL: true, txtSL: '10', optAND: true,
        optShort: true},
      args: ['--m-le', '50', '--s-le', '10', '--and', '--short'], report: null, saved: 'LaserTank_GHS.TXT'});
}

let browser;
let downloads;
let nextDownload;
before(async () => {
  browser = await launchBrowser();
  downloads = await folderOf({});
  nextDownload = await catchDownloads(browser.browser, downloads);
});
after(() => closeBrowser(browser));

for (const row of cases) {
  test(row.name, async () => {
    const folder = row.folder ?? await folderOf(row.files);
    const {page} = await openPage(browser.browser);
    await giveFiles(page, folder, Object.keys(row.files));
    assert.equal(await page.$eval('#txtFilName', (select) => select.value), row.level);

    await page.click('#cmdNext');
    await setControls(page, row.filter);
    await page.click('#cmdOK1');
    if (row.report === null) await page.click('#cmdSuggest');
    else await setControls(page, {txtFilName2: row.report});
    const suggested = await page.$eval('#txtFilName2', (box) => box.value);
    await page.click('#cmdSave');
    const download = await nextDownload();
    const bytes = await readFile(download.file);

    const native = runReport(folder, [...row.args, '-o', '-', '--', row.level]);
    assert.equal(native.status, 0, native.stderr);
    assert.equal(withoutDateTime(bytes), withoutDateTime(native.stdout));
    assert.equal(download.name, row.saved);

    // The page shows the same report, and how many levels it lists.
    await page.waitForSelector('#report:not([hidden])', {timeout: deadline});
    const shown = await page.$eval('#reportText', (pre) => pre.textContent);
    // Node's own decoder reads windows-1252 as Latin-1: the browser's is asked.
    const decoded = await page.evaluate((report) => new TextDecoder('windows-1252').decode(new Uint8Array(report)),
      [...bytes]);
    assert.equal(shown, decoded);
    const [, listed, total] = /Number of levels: (\d+) of (\d+)\./.exec(shown.split('\r\n').at(-2));
    // It names what it handed to the browser, which names the download.
    assert.equal(await page.$eval('#reportSummary', (p) => p.textContent),
      `Handed to the browser to save as ${row.report ?? suggested}: the browser saves it in its download ` +
      `folder, under that name or another of its own choosing. Levels listed: ${listed} of ${total}.`);
    await page.close();
  });
}

// The report that the page makes of the level file it lists as `level`,
// with the Filter as it opens and the suggested name: the bytes saved.
async function reportOf(page, level) {
  assert.equal(await page.$eval('#txtFilName', (select) => select.value), level);
  await page.click('#cmdNext');
  await page.click('#cmdOK1');
  await page.click('#cmdSuggest');
  await page.click('#cmdSave');
  const bytes = await readFile((await nextDownload()).file);
  await page.waitForSelector('#report:not([hidden])', {timeout: deadline});
  return bytes;
}

test('each pick replaces the one before, before and after a report is made', async () => {
  const folder = await folderOf({'LEVELS.LVL': levels, 'LEVELS.GHS': scores, 'OTHER.LVL': partial,
    'OTHER.GHS': scoreFile([{m: 9, s: 9, initials: 'OTH'}])});
  const expected = (level) => withoutDateTime(runReport(folder, ['-o', '-', level]).stdout);
  const {page} = await openPage(browser.browser);
  await giveFiles(page, folder, ['LEVELS.LVL', 'LEVELS.GHS']);
  await giveFiles(page, folder, ['OTHER.LVL', 'OTHER.GHS']);
  assert.equal(withoutDateTime(await reportOf(page, 'OTHER.LVL')), expected('OTHER.LVL'));
  await giveFiles(page, folder, ['LEVELS.LVL', 'LEVELS.GHS']);
  assert.equal(withoutDateTime(await reportOf(page, 'LEVELS.LVL')), expected('LEVELS.LVL'));
  await page.close();
});
