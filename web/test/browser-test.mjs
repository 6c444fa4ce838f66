// The web build in a real browser: Debian's chromium, headless, driven through puppeteer-core.
// Loads the page, waits for the game's first frame, shoots with touch (one finger, then one finger
// aiming while a second taps), reads the game's own counters through window.nockTest, measures,
// reloads to find the same player with the record the server kept, and opens the page offline.
//   node browser-test.mjs URL OUT-DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

// puppeteer-core lives beside the build (scripts/test-web.sh installs it there).
const require = createRequire(path.join(process.env.NOCK_NODE_DIR || process.cwd(), 'package.json'));
const puppeteer = require('puppeteer-core');

const url = process.argv[2];
const outDir = process.argv[3];
fs.mkdirSync(outDir, { recursive: true });
const log = fs.createWriteStream(path.join(outDir, 'browser.log'));
const figures = {};
const failures = [];
// Buttons of the 1280x720 frame the test presses: the menu's campaign start, and the close
// button of a card in the middle (the tutorial's, on level 1).
const MENU_START = [633, 473];
const CARD_CLOSE = [640, 530];
const FREEZE_SUPPORT = [946, 610];
const GAME_OVER_REPLAY = [640, 445];
const SUPPORT_COOLDOWN_MS = 6000;  // a battle's supports wait 5 s of play before the first use
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
  return ok;
}

function chromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (apt-get install chromium)');
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'nock-chromium-'));
const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
  '--disable-sync', `--user-data-dir=${profile}`, '--window-size=1280,720',
  // WebGL without a GPU: chromium's software GL, as a phone without drivers would still get.
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  // A phone's rule for sound: nothing plays before the player touches the page.
  '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const browser = await puppeteer.launch({
  executablePath: chromium(), headless: true, args,
  defaultViewport: { width: 1280, height: 720, hasTouch: true, isLandscape: true },
});
let exitCode = 1;
try {
  exitCode = await run(browser);
} catch (e) {
  console.log('FAIL ' + (e && e.stack || e));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
  log.end();
}
process.exit(exitCode);

