// The page as a whole: the windows' captions, names and initial values, no
// request beyond the page, the footer's date and time, and its size.
import assert from 'node:assert/strict';
import {readFile, stat} from 'node:fs/promises';
import {after, before, test} from 'node:test';
import {catchDownloads, closeBrowser, deadline, giveFiles, launchBrowser, openPage, pagePath, pageUrl}
  from './browser.js';
import {folderOf, levelFile, scoreFile} from './game_files.js';

let browser;
let nextDownload;
let files;
before(async () => {
  browser = await launchBrowser();
  nextDownload = await catchDownloads(browser.browser, await folderOf({}));
  files = await folderOf({'LEVELS.LVL': levelFile([{title: 'One', difficulty: 1}]), 'LEVELS.GHS': scoreFile([{m: 3}])});
});
after(() => closeBrowser(browser));

// What a screen reader says of a control: its role, its name and, where
// `state` is asked for, its state.
async function spoken(page, id, state) {
  const node = await page.accessibility.snapshot({root: await page.$(`#${id}`), interestingOnly: false});
  return state ? [node.role, node.name, node.checked ?? node.value ?? ''] : [node.role, node.name];
}

// Each window's controls as the design has them, and their initial state
// where they have one of their own.
const windows = {
  GHSLoad: [
    ['filPick', 'button', 'Level file and its score file:'], ['txtFilName', 'combobox', 'File Name:'],
    ['cmdNext', 'button', 'Next'], ['cmdCancel', 'button', 'Cancel'], ['cmdIntro', 'button', 'Intro'],
  ],
  GHSIntro: [['cmdOK2', 'button', 'OK']],
  GHSFilter: [
    ['Frame1', 'group', 'Author AND Initial'],
    ['chkAuthor', 'checkbox', 'Author (of the level)', false], ['chkInit', 'checkbox', 'Initial (GHS winner)', false],
    ['txtAuthor', 'textbox', 'Author\'s name, up to 29 characters:', ''],
    ['txtInit', 'textbox', 'Initial, up to 4 characters:', ''],
    ['Frame2', 'group', 'M&S_Equations'],
    ['chkMG', 'checkbox', 'M >=', true], ['txtMG', 'textbox', 'M >= value', '0'],
    ['chkME', 'checkbox', 'M =', false], ['txtME', 'textbox', 'M = value', ''],
    ['chkML', 'checkbox', 'M <=', false], ['txtML', 'textbox', 'M <= value', ''],
    ['chkSG', 'checkbox', 'S >=', true], ['txtSG', 'textbox', 'S >= value', '0'],
    ['chkSE', 'checkbox', 'S =', false], ['txtSE', 'textbox', 'S = value', ''],
    ['chkSL', 'checkbox', 'S <=', false], ['txtSL', 'textbox', 'S <= value', ''],
    ['chkMSG', 'checkbox', 'M+S >=', false], ['txtMSG', 'textbox', 'M+S >= value', ''],
    ['chkMSE', 'checkbox', 'M+S =', false], ['txtMSE', 'textbox', 'M+S = value', ''],
    ['chkMSL', 'checkbox', 'M+S <=', false], ['txtMSL', 'textbox', 'M+S <= value', ''],
    ['Frame3', 'group', 'Relation (among M&S_Equations only)'],
    ['optAND', 'radio', 'AND', false], ['optOR', 'radio', 'OR', true],
    ['Frame4', 'group', 'Difficulty'],
    ['chkNoRat', 'checkbox', 'No Rating', true], ['chkKids', 'checkbox', 'Kids', true],
    ['chkEasy', 'checkbox', 'Easy', true], ['chkMed', 'checkbox', 'Medium', true],
    ['chkHard', 'checkbox', 'Hard', true], ['chkDead', 'checkbox', 'Deadly', true],
    ['Frame5', 'group', 'Output format'],
    ['optLong', 'radio', 'Long and complete information', true],
    ['optShort', 'radio', 'Short (Level numbers only)', false],
    ['cmdOK1', 'button', 'OK'], ['cmdCancel1', 'button', 'Cancel'],
  ],
  GHSSave: [
    ['txtFilName2', 'textbox', 'File Name (without path):', ''],
    ['cmdSuggest', 'button', 'File Name Suggestion?'], ['cmdSave', 'button', 'Save'],
  ],
};

// The windows' texts, as the design words them.
const texts = {
  GHSLoad: ['LOAD', 'Select the .LVL (level) file to be retrieved and read.', 'Olvanek'],
  GHSIntro: ['Introduction', 'Program Name:', 'Varnolo.EXE.', 'Input:', 'LaserTank\'s .LVL and .GHS Files.',
    'Output:', 'A readable plain text file.', 'Two possible outputs:', '1) Long and complete information.',
    '2) Short (Level numbers only).', 'Olvanek'],
  GHSFilter: ['Filter', 'Filter   =   Author   AND   Initial   AND   M&S_Equations   AND   Difficulty', 'AND', 'OR',
    'Capitalization, spacing, etc. are crucial.', 'Olvanek'],
  GHSSave: ['Output file', 'Save the output file at the same directory', 'Olvanek'],
};

