// Headless Chromium with the page loaded, for the page's tests and its
// benchmark.
import {mkdtemp, readdir, rename, rm, stat} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const projectDir = path.resolve(here, '../..');
export const pagePath = process.env.VARNOLO_PAGE ?? path.join(projectDir, 'build-web/web/varnolo.html');
export const chromiumPath = process.env.CHROMIUM ?? '/usr/bin/chromium';

// The browser's own network calls are off: this machine, like a user's
// offline one, reaches nothing.
export async function launchBrowser() {
  const profile = await mkdtemp(path.join(tmpdir(), 'varnolo-chromium-'));
  const args = [
    '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-default-apps', '--disable-extensions', `--user-data-dir=${profile}`,
    '--lang=en-US',
  ];
  // Chromium's sandbox does not start for root. File names beyond ASCII
  // reach the page only in a UTF-8 locale.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: chromiumPath, headless: true, args,
    env: {...process.env, TZ: process.env.TZ ?? 'UTC', LC_ALL: 'C.UTF-8'}});
  return {browser, profile};
}

export async function closeBrowser({browser, profile}) {
  await browser.close();
  await rm(profile, {recursive: true, force: true, maxRetries: 5});
}

export const pageUrl = () => pathToFileURL(pagePath).href;

// A new tab with the page started; `requests` collects every address the
// tab asks for, from its first one on. The page sees a browser without a
// save dialog of its own (as all but Chromium's desktop ones are), so that
// it saves the report as a download, unless `saveDialog`, run in the tab
// before the page, stands in for the dialog (headless Chromium shows none).
// `saveDialog` is the function and its arguments.
export async function openPage(browser, {saveDialog = [() => delete window.showSaveFilePicker]} = {}) {
  const page = await browser.newPage();
  const requests = [];
  page.on('request', (request) => requests.push(request.url()));
  await page.evaluateOnNewDocument(...saveDialog);
  await page.goto(pageUrl(), {waitUntil: 'load'});
  await page.waitForSelector('body[data-ready="true"]', {timeout: 30000});
  return {page, requests};
}

// How long a test waits for what it checks before it fails.
export const deadline = 30000;

// Gives the page the files `names` of `folder`, as picking them does, and
// waits until the page lists them, or says why it cannot.
export async function giveFiles(page, folder, names) {
  const input = await page.$('#filPick');
  await input.uploadFile(...names.map((name) => path.join(folder, name)));
  await page.waitForFunction((wanted) => {
    const listed = [...document.querySelector('#txtFilName').options].map((option) => option.value).sort();
    return JSON.stringify(listed) === JSON.stringify(wanted) ||
      document.querySelector('#filPickError').textContent !== '';
  }, {timeout: deadline}, [...names].sort());
}

// Ticks, unticks, selects or types each control of `values` ({id: true,
// false or text}) as a user does, with the mouse and the keyboard.
export async function setControls(page, values) {
  for (const [id, value] of Object.entries(values)) {
    const selector = `#${id}`;
    if (typeof value === 'boolean') {
      const checked = await page.$eval(selector, (control) => control.checked);
      if (checked !== value) await page.click(selector);
    } else {
      await page.click(selector, {clickCount: 3});
      await page.keyboard.press('Backspace');
      await page.type(selector, value);
    }
  }
}

// Lets the browser save downloads into `folder` under the names the page
// gives them, and returns a function that waits for the next finished one:
// {name: the name the page gave it, file: where it is}. The browser writes a
// download under a name of its own (".crdownload") and gives it its name once
// it is complete; each finished file is moved aside at once, so that a later
// download of the same name keeps that name.
export async function catchDownloads(browser, folder) {
  await browser.defaultBrowserContext().setDownloadBehavior({policy: 'allow', downloadPath: folder});
  const kept = await mkdtemp(`${folder}-taken-`);
  let taken = 0;
  const finishedFile = async () => {
    const names = (await readdir(folder)).filter((name) => !name.endsWith('.crdownload'));
    if (names.length === 0) return undefined;
    const times = await Promise.all(names.map(async (name) => (await stat(path.join(folder, name))).mtimeMs));
    return names[times.indexOf(Math.min(...times))];
  };
  return async () => {
    const until = Date.now() + deadline;
    for (;;) {
      const name = await finishedFile();
      if (name !== undefined) {
        const file = path.join(kept, String(taken++));
        await rename(path.join(folder, name), file);
        return {name, file};
      }
      if (Date.now() > until) throw new Error('no download finished');
      await new Promise((resolve) => setTimeout(resolve, 20)); // between two looks
    }
  };
}
