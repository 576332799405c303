// What the browser tests share: the static server, Debian's chromium through playwright-core,
// touches through the DevTools protocol, and the page's test hook.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const dist = process.env.HC_WEB_DIST || path.join(root, 'build/web-dist');
// Screenshots go to build/browser-shots/, and to docs/ (the README's pictures) only when asked:
// HC_DOCS_SHOTS=1 node --test.
export const docs = process.env.HC_DOCS_SHOTS ? path.join(root, 'docs') : path.join(root, 'build/browser-shots');

// How many times slower than an idle machine this one runs now: a fixed piece of work timed as
// the tests start (the middle of three runs), never below 1; HC_SLOWNESS multiplies it. Deadlines
// in wall time stretch by it.
function measureSlowness() {
  const work = () => {
    const t0 = performance.now();
    let x = 0;
    for (let i = 0; i < 2e7; i++) x = (x * 31 + i) & 0xffff;
    return x >= 0 ? performance.now() - t0 : 0;
  };
  const IDLE_MS = 23;
  const runs = [work(), work(), work()].sort((a, b) => a - b);
  const build = Math.max(1, Number(process.env.HC_SLOWNESS) || 1);
  return Math.max(1, runs[1] / IDLE_MS) * build;
}
export const slowness = measureSlowness();
export const deadline = (ms) => Math.round(ms * slowness);

export const ANDROID_UA =
  'Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Mobile Safari/537.36';
export const DESKTOP_UA =
  'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0.0.0 Safari/537.36';

// HC_CHROMIUM, else the first chromium on PATH. Null when there is none.
export function findChromium() {
  if (process.env.HC_CHROMIUM) return process.env.HC_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

// The game's own static server (scripts/web_serve.py: precompressed files sent gzip-encoded) on
// a free port of 127.0.0.1; resolves once it says where it listens.
export function startServer(folder = dist) {
  return new Promise((resolve, reject) => {
    const proc = spawn('python3', ['-u', path.join(root, 'scripts/web_serve.py'), '0', folder], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    let out = '';
    // Never left behind, however the tests end.
    process.on('exit', () => proc.kill());
    const timer = setTimeout(() => reject(new Error('the server did not start: ' + out)), deadline(10000));
    proc.stdout.on('data', (d) => {
      out += d;
      const m = /port (\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => proc.kill() });
      }
    });
    proc.stderr.on('data', () => {});  // one line per request
    proc.on('exit', (code) => reject(new Error('the server ended with ' + code + ': ' + out)));
  });
}

// A fresh browser profile each time: nothing saved from another run. The drawing buffer is
// held at its full size (the page would otherwise choose it from how late the frames come, and a
// test's pixel positions would move under it) unless `dynamicResolution` is set.
export async function launch({ args = [], dynamicResolution = false, ...options } = {}) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'hc-chromium-'));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: findChromium(),
    headless: true,
    args: ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-quic', ...args],
    ...options,
  });
  if (!dynamicResolution) {
    await context.addInitScript(() => {
      window.housecoatOptions = Object.assign({ resolution: 'full' }, window.housecoatOptions);
    });
  }
  const page = context.pages()[0] || (await context.newPage());
  context.setDefaultTimeout(deadline(30000));
  const consoleLines = [];
  page.on('console', (m) => consoleLines.push(m.text()));
  page.on('pageerror', (e) => consoleLines.push('pageerror: ' + e.message));
  const close = async () => {
    await context.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { context, page, consoleLines, close };
}

export const phone = {
  viewport: { width: 360, height: 640 },
  deviceScaleFactor: 2,
  hasTouch: true,
  isMobile: true,
  userAgent: ANDROID_UA,
};

export async function command(page, line) {
  return page.evaluate((l) => window.housecoat.command(l), line);
}

export async function state(page) {
  return command(page, 'state');
}