test('every window has the design\'s captions, names and initial values', async () => {
  const {page} = await openPage(browser.browser);
  const check = async (id) => {
    assert.equal(await page.$eval(`#${id}`, (section) => section.hidden), false, `${id} is shown`);
    for (const [control, ...expected] of windows[id]) {
      assert.deepEqual(await spoken(page, control, expected.length > 2), expected, control);
    }
    const shown = await page.$eval(`#${id}`, (section) => [...section.querySelectorAll('h2, p, span, label, button')]
      .map((element) => element.textContent.trim()));
    for (const text of texts[id]) assert.ok(shown.includes(text), `${id} shows "${text}"`);
  };
  await check('GHSLoad');
  assert.match(await page.$eval('#private', (p) => p.textContent), /^Nothing leaves this computer\./);
  await page.click('#cmdIntro');
  await check('GHSIntro');
  await page.click('#cmdOK2');
  await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
  await page.click('#cmdNext');
  await check('GHSFilter');
  await page.click('#cmdOK1');
  await check('GHSSave');
  await page.close();
});

test('the page asks for nothing but itself and its own data, from start to report', async () => {
  const {page, requests} = await openPage(browser.browser);
  await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
  await page.click('#cmdNext');
  await page.click('#cmdOK1');
  await page.click('#cmdSuggest');
  await page.click('#cmdSave');
  await nextDownload();
  assert.ok(requests.length > 0);
  for (const url of requests) assert.ok(url === pageUrl() || /^(data|blob):/.test(url), url);
  await page.close();
});

// The footer's date and time of 2 January 2004, 15:04:05, in the locales
// whose patterns the browser has as the programs have them: the same text
// as varnolo-report prints.
const dates = [
  ['en-US', '1/2/2004 3:04:05 PM'], ['en-GB', '02/01/2004 15:04:05'], ['de-DE', '02.01.2004 15:04:05'],
  ['fr-FR', '02/01/2004 15:04:05'], ['bg-BG', '2.01.2004 г. 15:04:05 ч'], ['zh-TW', '2004/1/2 下午3:04:05'],
  ['ru-RU', '02.01.2004 15:04:05'], ['es-ES', '2/1/2004 15:04:05'], ['nl-NL', '02-01-2004 15:04:05'],
  ['sv-SE', '2004-01-02 15:04:05'], ['ko-KR', '2004. 1. 2. 오후 3시 4분 5초'],
];

test('the footer\'s date and time follow the programs\' rule in each locale', async () => {
  const {page} = await openPage(browser.browser);
  for (const [locale, expected] of dates) {
    const shown = await page.evaluate((name) => window.varnoloPage.footerDateTime(new Date(2004, 0, 2, 15, 4, 5), name),
      locale);
    assert.equal(shown, expected, locale);
  }
  await page.close();
});

test('the report\'s footer holds the browser\'s date and time when it was made', async () => {
  const {page} = await openPage(browser.browser);
  await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
  await page.click('#cmdNext');
  await page.click('#cmdOK1');
  await page.click('#cmdSuggest');
  const now = () => page.evaluate(() => window.varnoloPage.footerDateTime(new Date()));
  const earlier = await now();
  await page.click('#cmdSave');
  const report = await readFile((await nextDownload()).file, 'latin1');
  const later = await now();
  const footer = /Printing Date & Time: ([^\r\n]*)\.\r\n$/.exec(report)[1];
  assert.ok(footer === earlier || footer === later, `${footer} is neither ${earlier} nor ${later}`);
  await page.close();
});

// The report's footer in the browser's language, where the game's code page
// lacks its digits or its morning and afternoon markers: ASCII digits, AM
// and PM, as the programs write them.
const codePageFooters = [
  ['ar-EG', /^\d{1,2}\/\d{1,2}\/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM)$/],
  ['fa-IR', /^\d{4}\/\d{1,2}\/\d{1,2} \d{1,2}:\d{2}:\d{2}$/],
  ['bn-BD', /^\d{1,2}\/\d{1,2}\/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM)$/],
  ['el-GR', /^\d{1,2}\/\d{1,2}\/\d{4} \d{1,2}:\d{2}:\d{2} (AM|PM)$/],
  ['ko-KR', /^\d{4}\. \d{1,2}\. \d{1,2}\. (AM|PM) \d{1,2}\? \d{1,2}\? \d{1,2}\?$/],
];

