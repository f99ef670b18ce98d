// The browser build in headless chromium, driven through the DevTools protocol: the page loads, the
// autopilot plays 10 s, its report arrives with at least 500 frames, a screenshot of the page is not
// blank, a second start of the browser on the same profile finds the saved progress in IndexedDB, and
// two tabs of the site never write over each other's save.
// Usage: node tests/web/page-test.mjs [build/web] [--screenshot FILE] [--phone FILE] [--tabs FILE]
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {launchChromium, waitFor} from './cdp.mjs';
import {serve} from './serve.mjs';

const args = process.argv.slice(2);
const option = name => { const i = args.indexOf(name); return i >= 0 ? args.splice(i, 2)[1] : undefined; };
const screenshotFile = option('--screenshot');
const phoneFile = option('--phone');
const tabsFile = option('--tabs');
const folder = args[0] || 'build/web';
const SAVE_DIR = '/home/web_user/.local/share/astrofray';
const SAVE = SAVE_DIR + '/settings.db';

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures++;
}

// Distinct colours and the share of non-black pixels of a PNG, decoded by the page itself.
async function pictureStats(page, png) {
  return page.evaluate(`new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => {
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      const colours = new Set();
      let lit = 0;
      for (let i = 0; i < d.length; i += 4 * 7) {
        colours.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        if (d[i] + d[i + 1] + d[i + 2] > 60) lit++;
      }
      resolve({width: c.width, height: c.height, colours: colours.size, lit: lit / (d.length / 28)});
    };
    img.onerror = () => reject(new Error('the screenshot does not decode'));
    img.src = 'data:image/png;base64,${png}';
  })`);
}

async function startPage(profile, url, viewport) {
  const browser = await launchChromium({profile, width: viewport.width, height: viewport.height});
  const page = await browser.newPage();
  if (viewport.mobile || viewport.scale)
    await page.send('Emulation.setDeviceMetricsOverride', {width: viewport.width, height: viewport.height,
      deviceScaleFactor: viewport.scale || 1, mobile: !!viewport.mobile, screenOrientation: {type: 'landscapePrimary', angle: 90}});
  if (viewport.touch) await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  const navigated = Date.now();
  await page.send('Page.navigate', {url});
  return {browser, page, navigated};
}

const state = page => page.evaluate('JSON.stringify(window.astrofray || null)').then(s => JSON.parse(s));

// SwiftShader draws on the CPU and shares it with whatever else the machine runs: a small page at half
// a pixel per point keeps it near the 60 frames a second a real GPU gives. The game steps a fixed 1/60 s
// per drawn frame (fixed-step), so a slow or busy machine takes longer over the 10 s of play instead of
// playing them in fewer frames; the real frame rate is printed, not judged.
async function firstStart(base, profile) {
  const {browser, page, navigated} = await startPage(profile, `${base}/?autoplay&fixed-step&seconds=10&report&seed=3`,
                                          {width: 640, height: 360, scale: 0.5});
  try {
    const first = await waitFor('the first frame', 60, async () => (await state(page))?.firstFrameMs);
    check(first > 0, `first frame drawn ${Math.round(first)} ms after navigation`);
    // Half way through the run, a picture of the page as the player sees it.
    await new Promise(r => setTimeout(r, 4000));
    const shot = await page.send('Page.captureScreenshot', {format: 'png'});
    if (screenshotFile) fs.writeFileSync(screenshotFile, Buffer.from(shot.data, 'base64'));
    const stats = await pictureStats(page, shot.data);
    check(stats.colours > 50 && stats.lit > 0.02, `screenshot not blank (${stats.width}x${stats.height}, ` +
      `${stats.colours} colours, ${(stats.lit * 100).toFixed(1)} % lit)`);
    const end = await waitFor('the end of the run', 120, async () => { const s = await state(page); return s?.exitCode !== null && s; });
    check(end.exitCode === 0, `the run ended with exit code ${end.exitCode}`);
    const text = end.output.join('\n');
    let report = null;
    try { report = JSON.parse(text.slice(text.indexOf('{'), text.lastIndexOf('}') + 1)); } catch { /* checked below */ }
    check(report !== null, 'the report arrived');
    check(report && report.frames >= 500 && report.gameSeconds >= 10,
      `the report counts ${report?.frames} frames over ${report?.gameSeconds} game seconds (at least 500)`);
    const playedSeconds = (Date.now() - navigated - first) / 1000;
    if (report) console.log(`  (drawn at ${(report.frames / playedSeconds).toFixed(1)} frames a second on this machine)`);
    // The save is written back to IndexedDB when the run ends; the browser closes after that.
    await waitFor('the save written back', 20, async () => { const s = await state(page); return s.saves > 0 && !s.saving; });
    if (failures) console.log(page.console.slice(-30).join('\n'));
  } finally {
    await browser.close();
  }
}