async function run(browser) {
  const page = await browser.newPage();
  const logins = [];
  page.on('console', (m) => log.write(`[console.${m.type()}] ${m.text()}\n`));
  page.on('pageerror', (e) => { log.write(`[pageerror] ${e.message}\n`); failures.push('page error: ' + e.message); });
  page.on('response', async (r) => {
    if (!r.url().endsWith('/game/api/user/login')) return;
    try {
      logins.push({ request: JSON.parse(r.request().postData() || '{}'), answer: JSON.parse(await r.text()) });
    } catch (e) { log.write(`[login] unreadable: ${e}\n`); }
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');

  // ---------------------------------------------------------------- first visit
  const t0 = Date.now();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.nockTest && (window.nockTest.firstFrameMs !== null || window.nockTest.error),
    { timeout: 90000, polling: 50 });
  const loadError = await page.evaluate(() => window.nockTest.error);
  if (!check(!loadError, 'the page loads the game' + (loadError ? ': ' + loadError : ''))) return 1;
  figures.firstFrameMs = Math.round(await page.evaluate(() => window.nockTest.firstFrameMs));
  figures.downloadsDoneMs = Math.round(await page.evaluate(() => window.nockTest.loadedMs));
  figures.firstFrameWallMs = Date.now() - t0;
  figures.transferBytes = await page.evaluate(() => {
    const nav = performance.getEntriesByType('navigation')[0];
    return performance.getEntriesByType('resource').reduce((n, e) => n + (e.transferSize || 0), nav ? nav.transferSize : 0);
  });
  await page.screenshot({ path: path.join(outDir, '01-first-frame.png') });

  await page.waitForFunction(() => window.nockTest.sample().loggedIn, { timeout: 20000, polling: 100 })
    .catch(() => {});
  const first = await page.evaluate(() => window.nockTest.sample());
  check(first.loggedIn, 'the game logs in through the page\'s own origin');
  check(logins.length >= 1 && logins[0].answer.resultCode === 200, 'the login answer is a success');
  const uid = logins.length ? logins[0].request.uid : null;
  check(typeof uid === 'string' && uid.length > 0, 'the login names a device account');

  // The first tap, on the menu's start button, enters fullscreen, starts the sound and the
  // campaign. Headless chromium lets sound play without a gesture whatever the flag says; a phone
  // does not: hold the sound as a phone would, so the first tap has to start it.
  await page.screenshot({ path: path.join(outDir, '02-menu.png') });
  const audioBefore = await page.evaluate(async () => {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx) await ctx.suspend();
    return ctx && ctx.state;
  });
  await tap(cdp, ...MENU_START);
  await sleep(800);
  const audioAfter = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  check(audioBefore !== 'running' && audioAfter === 'running', `the sound starts on the first tap (${audioBefore} -> ${audioAfter})`);
  check(await page.evaluate(() => !!document.fullscreenElement), 'the first tap enters fullscreen');
  // The battle's lead-in, then level 1's tutorial card.
  await sleep(2500);
  await tap(cdp, ...CARD_CLOSE);
  let playingSince = Date.now();
  await sleep(600);
  await page.screenshot({ path: path.join(outDir, '03-battle-start.png') });

  // ---------------------------------------------------------------- one finger shoots
  let shot = false;
  for (let attempt = 0; attempt < 5 && !shot; ++attempt) {
    const before = await page.evaluate(() => window.nockTest.sample());
    await drag(cdp, { x: 560, y: 430 }, { x: 760, y: 300 });
    shot = await arrowFlies(page, before, attempt === 0 ? '04-arrow-in-flight.png' : `04-arrow-retry-${attempt}.png`);
    if (!shot) {
      await page.screenshot({ path: path.join(outDir, `04-no-shot-${attempt}.png`) });
      // Still in the menu, or a card in the way: press on, then try again.
      playingSince = await startLevel(cdp, MENU_START, 800);
    }
  }
  check(shot, 'a finger dragged on the field shoots an arrow that flies');

  // ---------------------------------------------------------------- two fingers
  // The first finger aims while a second taps the freeze support; the first then shoots. An enemy's
  // head hit kills at any health, so the battle may be lost meanwhile: the level is then played
  // again and the two fingers tried once more.
  {
    let supportOk = false;
    let shotOk = false;
    for (let attempt = 0; attempt < 3; ++attempt) {
      const lostBefore = (await page.evaluate(() => window.nockTest.sample())).gameOvers;
      await sleep(Math.max(0, SUPPORT_COOLDOWN_MS - (Date.now() - playingSince)));
      const before = await page.evaluate(() => window.nockTest.sample());
      await touch(cdp, 'touchStart', [{ x: 560, y: 430, id: 1 }]);
      for (let i = 1; i <= 5; ++i) await touch(cdp, 'touchMove', [{ x: 560 + 30 * i, y: 430 - 20 * i, id: 1 }]);
      const second = { x: FREEZE_SUPPORT[0], y: FREEZE_SUPPORT[1], id: 2 };
      await touch(cdp, 'touchStart', [{ x: 710, y: 330, id: 1 }, second]);
      await sleep(60);
      await touch(cdp, 'touchEnd', [second]);  // CDP names the points that lift
      for (let i = 1; i <= 3; ++i) await touch(cdp, 'touchMove', [{ x: 710 + 15 * i, y: 330 - 10 * i, id: 1 }]);
      await sleep(120);
      await touch(cdp, 'touchEnd', [{ x: 755, y: 300, id: 1 }]);
      const ok = await arrowFlies(page, before, '05-two-finger-shot.png');
      const after = await page.evaluate(() => window.nockTest.sample());
      supportOk = after.supportsUsed === before.supportsUsed + 1;
      shotOk = ok && after.shots === before.shots + 1;
      if ((supportOk && shotOk) || after.gameOvers === lostBefore) break;
      await page.screenshot({ path: path.join(outDir, `05-lost-${attempt}.png`) });
      await sleep(1000);
      playingSince = await startLevel(cdp, GAME_OVER_REPLAY, 600);
    }
    check(supportOk, 'a second finger taps a support while the first aims');
    check(shotOk, 'and the first finger\'s shot still goes off, once');
  }

  // ---------------------------------------------------------------- figures
  {
    const a = await page.evaluate(() => ({ t: performance.now(), f: window.nockTest.frames() }));
    // Keep shooting meanwhile, so the battle is busy.
    for (let i = 0; i < 4; ++i) {
      await drag(cdp, { x: 560, y: 430 }, { x: 780 - 20 * i, y: 320 + 10 * i });
      await sleep(900);
    }
    const b = await page.evaluate(() => ({ t: performance.now(), f: window.nockTest.frames() }));
    const seconds = (b.t - a.t) / 1000;
    figures.framesPerSecond = +((b.f.frames - a.f.frames) / seconds).toFixed(1);
    figures.ticksPerSecond = +((b.f.ticks - a.f.ticks) / seconds).toFixed(1);
    check(Math.abs(figures.ticksPerSecond - 60) < 6, `the game runs 60 ticks per real second (${figures.ticksPerSecond})`);
    const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    figures.jsHeapUsedMB = +(metrics.JSHeapUsedSize / 1048576).toFixed(1);
    figures.wasmMemoryMB = +(await page.evaluate(() => Module.HEAPU8.length / 1048576)).toFixed(1);
    figures.rendererRssMB = rendererRss(browser);
    await page.screenshot({ path: path.join(outDir, '06-battle.png') });
  }

  // ---------------------------------------------------------------- reload: the same player
  await page.waitForFunction(() => window.nockTest.storageSyncs() > 0, { timeout: 10000 }).catch(() => {});
  check(await page.evaluate(() => window.nockTest.storageSyncs() > 0), 'the account was written to the browser\'s storage');
  const loginsBefore = logins.length;
  await page.reload({ waitUntil: 'domcontentloaded' });
  await page.waitForFunction(() => window.nockTest && window.nockTest.firstFrameMs !== null, { timeout: 60000, polling: 50 });
  await page.waitForFunction(() => window.nockTest.sample().loggedIn, { timeout: 20000, polling: 100 }).catch(() => {});
  figures.reloadFirstFrameMs = Math.round(await page.evaluate(() => window.nockTest.firstFrameMs));
  const again = logins[loginsBefore];
  check(again && again.request.uid === uid, 'after a reload the game logs in as the same player');
  let kept = null;
  try { kept = again && JSON.parse(again.answer.data.gameinfo); } catch { kept = null; }
  check(kept && typeof kept === 'object', 'the server answers that player with the record it kept');
  const shown = JSON.parse((await page.evaluate(() => window.nockTest.sample())).record || '{}');
  const same = kept && Object.keys(kept).length > 0 &&
    Object.keys(kept).filter((k) => typeof kept[k] !== 'object').every((k) => shown[k] === kept[k]);
  check(same, 'the game holds the record that came back from the server');
  await page.screenshot({ path: path.join(outDir, '07-after-reload.png') });

  // ---------------------------------------------------------------- offline
  const controlled = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return !!navigator.serviceWorker.controller;
  });
  check(controlled, 'the service worker keeps the site');
  await page.setOfflineMode(true);
  await page.reload({ waitUntil: 'domcontentloaded' }).catch((e) => log.write(`[offline] ${e}\n`));
  const offline = await page.waitForFunction(() => window.nockTest && window.nockTest.firstFrameMs !== null,
    { timeout: 60000, polling: 50 }).then(() => true, () => false);
  check(offline, 'the game opens without a network after the first visit');
  // Two reloads later the browser's storage still holds the same device account.
  const stored = await page.evaluate(() => {
    try { return JSON.parse(new TextDecoder().decode(Module.FS.readFile('/nock-data/account.json'))).id; } catch (e) { return null; }
  });
  check(stored === uid, 'the device account stays in the browser\'s storage across reloads');
  await page.screenshot({ path: path.join(outDir, '08-offline.png') });
  await page.setOfflineMode(false);

  await phone(browser);

  console.log('figures ' + JSON.stringify(figures));
  fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  if (failures.length) console.log(`${failures.length} check(s) failed`);
  return failures.length ? 1 : 0;
}