for (const [locale, form] of codePageFooters) {
  test(`the report's footer in ${locale} has the digits and markers the code page can hold`, async () => {
    const {page} = await openPage(browser.browser);
    const session = await page.createCDPSession();
    await session.send('Emulation.setLocaleOverride', {locale});
    assert.equal(await page.evaluate(() => new Intl.DateTimeFormat().resolvedOptions().locale), locale);
    await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
    await page.click('#cmdNext');
    await page.click('#cmdOK1');
    await page.click('#cmdSuggest');
    await page.click('#cmdSave');
    const report = await readFile((await nextDownload()).file, 'latin1');
    const footer = /Printing Date & Time: ([^\r\n]*)\.\r\n$/.exec(report)[1];
    assert.match(footer, form);
    await page.close();
  });
}

// Drops `files` ({name: text}) on the page, as a file manager's drag does.
const drop = (page, files) => page.evaluate((given) => {
  const transfer = new DataTransfer();
  for (const [name, text] of Object.entries(given)) transfer.items.add(new File([text], name));
  document.querySelector('h1').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true}));
}, files);

test('files dropped on the page are paired by the engine\'s rule, and a later drop replaces them', async () => {
  const {page} = await openPage(browser.browser);
  const level = (name) => page.waitForFunction((wanted) => document.querySelector('#txtFilName').value === wanted,
    {timeout: deadline}, name);
  await drop(page, {'b.lvl': 'x', 'A.LVL': 'x', 'a.ghs': 'x'});
  await level('A.LVL');
  assert.equal(await page.$eval('#scoreNote', (p) => p.textContent), 'Score file: a.ghs.');
  // The file box shows the files dropped, as a pick does.
  assert.deepEqual(await page.$eval('#filPick', (input) => [...input.files].map((file) => file.name)),
    ['b.lvl', 'A.LVL', 'a.ghs']);
  await drop(page, {'tour.lv': 'x', 'tour.GHS': 'x'});
  await level('tour.lv');
  assert.equal(await page.$eval('#scoreNote', (p) => p.textContent), 'Score file: tour.GHS.');
  assert.deepEqual(await page.$eval('#txtFilName', (select) => [...select.options].map((option) => option.value)),
    ['tour.GHS', 'tour.lv']);
  await page.close();
});

test('the list shows every space of a name', async () => {
  const {page} = await openPage(browser.browser);
  await drop(page, {'Two  spaces .lvl': 'x'});
  await page.waitForFunction(() => document.querySelector('#txtFilName').value === 'Two  spaces .lvl',
    {timeout: deadline});
  const [, , shown] = await spoken(page, 'txtFilName', true);
  assert.equal(shown.replace(/\u00a0/g, ' '), 'Two  spaces .lvl');
  await page.close();
});

test('on a phone\'s screen, dark or light, each window shrinks whole to the screen\'s width', async () => {
  const {page} = await openPage(browser.browser);
  await page.setViewport({width: 360, height: 640});
  await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
  // Where each control of the window is, as a share of the window's face.
  const check = async (id, controls) => {
    const {viewport, page: pageWidth, face, places} = await page.evaluate((sectionId, ids) => {
      const box = (element) => element.getBoundingClientRect();
      const faceBox = box(document.querySelector(`#${sectionId} .face`));
      return {
        viewport: innerWidth, page: document.documentElement.scrollWidth, face: [faceBox.left, faceBox.right],
        places: ids.map((control) => (box(document.getElementById(control)).left - faceBox.left) / faceBox.width),
      };
    }, id, controls.map(([control]) => control));
    assert.ok(pageWidth <= viewport && face[0] >= 0 && face[1] <= viewport, `${id} fits: ${face} in ${viewport}`);
    controls.forEach(([control, left, width], i) =>
      assert.ok(Math.abs(places[i] - left / width) < 0.01, `${control} at ${places[i]}, not ${left / width}`));
  };
  for (const scheme of ['light', 'dark']) {
    await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: scheme}]);
    await page.click('#cmdNext');
    await check('GHSFilter', [['cmdOK1', 4800, 8130], ['cmdCancel1', 6480, 8130], ['Frame4', 3600, 8130]]);
    await page.click('#cmdOK1');
    await check('GHSSave', [['cmdSuggest', 1500, 6885], ['cmdSave', 4200, 6885]]);
    // The windows keep their face whatever the scheme; the page around them follows it.
    const colours = await page.evaluate(() => [getComputedStyle(document.querySelector('#GHSSave')).backgroundColor,
      getComputedStyle(document.querySelector('#txtFilName2')).backgroundColor,
      getComputedStyle(document.body).backgroundColor]);
    assert.deepEqual(colours.slice(0, 2), ['rgb(192, 192, 192)', 'rgb(255, 255, 255)']);
    assert.equal(colours[2], scheme === 'dark' ? 'rgb(18, 18, 18)' : 'rgb(255, 255, 255)');
    await page.keyboard.press('Escape');
    await page.click('#cmdCancel1');
  }
  await page.close();
});

test('the page is one file of at most 600 KB', async () => {
  assert.ok((await stat(pagePath)).size <= 600 * 1024);
});