// The second start is played by touch: the tap that starts, then PLAY on the main menu, which must
// open the level map.
async function secondStart(base, profile) {
  const viewport = {width: 640, height: 360, mobile: true, touch: true};
  const {browser, page} = await startPage(profile, `${base}/?seconds=6&report`, viewport);
  try {
    await waitFor('the game started again', 60, async () => (await state(page))?.firstFrameMs);
    const found = await page.evaluate(`(() => {
      const bytes = Module.FS.readFile('${SAVE}');
      const text = new TextDecoder('latin1').decode(bytes);
      return {atStart: window.astrofray.saveAtStart, sqlite: text.startsWith('SQLite format 3'), skin: text.includes('SKIN_DEFAULT'),
              profile: text.includes('gameservices_profile')};
    })()`);
    check(found.atStart > 0, `the second start read ${found.atStart} bytes of save from IndexedDB before the game began`);
    check(found.sqlite && found.skin && found.profile, 'the save is the first start\'s store (its settings and game-services profile)');
    const tap = async (x, y) => {
      await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
      await new Promise(r => setTimeout(r, 80));
      await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await new Promise(r => setTimeout(r, 800));
    };
    await tap(viewport.width / 2, viewport.height / 2);  // the cover
    await tap(viewport.width * 0.5, viewport.height * 0.313);  // PLAY
    const end = await waitFor('the end of the second run', 60, async () => { const s = await state(page); return s?.exitCode !== null && s; });
    const text = end.output.join('\n');
    const screens = JSON.parse(text.slice(text.indexOf('{'), text.lastIndexOf('}') + 1)).screens.map(s => s.screen);
    check(screens.includes('LevelSelect') && !screens.includes('Shop'),
      `a touch on PLAY opened the level map, and the tap that started pressed nothing (${screens.join(', ')})`);
  } finally {
    await browser.close();
  }
}

// A phone held sideways, touch only: the gameplay with its two touch sticks, one of them held.
async function phoneShot(base, profile, file) {
  const viewport = {width: 844, height: 390, scale: 2, mobile: true, touch: true};
  const {browser, page} = await startPage(profile, `${base}/?scene=gameplay&stage=3&seed=2`, viewport);
  try {
    await waitFor('the first frame', 60, async () => (await state(page))?.firstFrameMs);
    const touch = (type, points) => page.send('Input.dispatchTouchEvent', {type, touchPoints: points});
    await touch('touchStart', [{x: 420, y: 200}]);  // the tap that starts (and wakes the sound)
    await touch('touchEnd', []);
    await new Promise(r => setTimeout(r, 3000));
    await touch('touchStart', [{x: 130, y: 290}, {x: 714, y: 290}]);
    for (let i = 1; i <= 10; i++) {
      await touch('touchMove', [{x: 130 + 4 * i, y: 290 - 3 * i}, {x: 714 - 4 * i, y: 290 - 2 * i}]);
      await new Promise(r => setTimeout(r, 50));
    }
    await new Promise(r => setTimeout(r, 800));
    const shot = await page.send('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
    await touch('touchEnd', []);
    console.log(`phone screenshot: ${file}`);
  } finally {
    await browser.close();
  }
}

// A store file's banked coins, read by SQLite itself from the file's bytes (base64), or null without one.
function coinsIn(base64) {
  if (!base64) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'astrofray-save-'));
  try {
    fs.writeFileSync(path.join(dir, 'settings.db'), Buffer.from(base64, 'base64'));
    const out = execFileSync('sqlite3', [path.join(dir, 'settings.db'), "SELECT value FROM prefs WHERE key = 'coins'"]);
    return Number(out.toString().trim() || 0);
  } finally {
    fs.rmSync(dir, {recursive: true, force: true});
  }
}
const toBase64 = `bytes => { let s = ''; for (let i = 0; i < bytes.length; i += 8192) s += String.fromCharCode(...bytes.subarray(i, i + 8192)); return btoa(s); }`;
// The coins of the save as IndexedDB holds it for the site (what every tab reads at its start).
const coinsInIndexedDB = async page => coinsIn(await page.evaluate(`new Promise((resolve, reject) => {
  const open = indexedDB.open('${SAVE_DIR}');
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(null); return; }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('${SAVE}');
    get.onerror = () => reject(get.error);
    get.onsuccess = () => { db.close(); resolve(get.result ? (${toBase64})(get.result.contents) : null); };
  };
})`));
// The coins of the save this page's game plays with (in its memory).
const coinsInPage = async page => coinsIn(await page.evaluate(`(${toBase64})(Module.FS.readFile('${SAVE}'))`));