// A new device on a slow line: the loading bar, a phone held sideways, then upright.
async function phone(browser) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  page.on('pageerror', (e) => failures.push('page error on the phone: ' + e.message));
  const sideways = { width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true, isLandscape: true };
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.emulateNetworkConditions',
    { offline: false, latency: 40, downloadThroughput: 1.5e6, uploadThroughput: 1e6 });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  await page.setViewport(sideways);
  const bar = await page.waitForFunction(() => {
    const w = parseFloat(document.getElementById('fill').style.width || '0');
    return w > 5 && w < 95 && window.nockTest.firstFrameMs === null;
  }, { timeout: 20000, polling: 20 }).then(() => true, () => false);
  await page.screenshot({ path: path.join(outDir, '09-phone-loading.png') });
  check(bar, 'the page shows a loading bar while the game downloads');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  await page.waitForFunction(() => window.nockTest.firstFrameMs !== null, { timeout: 60000, polling: 50 });

  // Turned upright and back: asked to turn, then the frame fills the screen's height again.
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await sleep(800);
  const upright = await page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display !== 'none');
  await page.screenshot({ path: path.join(outDir, '10-phone-portrait.png') });
  check(upright, 'a phone held upright is asked to turn sideways');
  await page.setViewport(sideways);
  await sleep(1500);
  const fit = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { css: [Math.round(r.width), Math.round(r.height)], pixels: [c.width, c.height],
             view: [innerWidth, innerHeight], rotate: getComputedStyle(document.getElementById('rotate')).display };
  });
  await page.screenshot({ path: path.join(outDir, '11-phone-landscape.png') });
  const fills = Math.abs(fit.css[1] - fit.view[1]) <= 1 || Math.abs(fit.css[0] - fit.view[0]) <= 1;
  const wide = Math.abs(fit.css[0] / fit.css[1] - 16 / 9) < 0.01;
  const sharp = Math.abs(fit.pixels[0] - fit.css[0] * 2) <= 2 && Math.abs(fit.pixels[1] - fit.css[1] * 2) <= 2;
  check(fit.rotate === 'none' && fills && wide && sharp,
        `sideways the 16:9 frame fills the phone's screen at its pixel density (${JSON.stringify(fit)})`);
  await context.close();
}

