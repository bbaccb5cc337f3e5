// Where the browser has a save dialog, the page saves the report there and
// names the file chosen in it, or says that nothing was saved. Headless
// Chromium shows no dialog: one stands in for it.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {closeBrowser, giveFiles, launchBrowser, openPage, setControls} from './browser.js';
import {folderOf, levelFile, runReport, scoreFile, withoutDateTime} from './game_files.js';

let browser;
let files;
before(async () => {
  browser = await launchBrowser();
  files = await folderOf({'LEVELS.LVL': levelFile([{title: 'One'}, {title: 'Two', difficulty: 4}]),
    'LEVELS.GHS': scoreFile([{m: 3}, {m: 4}])});
});
after(() => closeBrowser(browser));

// The browser's save dialog, which answers as `choice` says: the name of
// the file the user chose, or null when the dialog is closed. It keeps in
// window.saveDialog what it was asked, what the page wrote and whether the
// page closed the file.
function standInDialog(choice) {
  window.saveDialog = {asked: null, written: null, closed: false};
  window.showSaveFilePicker = async (options) => {
    window.saveDialog.asked = options;
    if (choice === null) throw new DOMException('The user aborted a request.', 'AbortError');
    return {
      name: choice,
      createWritable: async () => ({
        write: async (blob) => {
          window.saveDialog.written = [...new Uint8Array(await blob.arrayBuffer())];
        },
        close: async () => {
          window.saveDialog.closed = true;
        },
      }),
    };
  };
}

async function saveAs(page, name) {
  await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
  await page.click('#cmdNext');
  await page.click('#cmdOK1');
  await setControls(page, {txtFilName2: name});
  await page.click('#cmdSave');
}

test('the report goes into the file chosen in the dialog, and the page names that file', async () => {
  const {page} = await openPage(browser.browser, {saveDialog: [standInDialog, 'a_b_c_.txt']});
  assert.match(await page.$eval('#saveHint', (p) => p.textContent), /the browser asks where to save it/);
  await saveAs(page, 'a:b*c?.txt');
  await page.waitForSelector('#report:not([hidden])');
  const {asked, written, closed} = await page.evaluate(() => window.saveDialog);
  // Only text files are offered, so that no game file is shown to be replaced.
  assert.deepEqual(asked.types, [{description: 'Plain-text report', accept: {'text/plain': ['.txt']}}]);
  assert.equal(asked.suggestedName, 'a:b*c?.txt');
  assert.equal(asked.excludeAcceptAllOption, true);
  assert.equal(withoutDateTime(Buffer.from(written)), withoutDateTime(runReport(files, ['-o', '-', 'LEVELS.LVL']).stdout));
  assert.ok(closed);
  assert.equal(await page.$eval('#reportSummary', (p) => p.textContent), 'Saved as a_b_c_.txt. Levels listed: 2 of 2.');
  await page.close();
});

test('a save dialog closed without a file saves nothing, and says so', async () => {
  const {page} = await openPage(browser.browser, {saveDialog: [standInDialog, null]});
  await saveAs(page, 'r');
  await page.waitForFunction(() => document.querySelector('#saveNote').textContent !== '');
  assert.equal(await page.$eval('#saveNote', (p) => p.textContent),
    'Nothing was saved: the save dialog was closed without a file chosen.');
  assert.equal(await page.$eval('#GHSSave', (section) => section.hidden), false);
  assert.equal(await page.$eval('#report', (section) => section.hidden), true);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'txtFilName2');
  await page.close();
});