// Polls the game's state until the predicate holds; the last state read comes back. Gives up
// once timeoutMs of the game's own time have gone by and as long in wall time, stretched by the
// machine's slowness, has too; or once the game's clock has not moved (a paused page) for that long.
export async function waitFor(page, predicate, what, timeoutMs = 20000) {
  const start = Date.now();
  const wall = deadline(timeoutMs);
  let s = await state(page);
  const gameStart = s.time;
  let lastTime = s.time, lastMove = start;
  for (;;) {
    if (predicate(s)) return s;
    const now = Date.now();
    if (s.time !== lastTime) { lastTime = s.time; lastMove = now; }
    if ((s.time - gameStart > timeoutMs / 1000 && now - start > wall) || now - lastMove > wall) {
      throw new Error(`timed out waiting for ${what}; scene ${s.scene}, frame ${s.frame}, ` +
        `${(s.time - gameStart).toFixed(1)} s of game time, ${((now - start) / 1000).toFixed(1)} s of wall time ` +
        `(slowness ${slowness.toFixed(1)})`);
    }
    await page.waitForTimeout(50);
    s = await state(page);
  }
}

// Until the game has run n more frames of its own (on a timer while it rests, on display
// frames otherwise), however long they take.
export async function gameFrames(page, n) {
  const target = (await state(page)).web.framesRun + n;
  // A frame steps the game by a third of a second at most, so the game-time allowance never runs
  // out while frames come, however slowly.
  return waitFor(page, (s) => s.web.framesRun >= target, `${n} frames of the game`, n * 350 + 10000);
}

// Lets the page's own loop run n frames.
export async function frames(page, n) {
  await page.evaluate(
    (count) =>
      new Promise((resolve) => {
        let left = count;
        const step = () => (--left <= 0 ? resolve() : requestAnimationFrame(step));
        requestAnimationFrame(step);
      }),
    n + 1,
  );
}

// The arrow key for each of `solve`'s moves.
export const ARROW_KEYS = { right: 'ArrowRight', left: 'ArrowLeft', up: 'ArrowUp', down: 'ArrowDown' };

// Plays the moves with the arrow keys, each one until the painter lands.
export async function pressMoves(page, moves) {
  for (const m of moves) {
    await page.keyboard.press(ARROW_KEYS[m]);
    // The game's own frames, not the display's: a resting page runs its frames on a timer, and
    // the key is read in the next of them.
    await gameFrames(page, 2);
    await waitFor(page, (s) => !s.walls.some((w) => w.moving), 'the painter to land', deadline(10000));
  }
}

// Level 2's first wall after its first move, on a page at the menu: on level 1 the tutorial's
// hand moves over the wall all level long; on the others it moves until the first move.
export async function restOnLevelTwo(page) {
  await command(page, 'pref set level int 2');
  await command(page, 'load GameplayScene');
  await waitFor(page, (s) => !s.faders.length &&
    s.controls.some((c) => c.path === 'Canvas/Menu/Play' && c.reachable), 'the menu of level 2', 20000);
  await command(page, 'click Canvas/Menu/Play');
  await waitFor(page, (s) => playableWall(s) && !s.walls.some((w) => w.moving), 'the first wall', 15000);
  await page.focus('#canvas');
  await pressMoves(page, [(await command(page, 'solve')).moves[0]]);
}

export function control(s, p) {
  return s.controls.find((c) => c.path === p) || null;
}

export function playableWall(s) {
  // A wall whose last tile was just painted is done at once: the wall itself sees it a frame later.
  return s.walls.find((w) => w.canPaint && w.painterVisible && !w.isFullyPainted && w.unpainted > 0) || null;
}