// Resident memory of the browser's page processes (the one tab's renderer), in MB.
function rendererRss(browser) {
  try {
    const rows = execFileSync('ps', ['-eo', 'pid=,ppid=,rss=,args=']).toString().trim().split('\n')
      .map((l) => l.trim().match(/^(\d+)\s+(\d+)\s+(\d+)\s+(.*)$/)).filter(Boolean)
      .map((m) => ({ pid: +m[1], ppid: +m[2], rss: +m[3], args: m[4] }));
    const ours = new Set([browser.process().pid]);
    for (let grew = true; grew;) {
      grew = false;
      for (const r of rows) if (ours.has(r.ppid) && !ours.has(r.pid)) { ours.add(r.pid); grew = true; }
    }
    const renderers = rows.filter((r) => ours.has(r.pid) && r.args.includes('--type=renderer'));
    return +(Math.max(...renderers.map((r) => r.rss)) / 1024).toFixed(1);
  } catch (e) {
    return null;
  }
}

async function touch(cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: p.id ?? 1, radiusX: 4, radiusY: 4, force: 1 })),
  });
}

async function tap(cdp, x, y) {
  await touch(cdp, 'touchStart', [{ x, y }]);
  await sleep(60);
  await touch(cdp, 'touchEnd', []);
}

async function drag(cdp, from, to) {
  await touch(cdp, 'touchStart', [from]);
  const steps = 12;
  for (let i = 1; i <= steps; ++i) {
    await touch(cdp, 'touchMove', [{ x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps }]);
    await sleep(25);
  }
  await sleep(150);
  await touch(cdp, 'touchEnd', []);
}

// True once a new shot was taken and one of the player's arrows is in the air.
// Taps the button that starts level 1, waits out its lead-in, closes its tutorial card and waits
// `settleMs` more; returns when play began.
async function startLevel(cdp, button, settleMs) {
  await tap(cdp, ...button);
  await sleep(2500);
  await tap(cdp, ...CARD_CLOSE);
  const since = Date.now();
  await sleep(settleMs);
  return since;
}

async function arrowFlies(page, before, screenshot) {
  const deadline = Date.now() + 3000;
  while (Date.now() < deadline) {
    const now = await page.evaluate(() => window.nockTest.sample());
    if (now.shots > before.shots && now.playerArrowsFlying > 0) {
      await page.screenshot({ path: path.join(outDir, screenshot) });
      return true;
    }
    await sleep(30);
  }
  return false;
}
