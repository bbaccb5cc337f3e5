// Bad input: each gets its message in text beside the control, announced,
// the control marked and focused, and the page goes on working. Where the
// programs say something, the page says the same.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {catchDownloads, closeBrowser, giveFiles, launchBrowser, openPage, setControls} from './browser.js';
import {folderOf, levelFile, runReport, scoreFile} from './game_files.js';

let browser;
let nextDownload;
let files;
before(async () => {
  browser = await launchBrowser();
  nextDownload = await catchDownloads(browser.browser, await folderOf({}));
  files = await folderOf({'LEVELS.LVL': levelFile([{title: 'One'}]), 'ALONE.LVL': levelFile([{title: 'Two'}]),
    'LEVELS.GHS': scoreFile([{m: 1}])});
});
after(() => closeBrowser(browser));

// What a screen reader says of the control `id`: its description and
// whether it is marked invalid; and whether the page has the focus there.
async function told(page, id) {
  const node = await page.accessibility.snapshot({root: await page.$(`#${id}`), interestingOnly: false});
  const focused = await page.evaluate(() => document.activeElement.id);
  return {description: node.description ?? '', invalid: node.invalid === 'true', focused: focused === id};
}

// The message `place` shows, and whether it is a live region.
const message = (page, place) => page.$eval(`#${place}`, (p) => [p.textContent, p.getAttribute('aria-live')]);

// A Filter text that the game's code page cannot hold, in a box that counts.
const unwritable = [
  {name: 'Author', filter: {chkAuthor: true, txtAuthor: 'Łukasz'}, control: 'txtAuthor', place: 'txtAuthorError',
    text: 'The character \'Ł\' in Author cannot be written in the game files\' code page.'},
  {name: 'Initial', filter: {chkInit: true, txtInit: 'A😀'}, control: 'txtInit', place: 'txtInitError',
    text: 'The character \'😀\' in Initial cannot be written in the game files\' code page.'},
  {name: 'a number', filter: {chkSL: true, txtSL: '１２'}, control: 'txtSL', place: 'numberError',
    text: 'The character \'１\' in S <= cannot be written in the game files\' code page.'},
];

for (const row of unwritable) {
  test(`a character beyond the code page in ${row.name} is refused beside its box`, async () => {
    const {page} = await openPage(browser.browser);
    await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
    await page.click('#cmdNext');
    await setControls(page, row.filter);
    await page.click('#cmdOK1');
    assert.deepEqual(await message(page, row.place), [row.text, 'assertive']);
    const {description, invalid, focused} = await told(page, row.control);
    assert.ok(description.startsWith(row.text), description);
    assert.ok(invalid && focused);
    assert.equal(await page.$eval('#GHSFilter', (section) => section.hidden), false);

    // The same text in a box that does not count is ignored.
    await setControls(page, Object.fromEntries(Object.entries(row.filter).map(([id, value]) =>
      [id, typeof value === 'boolean' ? false : value])));
    await page.click('#cmdOK1');
    assert.equal(await page.$eval('#GHSSave', (section) => section.hidden), false);
    await page.close();
  });
}

// Report names that cannot be had: the engine's own reasons, which
// varnolo-report gives as well; and a folder, which a download cannot have.
const refusedNames = [
  {name: 'no name', level: 'LEVELS.LVL', report: ''},
  {name: 'the level file\'s name', level: 'LEVELS.LVL', report: 'LEVELS.LVL'},
  {name: 'the name of a score file that is missing', level: 'ALONE.LVL', report: 'ALONE.GHS'},
  {name: 'the score file\'s name', level: 'LEVELS.LVL', report: 'LEVELS.GHS'},
  {name: 'a folder', level: 'LEVELS.LVL', report: 'reports/x.txt',
    text: 'A page cannot name the report\'s folder: give the name without a folder.'},
];

for (const row of refusedNames) {
  test(`a report named by ${row.name} is refused with the programs' reason`, async () => {
    const {page} = await openPage(browser.browser);
    await giveFiles(page, files, ['LEVELS.LVL', 'ALONE.LVL', 'LEVELS.GHS']);
    await page.select('#txtFilName', row.level);
    await page.click('#cmdNext');
    await page.click('#cmdOK1');
    if (row.report !== '') await setControls(page, {txtFilName2: row.report});
    await page.click('#cmdSave');

    const expected = row.text ?? runReport(files, ['-o', row.report, row.level]).stderr
      .replace(/^varnolo-report: /, '').trimEnd();
    assert.deepEqual(await message(page, 'txtFilName2Error'), [expected, 'assertive']);
    const {description, invalid, focused} = await told(page, 'txtFilName2');
    assert.ok(description.startsWith(expected), description);
    assert.ok(invalid && focused);

    // A good name then saves the report.
    await page.click('#cmdSuggest');
    await page.click('#cmdSave');
    assert.equal((await nextDownload()).name, row.level.replace('.LVL', '_GHS.TXT'));
    assert.deepEqual(await message(page, 'txtFilName2Error'), ['', 'assertive']);
    await page.close();
  });
}

// A score file picked as the level file would be read as both: refused with
// varnolo-report's reason, which tells it by the file, not by its name.
test('a score file picked as the level file is refused with the programs\' reason', async () => {
  const {page} = await openPage(browser.browser);
  await giveFiles(page, files, ['LEVELS.LVL', 'LEVELS.GHS']);
  await page.select('#txtFilName', 'LEVELS.GHS');
  await page.click('#cmdNext');
  await page.click('#cmdOK1');
  await page.click('#cmdSuggest');
  await page.click('#cmdSave');
  const expected = runReport(files, ['-o', 'x.txt', 'LEVELS.GHS']).stderr.replace(/^varnolo-report: /, '').trimEnd();
  assert.equal(expected, 'Cannot open the level file "LEVELS.GHS": it is its own score file.');
  assert.deepEqual(await message(page, 'txtFilName2Error'), [expected, 'assertive']);
  assert.equal(await page.$eval('#report', (section) => section.hidden), true);
  await page.close();
});

test('Next with no level file given asks for one', async () => {
  const {page} = await openPage(browser.browser);
  await page.click('#cmdNext');
  assert.deepEqual(await message(page, 'cmdNextError'), ['Pick or drop the level file first.', 'assertive']);
  assert.equal(await page.evaluate(() => document.activeElement.id), 'filPick');
  assert.equal(await page.$eval('#GHSFilter', (section) => section.hidden), true);
  await page.close();
});

test('a level file given without its score file is said to have none', async () => {
  const {page} = await openPage(browser.browser);
  await giveFiles(page, files, ['ALONE.LVL']);
  assert.equal(await page.$eval('#scoreNote', (p) => p.textContent),
    'No score file ALONE.GHS was given: the report lists the levels without high scores.');
  assert.equal((await page.accessibility.snapshot({root: await page.$('#txtFilName')})).description,
    'No score file ALONE.GHS was given: the report lists the levels without high scores.');
  await page.close();
});