// Touches as a touch screen sends them, through the DevTools protocol: CSS pixels from the
// page's top-left.
export class Touchscreen {
  constructor(cdp, page) {
    this.cdp = cdp;
    this.page = page;
  }
  static async of(page) {
    return new Touchscreen(await page.context().newCDPSession(page), page);
  }
  async send(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map(([x, y, id = 0]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
  }
  start(points) { return this.send('touchStart', points); }
  move(points) { return this.send('touchMove', points); }
  end() { return this.send('touchEnd', []); }
  cancel() { return this.send('touchCancel', []); }
  async tap(x, y) {
    await this.start([[x, y]]);
    await this.end();
  }
  // A drag of one finger, with a frame between its steps.
  async swipe(x0, y0, x1, y1, steps = 3) {
    await this.start([[x0, y0]]);
    await frames(this.page, 1);
    for (let i = 1; i <= steps; i++) {
      await this.move([[x0 + ((x1 - x0) * i) / steps, y0 + ((y1 - y0) * i) / steps]]);
      await frames(this.page, 1);
    }
    await this.end();
  }
}

export async function screenshot(page, name) {
  fs.mkdirSync(docs, { recursive: true });
  const file = path.join(docs, name);
  await page.screenshot({ path: file });
  return file;
}

export function gzipSize(file) {
  return zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length;
}

export function atMenu(s) {
  const play = control(s, 'Canvas/Menu/Play');
  return s.scene === 'GameplayScene' && s.game && s.game.layers.menu && play && play.reachable && s.faders.length === 0;
}

// One fresh load of the page as a phone: milliseconds from navigation to the loading scene's
// first frame, the menu's first frame, and the menu in full view (the fader gone, looked at every
// frame).
export async function coldStart(url) {
  const b = await launch(phone);
  try {
    await b.page.goto(url);
    await b.page.evaluate(() => window.housecoat.ready);
    const uncovered = await b.page.evaluate(() => new Promise((resolve) => {
      const look = () => {
        const s = window.housecoat.command('state');
        if (s.scene === 'GameplayScene' && s.faders.length === 0) resolve(performance.now());
        else requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    }));
    const atMenuNow = atMenu(await state(b.page));
    const scenes = await b.page.evaluate(() => window.housecoat.scenes);
    const menu = scenes.find((x) => x.name === 'GameplayScene');
    // The start's steps as the page marks them (housecoat:main, housecoat:context, ...), in ms.
    const marks = await b.page.evaluate(() => Object.fromEntries(performance.getEntriesByType('mark')
      .filter((m) => m.name.startsWith('housecoat:')).map((m) => [m.name.slice(10), m.startTime])));
    return { loading: scenes[0] ? scenes[0].ms : null, menu: menu ? menu.ms : null, uncovered, atMenu: atMenuNow,
      marks };
  } finally {
    await b.close();
  }
}

// A measuring script's N and DIST arguments (node SCRIPT [N] [DIST] ...): the runs and the build
// to load. Without chromium or that build it prints why as its JSON line and ends.
export function measuringArgs(defaultRuns) {
  const runs = Math.max(1, Number.parseInt(process.argv[2] || String(defaultRuns), 10) || defaultRuns);
  const folder = process.argv[3] || dist;
  if (!findChromium() || !fs.existsSync(path.join(folder, 'housecoat.wasm'))) {
    console.log(JSON.stringify({ error: 'needs chromium and the web build in ' + folder }));
    process.exit(2);
  }
  return { runs, dist: folder };
}

export const median = (xs) => xs.slice().sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// The page's saves, as window.housecoat.storage() tells them.
export const storage = (page) => page.evaluate(() => window.housecoat.storage());

// Until the game has shown its first scene, or the time (stretched by the machine's slowness) is
// up: a start that never comes fails the test instead of holding it for ever.
export async function started(page, timeoutMs = 30000) {
  await page.waitForFunction(() => window.housecoat && window.housecoat.scenes.length > 0, null,
    { timeout: deadline(timeoutMs) });
}

export async function openAtMenu(page, url) {
  await page.goto(url);
  await page.evaluate(() => window.housecoat.ready);
  return waitFor(page, atMenu, 'the menu', 30000);
}

// Every write asked for has been made (or refused).
export async function settled(page) {
  await page.waitForFunction(() => {
    const s = window.housecoat.storage();
    return s && s.idle;
  }, null, { timeout: deadline(15000) });
  return storage(page);
}

// What IndexedDB holds for the preference file, read from the page without the game.
export async function savedLevel(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const req = indexedDB.open('/data');
    req.onerror = () => reject(req.error);
    req.onsuccess = () => {
      const db = req.result;
      const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => {
        const file = keys.result.find((k) => /pref/i.test(k));
        if (!file) { db.close(); return resolve(null); }
        const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(file);
        get.onsuccess = () => {
          db.close();
          const text = new TextDecoder().decode(get.result.contents);
          const m = /"level"\s*:\s*\{?[^0-9]*(\d+)/.exec(text);
          resolve(m ? Number(m[1]) : text);
        };
      };
    };
  }));
}

// Polls a check run in the page (it may be async: its answer is awaited) until it holds.
export async function waitForPage(page, check, arg, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const answer = await page.evaluate(check, arg);
    if (answer) return answer;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}