// Two tabs of one browser on the site, each on the menu with the development coin button (+10,000
// coins, banked at once). The first tab holds the save; the second reads it, tells the player, and
// writes nothing back, although it banks after the first; when the first tab closes, the second offers
// the reload that makes it the one that saves, and reads the first tab's last save then.
async function twoTabs(base, profile, file) {
  const browser = await launchChromium({profile, width: 640, height: 360});
  const open = async () => {
    const page = await browser.newPage({newWindow: true});  // both tabs in sight, as on two screens
    // Half a pixel per point, as in the first start: two games draw at once on the CPU.
    await page.send('Emulation.setDeviceMetricsOverride', {width: 640, height: 360, deviceScaleFactor: 0.5, mobile: false});
    await page.send('Page.navigate', {url: `${base}/?dev-tools`});
    await waitFor('a tab started', 60, async () => (await state(page))?.firstFrameMs);
    return page;
  };
  const click = async (page, x, y) => {
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased']) {
      await page.send('Input.dispatchMouseEvent', {type, x, y, button: 'left', clickCount: 1});
      await new Promise(r => setTimeout(r, 200));  // a frame or more apart, even on a slow machine
    }
  };
  // The canvas is the 1920x1080 layout at a third of its size; the coin button sits at its bottom right.
  const bank = async page => { await click(page, 1680 / 3, 995 / 3); await new Promise(r => setTimeout(r, 300)); };
  const shown = (page, id) => page.evaluate(`!document.getElementById('${id}').classList.contains('hidden')`);
  try {
    const first = await open();
    await click(first, 320, 10);  // the cover, over the title: a click that presses nothing
    await bank(first);
    await waitFor('the first tab\'s coins in IndexedDB', 20, async () => await coinsInIndexedDB(first) === 10000);
    const second = await open();
    check(await first.evaluate('document.visibilityState') === 'visible', 'the first tab is still in sight');
    const told = await second.evaluate(`document.getElementById('elsewhere').textContent`);
    check((await state(first)).holdsSave === true && (await state(second)).holdsSave === false && await shown(second, 'elsewhere'),
      `the first tab holds the save, the second says so on its cover ("${told}")`);
    check(await coinsInPage(second) === 10000, 'the second tab plays with the progress the first one saved');
    await bank(first);
    await bank(first);
    await waitFor('the first tab\'s later coins in IndexedDB', 20, async () => await coinsInIndexedDB(first) === 30000);
    await click(second, 320, 10);
    await bank(second);
    await waitFor('the second tab\'s coins banked', 20, async () => await coinsInPage(second) === 20000);
    await new Promise(r => setTimeout(r, 1500));  // well past the write-back's 250 ms
    if (file) {
      const shot = await second.send('Page.captureScreenshot', {format: 'png'});
      fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
      console.log(`second tab screenshot: ${file}`);
    }
    const inSecond = await coinsInPage(second), saved = await coinsInIndexedDB(first);
    check(inSecond === 20000 && saved === 30000 && (await state(second)).saves === 0,
      `the second tab banked (${inSecond} coins) without writing over the first tab's save (${saved} coins)`);
    check(second.console.some(line => line.includes('already open in another tab')), 'the game told the player too');
    await browser.send('Target.closeTarget', {targetId: first.targetId});
    await waitFor('the second tab offering to take over', 20, async () => (await state(second)).tookOver && await shown(second, 'reload'));
    const button = await second.evaluate(`(() => { const r = document.getElementById('reload-button').getBoundingClientRect();
      return {x: r.x + r.width / 2, y: r.y + r.height / 2}; })()`);
    await click(second, button.x, button.y);  // the banner's button
    await waitFor('the second tab reloaded holding the save', 60, async () => {
      const s = await state(second).catch(() => null);  // null while the old document goes
      return s?.firstFrameMs && s.holdsSave;
    });
    check(await coinsInPage(second) === 30000 && !(await shown(second, 'elsewhere')),
      'after the first tab closed, the reloaded second tab holds the save and plays with the first tab\'s coins');
  } finally {
    await browser.close();
  }
}

const server = await serve(folder);
const base = `http://127.0.0.1:${server.address().port}`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'astrofray-chromium-'));
const tabsProfile = fs.mkdtempSync(path.join(os.tmpdir(), 'astrofray-tabs-'));
try {
  await firstStart(base, profile);
  await secondStart(base, profile);
  await twoTabs(base, tabsProfile, tabsFile);
  if (phoneFile) await phoneShot(base, fs.mkdtempSync(path.join(os.tmpdir(), 'astrofray-phone-')), phoneFile);
} catch (e) {
  check(false, e.message);
} finally {
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
  fs.rmSync(tabsProfile, {recursive: true, force: true});
}
process.exit(failures ? 1 : 0);
