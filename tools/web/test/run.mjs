// Plays the web build in Debian's chromium, headless, and checks it against the desktop build:
//   node run.mjs WEB_DIR NATIVE_SUMMARY_JSON NATIVE_PREFS_JSON OUT_DIR
// 1. a level 1 bot run in the page ends with the native run's result, stars and kills;
// 2. after a reload the saved purse and progress are the native run's (IndexedDB keeps them);
// 3. the menu opens in a window-sized canvas: time to the first frame, frame rate, a screenshot,
//    Play with the mouse, two fingers at once.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [webDir, nativeJson, nativePrefsJson, outDir] = process.argv.slice(2);
const native = JSON.parse(nativeJson);
const nativePrefs = JSON.parse(nativePrefsJson);
const port = 8600 + Math.floor(Math.random() * 300);
const base = `http://127.0.0.1:${port}/index.html`;
const failures = [];
const check = (ok, what) => { console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`); if (!ok) failures.push(what); };

const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', webDir],
                     { stdio: 'ignore' });
const profile = mkdtempSync(path.join(tmpdir(), 'runstrike-web-'));
let browser;
try {
  await waitForServer();
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,  // one profile for every page, so IndexedDB survives a reload
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
           '--autoplay-policy=no-user-gesture-required'],
  });

  // 1. The bot plays level 1 headless in the page.
  const page = await browser.newPage();
  let aborted = false;
  page.on('pageerror', e => { aborted = true; console.log('page error:', e.message); });
  const log = [];
  page.on('console', m => log.push(m.text()));
  const args = '--headless --scene 1 --autoplay --seed 1';
  await page.goto(`${base}?args=${encodeURIComponent(args)}`);
  const web = await summary(page, 240000);
  console.log('web    ', JSON.stringify(pick(web)));
  console.log('native ', JSON.stringify(pick(native)));
  for (const k of ['result', 'stars', 'kills', 'crystals', 'lives', 'frames'])
    check(web[k] === native[k], `level 1 bot run: ${k} ${web[k]} (desktop ${native[k]})`);
  await waitForSync(page);

  // 2. Reload: the purse and the progress the bot run saved must still be there.
  await page.goto(`${base}?args=${encodeURIComponent('save dump /data/prefs.db')}`);
  const prefs = await printedJson(page, 60000);
  for (const k of ['Count cryst', 'Count El Cyst', 'CurrentLevel'])
    check(prefs[k] === nativePrefs[k], `after a reload: ${k} ${prefs[k]} (desktop ${nativePrefs[k]})`);

  // 3. The menu, as a player opens it on a phone-shaped screen.
  await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2 });
  const t0 = Date.now();
  await page.goto(base);
  await page.waitForFunction('window.rsFrames >= 1', { timeout: 30000 });
  const firstFrameMs = Date.now() - t0;
  await page.waitForFunction('window.rsFrames >= 30', { timeout: 30000 });
  const f0 = await page.evaluate('window.rsFrames');
  await new Promise(r => setTimeout(r, 5000));
  const fps = (await page.evaluate('window.rsFrames') - f0) / 5;
  const shot = path.join(outDir, 'web-menu.png');
  await page.screenshot({ path: shot });
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  console.log(`menu: first frame ${firstFrameMs} ms, ${fps.toFixed(1)} fps, buffer ${size[0]}x${size[1]}, screenshot ${shot}`);
  check(firstFrameMs < 10000, `menu drawn within 10 s (${firstFrameMs} ms)`);
  check(size[0] * 16 === size[1] * 9, `portrait 9:16 buffer (${size[0]}x${size[1]})`);
  check(statSync(shot).size > 20000, 'menu screenshot has content');

  // The player taps Play (the canvas is 405x720 CSS pixels; Play sits at 50% / 90% of it) and
  // drags to steer; the level must be running a few seconds later.
  const logBefore = log.length;
  await page.mouse.move(202, 648);
  await page.mouse.down();
  await new Promise(r => setTimeout(r, 150));  // a finger rests a few frames
  await page.mouse.up();
  await new Promise(r => setTimeout(r, 1500));
  await page.mouse.move(202, 500);
  await page.mouse.down();
  await page.mouse.move(120, 500, { steps: 10 });
  await page.mouse.up();
  // Two fingers at once, as on a phone: the program must take both without stopping.
  const cdp = await page.target().createCDPSession();
  const fingers = x => [{ x, y: 400, id: 1 }, { x: x + 100, y: 420, id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers(100) });
  for (let x = 110; x <= 160; x += 10) await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: fingers(x) });
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const framesBefore = await page.evaluate('window.rsFrames');
  await new Promise(r => setTimeout(r, 500));
  check(await page.evaluate('window.rsFrames') > framesBefore && !aborted, 'two-finger touch taken, the page keeps running');
  const levelShot = path.join(outDir, 'web-level.png');
  await page.screenshot({ path: levelShot });
  console.log(`level: screenshot ${levelShot}`);
  check(log.slice(logBefore).some(l => /Scene loaded: (Level|Tutorial)/.test(l)), 'Play starts a level');

  // Frame rate of the menu by drawing size: tells fill cost (software GL) from the program's own.
  const rates = {};
  for (const size of ['720x1280', '360x640']) {
    await page.goto(`${base}?args=${encodeURIComponent('--scene 0 --size ' + size)}`);
    await page.waitForFunction('window.rsFrames >= 30', { timeout: 60000 });
    const a = await page.evaluate('window.rsFrames');
    await new Promise(r => setTimeout(r, 4000));
    rates[size] = (await page.evaluate('window.rsFrames') - a) / 4;
  }
  console.log(`menu fps by size: ${JSON.stringify(rates)}`);

  writeFileSync(path.join(outDir, 'web-figures.json'), JSON.stringify({ firstFrameMs, fps, rates, web: pick(web) }, null, 2));
} catch (e) {
  check(false, `driver: ${e.message}`);
} finally {
  if (browser) await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failures.length ? 1 : 0);

// Everything the program printed, as one JSON document (save dump prints several lines).
async function printedJson(page, timeout) {
  const handle = await page.waitForFunction(() => {
    try { return JSON.parse((window.rsOutput || []).join('\n')); } catch { return null; }
  }, { timeout, polling: 250 });
  return handle.jsonValue();
}

function pick(s) {
  const out = {};
  for (const k of ['result', 'stars', 'kills', 'crystals', 'lives', 'frames']) out[k] = s[k];
  return out;
}

// The headless summary is the JSON line the program prints at the end of a run.
async function summary(page, timeout) {
  const handle = await page.waitForFunction(
    () => (window.rsOutput || []).map(l => { try { return JSON.parse(l); } catch { return null; } })
                                 .find(o => o && o.frames !== undefined) || null,
    { timeout, polling: 250 });
  return handle.jsonValue();
}

async function waitForSync(page) {
  await page.waitForFunction('window.rsLastSync !== undefined && window.rsSyncIdle()', { timeout: 10000 });
}

async function waitForServer() {
  for (let i = 0; i < 50; ++i) {
    try { await fetch(base); return; } catch { await new Promise(r => setTimeout(r, 100)); }
  }
  throw new Error('the static server did not start');
}
