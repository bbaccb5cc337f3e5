// The page by keyboard alone: the windows' orders of Tab, Space and Enter
// as in the design, from the files given to the report saved.
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import {after, before, test} from 'node:test';
import {catchDownloads, closeBrowser, deadline, giveFiles, launchBrowser, openPage} from './browser.js';
import {folderOf, levelFile, runReport, scoreFile, withoutDateTime} from './game_files.js';

let browser;
let nextDownload;
let files;
before(async () => {
  browser = await launchBrowser();
  nextDownload = await catchDownloads(browser.browser, await folderOf({}));
  files = await folderOf({
    'LEVELS.LVL': levelFile([{title: 'Named', author: 'A. Builder'}, {title: 'Unnamed', author: ''},
      {title: 'Spaces', author: '   '}]),
    'LEVELS.GHS': scoreFile([{m: 1}, {m: 2}, {m: 3}]),
  });
});
after(() => closeBrowser(browser));

const focused = (page) => page.evaluate(() => document.activeElement.id);

// The ids that Tab reaches from the focused control on, `count` of them.
async function tabOrder(page, count) {
  const order = [];
  for (let i = 0; i < count; ++i) {
    await page.keyboard.press('Tab');
    order.push(await focused(page));
  }
  return order;
}

const shown = (page, id) => page.$eval(`#${id}`, (section) => !section.hidden);

test('Tab, Space and Enter go through the windows as the design orders them', async () => {
  const {page} = await openPage(browser.browser);
  await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
  await page.evaluate(() => document.activeElement.blur());
  assert.deepEqual(await tabOrder(page, 5), ['filPick', 'txtFilName', 'cmdNext', 'cmdCancel', 'cmdIntro']);

  // Intro and its OK, each by a key of its own.
  await page.keyboard.press('Enter');
  assert.ok(await shown(page, 'GHSIntro'));
  assert.equal(await focused(page), 'cmdOK2');
  await page.keyboard.press('Space');
  assert.ok(await shown(page, 'GHSLoad'));
  assert.equal(await focused(page), 'cmdIntro');

  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await focused(page), 'cmdNext');
  await page.keyboard.press('Enter');
  assert.ok(await shown(page, 'GHSFilter'));
  assert.equal(await focused(page), 'chkAuthor');
  await page.keyboard.press('Space'); // ticks Author, with no name typed
  // The relation and the layout are one stop each, at the option chosen;
  // txtSE comes last.
  assert.deepEqual(await tabOrder(page, 31), [
    'chkInit', 'txtAuthor', 'txtInit', 'chkMG', 'chkME', 'chkML', 'chkSG', 'chkSE', 'chkSL', 'chkMSG', 'chkMSE',
    'chkMSL', 'txtMG', 'txtME', 'txtML', 'txtSG', 'txtSL', 'txtMSG', 'txtMSE', 'txtMSL', 'optOR', 'chkNoRat',
    'chkKids', 'chkEasy', 'chkMed', 'chkHard', 'chkDead', 'cmdOK1', 'cmdCancel1', 'optLong', 'txtSE',
  ]);
  const back = async (count) => {
    await page.keyboard.down('Shift');
    for (let i = 0; i < count; ++i) await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  };
  await back(1);
  await page.keyboard.press('ArrowDown'); // the short layout
  await back(9);
  assert.equal(await focused(page), 'optOR');
  await page.keyboard.press('ArrowUp'); // AND
  await tabOrder(page, 7);
  assert.equal(await focused(page), 'cmdOK1');
  // Enter never closes the Filter; Space on OK does.
  await page.keyboard.press('Enter');
  assert.ok(await shown(page, 'GHSFilter'));
  await page.keyboard.press('Space');
  assert.ok(await shown(page, 'GHSSave'));
  assert.equal(await focused(page), 'txtFilName2');

  assert.deepEqual(await tabOrder(page, 2), ['cmdSave', 'cmdSuggest']);
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#txtFilName2', (box) => box.value), 'LEVELS_GHS.TXT');
  // Enter in the name's box saves nothing.
  await back(2);
  await page.keyboard.press('Enter');
  assert.ok(await shown(page, 'GHSSave'));
  await page.keyboard.press('Tab');
  await page.keyboard.press('Space');
  const download = await nextDownload();
  assert.equal(download.name, 'LEVELS_GHS.TXT');
  await page.waitForFunction(() => document.activeElement.id === 'reportCaption', {timeout: deadline});

  const native = runReport(files, ['--author', '', '--and', '--short', '-o', '-', 'LEVELS.LVL']);
  assert.equal(withoutDateTime(await readFile(download.file)), withoutDateTime(native.stdout));
  await page.close();
});

test('Cancel in the Filter goes back to LOAD, and the Filter opens again as it first did', async () => {
  const {page} = await openPage(browser.browser);
  await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
  await page.focus('#cmdNext');
  await page.keyboard.press('Space');
  await page.keyboard.press('Space'); // ticks Author
  assert.equal(await page.$eval('#chkAuthor', (box) => box.checked), true);
  await page.focus('#cmdCancel1');
  await page.keyboard.press('Enter');
  assert.ok(await shown(page, 'GHSFilter'));
  await page.keyboard.press('Space');
  assert.ok(await shown(page, 'GHSLoad'));
  assert.equal(await focused(page), 'cmdNext');
  assert.ok(await page.$eval('#report', (section) => section.hidden));
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#chkAuthor', (box) => box.checked), false);
  await page.close();
});

test('Esc or Back in Output file goes back to the Filter as it was, to change it', async () => {
  const {page} = await openPage(browser.browser);
  await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
  await page.click('#cmdNext');
  await page.click('#optShort');
  await page.click('#cmdOK1');
  await page.type('#txtFilName2', 'mine.txt');
  await page.keyboard.press('Escape');
  assert.ok(await shown(page, 'GHSFilter'));
  assert.equal(await focused(page), 'chkAuthor');
  assert.equal(await page.$eval('#optShort', (option) => option.checked), true);
  await page.click('#chkAuthor'); // an author with no name
  await page.click('#cmdOK1');
  assert.ok(await shown(page, 'GHSSave'));
  assert.equal(await page.$eval('#txtFilName2', (box) => box.value), 'mine.txt');

  // Back, after the design's keys, does the same.
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  assert.equal(await focused(page), 'cmdBack');
  await page.keyboard.press('Space');
  assert.ok(await shown(page, 'GHSFilter'));
  await page.click('#optLong');
  await page.focus('#cmdOK1');
  await page.keyboard.press('Space');
  await page.click('#cmdSave');
  const download = await nextDownload();
  assert.equal(download.name, 'mine.txt');
  const native = runReport(files, ['--author', '', '-o', '-', 'LEVELS.LVL']);
  assert.equal(withoutDateTime(await readFile(download.file)), withoutDateTime(native.stdout));
  await page.close();
});
