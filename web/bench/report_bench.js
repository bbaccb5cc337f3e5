// The real level set's report in the page against varnolo-report's time on
// the same machine, in interleaved rounds of one run: the command line
// from its start to its end, the page from Save pressed to the report
// handed to the browser (the engine's run, the report read back, the
// download started, the report's text put into the page), and on to the
// next frame with the report's text laid out on the screen. The first
// round is dropped.
// Without the game's files a generated set of as many levels stands in.
import {spawnSync} from 'node:child_process';
import {existsSync} from 'node:fs';
import path from 'node:path';
import {closeBrowser, giveFiles, launchBrowser, openPage, setControls} from '../test/browser.js';
import {folderOf, gameData, haveGameData, levelFile, scoreFile, varnoloReport} from '../test/game_files.js';

const rounds = Number(process.env.VARNOLO_BENCH_ROUNDS ?? 30);
const goal = 3;

const generated = () => folderOf({
  'LaserTank.lvl': levelFile(Array.from({length: 2030}, (_, i) => ({title: `Level ${i + 1}`, author: 'Someone',
    difficulty: [0, 1, 2, 4, 8, 16][i % 6]}))),
  'LaserTank.ghs': scoreFile(Array.from({length: 2030}, (_, i) => ({m: i, s: i % 100, initials: 'ABC'}))),
});
const folder = haveGameData ? gameData : await generated();
const out = await folderOf({});
if (!existsSync(varnoloReport)) throw new Error(`${varnoloReport} is not built`);

function nativeMs() {
  const start = process.hrtime.bigint();
  const result = spawnSync(varnoloReport, ['-o', path.join(out, 'report.txt'), 'LaserTank.lvl'], {cwd: folder});
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (result.status !== 0) throw new Error(result.stderr.toString());
  return ms;
}

const browser = await launchBrowser();
await browser.browser.defaultBrowserContext().setDownloadBehavior({policy: 'deny'});
const {page} = await openPage(browser.browser);
await giveFiles(page, folder, ['LaserTank.lvl', 'LaserTank.ghs']);

async function pageMs() {
  await page.click('#cmdNext');
  await page.click('#cmdOK1');
  await setControls(page, {txtFilName2: 'report.txt'});
  return page.evaluate(async () => {
    const start = performance.now();
    document.getElementById('cmdSave').click();
    const saved = performance.now() - start;
    if (document.getElementById('report').hidden) throw new Error(document.getElementById('txtFilName2Error').textContent);
    await new Promise((resolve) => requestAnimationFrame(resolve));
    document.getElementById('reportText').getBoundingClientRect();
    return [saved, performance.now() - start];
  });
}

const native = [];
const web = [];
const shown = [];
for (let round = 0; round <= rounds; ++round) {
  const n = nativeMs();
  const [w, s] = await pageMs();
  if (round === 0) continue;
  native.push(n);
  web.push(w);
  shown.push(s);
}
await closeBrowser(browser);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const min = (values) => Math.min(...values);
const ms = (value) => `${value.toFixed(2)} ms`;
const line = (name, values) => console.log(`${name}: min ${ms(min(values))}, median ${ms(median(values))}`);
const ratio = (name, values, goalText) => {
  const ratios = values.map((value, i) => value / native[i]);
  console.log(`${name}: min ${min(ratios).toFixed(2)}, median ${median(ratios).toFixed(2)}${goalText}`);
};
console.log(`${haveGameData ? 'the game\'s level set' : 'a generated set of 2030 levels'}, ${rounds} rounds`);
line('varnolo-report       ', native);
line('page, report saved   ', web);
line('page, report on view ', shown);
ratio('saved / varnolo-report  ', web, ` (goal: at most ${goal})`);
ratio('on view / varnolo-report', shown, '');
