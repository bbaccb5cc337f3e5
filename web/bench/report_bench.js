// The page against varnolo-report on the same machine, in interleaved
// rounds, the first of each case dropped:
// - the engine alone, the page's (WebAssembly under Node.js) against the
//   native one: engine_bench of both builds, the nanoseconds a level of the
//   report's work;
// - the real level set's report: the command line from its start to its
//   end; the page from Save pressed to the report handed to the browser,
//   and on to the next frame with the report's text laid out;
// - the same at 1,000,000 levels, and the time the page's worker takes to
//   read the files once they are given.
// Without the game's files a generated set of as many levels stands in.
import {spawnSync} from 'node:child_process';
import {existsSync, readFileSync} from 'node:fs';
import {rm} from 'node:fs/promises';
import path from 'node:path';
import {closeBrowser, giveFiles, launchBrowser, openPage, projectDir, setControls} from '../test/browser.js';
import {folderOf, gameData, haveGameData, levelFile, scoreFile, varnoloReport} from '../test/game_files.js';

const rounds = Number(process.env.VARNOLO_BENCH_ROUNDS ?? 30);
const engineRounds = 10;
const largeRounds = 10;
const nativeEngine = path.join(projectDir, 'build/web/bench/engine_bench');
const pageEngine = path.join(projectDir, 'build-web/web/bench/engine_bench.js');
for (const file of [varnoloReport, nativeEngine, pageEngine]) {
  if (!existsSync(file)) throw new Error(`${file} is not built`);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const min = (values) => Math.min(...values);
const line = (name, values, unit) =>
  console.log(`${name}: min ${min(values).toFixed(2)} ${unit}, median ${median(values).toFixed(2)} ${unit}`);
const ratio = (name, values, floors, goal) => {
  const ratios = values.map((value, i) => value / floors[i]);
  console.log(`${name}: min ${min(ratios).toFixed(2)}, median ${median(ratios).toFixed(2)}` +
    (goal ? ` (goal: at most ${goal})` : ''));
};

// The engine alone: "long 5.41" and "short 2.10", nanoseconds a level.
function engineNs(command, args) {
  const result = spawnSync(command, [...args, '3'], {encoding: 'utf8'});
  if (result.status !== 0) throw new Error(result.stderr);
  return Object.fromEntries(result.stdout.trim().split('\n').map((row) => row.split(' ')).map(([k, v]) => [k, +v]));
}

const engine = {native: [], page: []};
for (let round = 0; round <= engineRounds; ++round) {
  const native = engineNs(nativeEngine, []);
  const page = engineNs(process.execPath, [pageEngine]);
  if (round === 0) continue;
  engine.native.push(native);
  engine.page.push(page);
}
console.log(`the engine alone, 1,000,000 levels, ${engineRounds} rounds`);
for (const layout of ['long', 'short']) {
  const native = engine.native.map((times) => times[layout]);
  const page = engine.page.map((times) => times[layout]);
  line(`native engine, ${layout.padEnd(5)}     `, native, 'ns a level');
  line(`page's engine, ${layout.padEnd(5)}     `, page, 'ns a level');
  ratio(`page / native, ${layout.padEnd(5)}     `, page, native, 1.5);
}

const levelsOf = (count) => Array.from({length: count}, (_, i) => ({title: `Level ${i + 1}`, author: 'Someone',
  difficulty: [0, 1, 2, 4, 8, 16][i % 6]}));
const generated = (count) => ({
  'LaserTank.lvl': levelFile(levelsOf(count)),
  'LaserTank.ghs': scoreFile(levelsOf(count).map((_, i) => ({m: i % 65536, s: i % 100, initials: 'ABC'}))),
});

// The real set, else as many generated levels; and 1,000,000 levels, the
// real set repeated (2030 levels 493 times, and 10 more), or generated.
const realSet = haveGameData ? gameData : await folderOf(generated(2030));
const one = haveGameData
  ? {lvl: readFileSync(path.join(gameData, 'LaserTank.lvl')), ghs: readFileSync(path.join(gameData, 'LaserTank.ghs'))}
  : (({'LaserTank.lvl': lvl, 'LaserTank.ghs': ghs}) => ({lvl, ghs}))(generated(2030));
const times = Math.floor(1000000 / 2030);
const rest = 1000000 - times * 2030;
const largeSet = await folderOf({
  'LaserTank.lvl': Buffer.concat([...Array(times).fill(one.lvl), one.lvl.subarray(0, rest * 576)]),
  'LaserTank.ghs': Buffer.concat([...Array(times).fill(one.ghs), one.ghs.subarray(0, rest * 10)]),
});
const out = await folderOf({});

function nativeMs(folder) {
  const start = process.hrtime.bigint();
  const result = spawnSync(varnoloReport, ['-o', path.join(out, 'report.txt'), 'LaserTank.lvl'], {cwd: folder});
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  if (result.status !== 0) throw new Error(result.stderr.toString());
  return ms;
}

const browser = await launchBrowser();
await browser.browser.defaultBrowserContext().setDownloadBehavior({policy: 'deny'});

// The files given to a new tab, and the time from their pick to the
// worker's having read them.
async function pageWith(folder) {
  const {page} = await openPage(browser.browser);
  const start = Date.now();
  await giveFiles(page, folder, ['LaserTank.lvl', 'LaserTank.ghs']);
  await page.waitForSelector('#dropZone:not([aria-busy])', {timeout: 600000});
  return {page, readMs: Date.now() - start};
}

// Save pressed to the report handed to the browser, and on to the next
// frame with the report's text laid out.
async function pageMs(page) {
  await page.click('#cmdNext');
  await page.click('#cmdOK1');
  await setControls(page, {txtFilName2: 'report.txt'});
  return page.evaluate(async () => {
    const report = document.getElementById('report');
    const start = performance.now();
    const shown = new Promise((resolve) => {
      new MutationObserver((_, observer) => {
        if (!report.hidden) {
          observer.disconnect();
          resolve();
        }
      }).observe(report, {attributes: true});
    });
    document.getElementById('cmdSave').click();
    const failed = new Promise((resolve) => {
      new MutationObserver(resolve).observe(document.getElementById('txtFilName2Error'), {childList: true});
    });
    if (await Promise.race([shown.then(() => false), failed.then(() => true)])) {
      throw new Error(document.getElementById('txtFilName2Error').textContent);
    }
    const saved = performance.now() - start;
    await new Promise((resolve) => requestAnimationFrame(resolve));
    document.getElementById('reportText').getBoundingClientRect();
    return [saved, performance.now() - start];
  });
}

async function compare(name, folder, count) {
  const {page, readMs} = await pageWith(folder);
  const native = [];
  const web = [];
  const shown = [];
  for (let round = 0; round <= count; ++round) {
    const n = nativeMs(folder);
    const [w, s] = await pageMs(page);
    if (round === 0) continue;
    native.push(n);
    web.push(w);
    shown.push(s);
  }
  await page.close();
  console.log(`${name}, ${count} rounds`);
  line('varnolo-report          ', native, 'ms');
  line('page, report saved      ', web, 'ms');
  line('page, report on view    ', shown, 'ms');
  ratio('saved / varnolo-report  ', web, native, 3);
  ratio('on view / varnolo-report', shown, native);
  console.log(`page, files read once given: ${readMs} ms`);
}

await compare(haveGameData ? 'the game\'s level set' : 'a generated set of 2030 levels', realSet, rounds);
await compare('1,000,000 levels', largeSet, largeRounds);
await closeBrowser(browser);
await rm(largeSet, {recursive: true, force: true});
await rm(out, {recursive: true, force: true});
if (!haveGameData) await rm(realSet, {recursive: true, force: true});
