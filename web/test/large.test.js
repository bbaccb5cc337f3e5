// Large level sets: the page's memory stays as it was from one report to
// the next, the page answers while a report is being made, and a file
// larger than the page can hold is refused with a message, the page
// working on.
import assert from 'node:assert/strict';
import {open, readdir, readFile, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {catchDownloads, closeBrowser, deadline, giveFiles, launchBrowser, openPage} from './browser.js';
import {folderOf, levelFile, runReport, scoreFile, withoutDateTime} from './game_files.js';

const levelCount = 100000;

let browser;
let nextDownload;
let large;
// The folders made here, which go at once, as they hold some 100 MB: the
// downloads' first (and the one their files are taken to).
const made = [];
before(async () => {
  browser = await launchBrowser();
  made.push(await folderOf({}));
  nextDownload = await catchDownloads(browser.browser, made[0]);
  const levels = Array.from({length: levelCount}, (_, i) => ({title: `Level ${i + 1}`, author: 'Someone',
    difficulty: [0, 1, 2, 4, 8, 16][i % 6]}));
  large = await folderOf({'LARGE.LVL': levelFile(levels),
    'LARGE.GHS': scoreFile(levels.map((_, i) => ({m: i % 65536, s: i % 100, initials: 'ABC'})))});
  made.push(large);
});
after(async () => {
  await closeBrowser(browser);
  const taken = (await readdir(tmpdir())).filter((name) => name.startsWith(`${path.basename(made[0])}-taken-`));
  await Promise.all([...made, ...taken.map((name) => path.join(tmpdir(), name))]
    .map((folder) => rm(folder, {recursive: true, force: true})));
});

// The worker that holds the files the page was given last.
async function workerOf(page) {
  await page.waitForSelector('#dropZone:not([aria-busy])', {timeout: deadline});
  const workers = page.workers();
  assert.equal(workers.length, 1);
  return workers[0];
}

// What the page or its worker holds once its garbage is collected, as a
// snapshot of its heap counts it: every object and the bytes of every
// buffer, the engine's memory among them.
async function held(session) {
  const chunks = [];
  const take = ({chunk}) => chunks.push(chunk);
  session.on('HeapProfiler.addHeapSnapshotChunk', take);
  await session.send('HeapProfiler.takeHeapSnapshot', {reportProgress: false});
  session.off('HeapProfiler.addHeapSnapshotChunk', take);
  const {snapshot: {meta: {node_fields: fields}}, nodes} = JSON.parse(chunks.join(''));
  let bytes = 0;
  for (let i = fields.indexOf('self_size'); i < nodes.length; i += fields.length) bytes += nodes[i];
  return bytes;
}

async function startSave(page) {
  await page.click('#cmdNext');
  await page.click('#cmdOK1');
  await page.click('#cmdSuggest');
  await page.click('#cmdSave');
}

test('five reports of a large set leave the page\'s memory as the first one left it', async () => {
  const {page} = await openPage(browser.browser);
  await giveFiles(page, large, ['LARGE.LVL', 'LARGE.GHS']);
  const worker = await workerOf(page);
  const pageSession = await page.createCDPSession();
  const expected = withoutDateTime(runReport(large, ['-o', '-', 'LARGE.LVL']).stdout);
  const after = [];
  for (let save = 0; save < 5; ++save) {
    await startSave(page);
    const report = await readFile((await nextDownload()).file);
    assert.equal(withoutDateTime(report), expected);
    await page.waitForSelector('#report:not([hidden])', {timeout: deadline});
    after.push({page: await held(pageSession), worker: await held(worker.client)});
  }
  // Each report is some 8 MB: what one left behind would show.
  const growth = (side) => after[4][side] - after[0][side];
  assert.ok(growth('page') < 4 * 2 ** 20, `the page grew by ${growth('page')} bytes`);
  assert.ok(growth('worker') < 4 * 2 ** 20, `the worker grew by ${growth('worker')} bytes`);
  // The page shows the start of the report, and its count.
  assert.equal(await page.$eval('#reportText', (pre) => pre.textContent.split('\r\n').length - 1), 2500);
  assert.match(await page.$eval('#reportSummary', (p) => p.textContent), / Levels listed: 100000 of 100000\.$/);
  await page.close();
});

test('while a report is being made the page answers, and Esc gives the report up', async () => {
  const {page} = await openPage(browser.browser);
  await giveFiles(page, large, ['LARGE.LVL', 'LARGE.GHS']);
  // The worker is held still once it starts on the report, so that the
  // report is being made for as long as the test looks.
  const worker = await workerOf(page);
  await worker.client.send('Debugger.enable');
  await worker.client.send('Debugger.pause');
  await startSave(page);
  await page.waitForSelector('#saveProgress:not([hidden])', {timeout: deadline});
  assert.equal(await page.evaluate(() => document.activeElement.id), 'cmdStop');
  await page.keyboard.press('Escape');
  await page.waitForSelector('#saveProgress[hidden]', {timeout: deadline});
  assert.equal(await page.$eval('#saveNote', (p) => p.textContent), 'The report was cancelled: nothing was saved.');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'txtFilName2');
  assert.ok(await page.$eval('#report', (section) => section.hidden));

  // The report made then is the one asked for, and the only one saved.
  await page.click('#cmdSave');
  const download = await nextDownload();
  assert.equal(download.name, 'LARGE_GHS.TXT');
  assert.equal(withoutDateTime(await readFile(download.file)),
    withoutDateTime(runReport(large, ['-o', '-', 'LARGE.LVL']).stdout));
  await page.close();
});

test('a level file larger than the page can hold is refused, and the page works on', async () => {
  // 2.5 GB that take no room on the disk: the page never reads them.
  const folder = await folderOf({'HUGE.GHS': scoreFile([{m: 1}]), 'SMALL.LVL': levelFile([{title: 'One'}]),
    'SMALL.GHS': scoreFile([{m: 2}])});
  made.push(folder);
  const huge = await open(path.join(folder, 'HUGE.LVL'), 'w');
  await huge.truncate(2.5 * 2 ** 30);
  await huge.close();

  const {page} = await openPage(browser.browser);
  await giveFiles(page, folder, ['HUGE.LVL', 'HUGE.GHS']);
  await page.waitForFunction(() => document.querySelector('#filPickError').textContent !== '',
    {timeout: deadline});
  assert.equal(await page.$eval('#filPickError', (p) => p.textContent),
    'Cannot open the file "HUGE.LVL": at 2.50 GB it is larger than the memory that the browser gives this page.');
  assert.equal(await page.$eval('#filPick', (input) => input.getAttribute('aria-invalid')), 'true');
  assert.equal(await page.$eval('#txtFilName', (select) => select.disabled), true);

  await giveFiles(page, folder, ['SMALL.LVL', 'SMALL.GHS']);
  assert.equal(await page.$eval('#filPickError', (p) => p.textContent), '');
  await startSave(page);
  assert.equal(withoutDateTime(await readFile((await nextDownload()).file)),
    withoutDateTime(runReport(folder, ['-o', '-', 'SMALL.LVL']).stdout));
  await page.close();
});
