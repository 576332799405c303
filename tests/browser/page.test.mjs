// The page around the game: one tab owns the saves, failures are said, a hidden page rests, and
// a desktop page speaks to mouse and keys.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { DESKTOP_UA, atMenu, command, control, deadline, dist, findChromium, frames, launch, openAtMenu, phone,
  pressMoves, savedLevel, settled, startServer, state, storage, waitFor } from './harness.mjs';

const chromiumPath = findChromium();
const built = fs.existsSync(path.join(dist, 'housecoat.wasm'));
const skip = !chromiumPath ? 'no chromium on PATH (or HC_CHROMIUM)' : !built ? `no web build in ${dist}` : false;

// Headless chromium never hides a tab by itself: the page is told it is hidden or shown.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

describe('the page around the game', { skip }, () => {
  let server;
  before(async () => {
    server = await startServer();
  });
  after(() => server && server.stop());

  describe('two tabs of one browser', () => {
    // Each case: what the second tab does once the first has saved level 2; a fresh tab opened
    // afterwards must find level 2.
    const cases = [
      { name: 'the second tab waits, is hidden after the first closes', takeOver: false, first: 'close' },
      { name: 'the second tab takes over; the first is hidden and toggles sound', takeOver: true, first: 'poke' },
    ];
    for (const c of cases) {
      test(c.name, async () => {
        const b = await launch(phone);
        try {
          const a = b.page;
          const s0 = await openAtMenu(a, server.url + 'index.html');
          assert.equal(s0.game.level, 1);
          const second = await b.context.newPage();
          await second.goto(server.url + 'index.html');
          await second.waitForSelector('#elsewhere.showing', { timeout: deadline(15000) });
          assert.equal((await storage(second)).owner, false, 'the second tab does not own the saves');
          assert.ok((await second.textContent('#elsewhere')).includes('open in another tab'));

          assert.ok((await command(a, 'pref set level int 2')).ok !== false);
          const sa = await settled(a);
          assert.equal(sa.failed, 0);
          assert.equal(await savedLevel(a), 2, 'level 2 is in IndexedDB');

          if (c.takeOver) {
            await second.click('#take-over');
            await second.evaluate(() => window.housecoat.ready);
            const s = await waitFor(second, atMenu, 'the menu in the second tab', 30000);
            assert.equal(s.prefs.level, 2, 'the new owner read what the first tab saved');
            await a.waitForSelector('#elsewhere.showing', { timeout: deadline(10000) });
            assert.equal((await storage(a)).stopped, true, 'the first tab stopped writing');
          } else {
            await a.close();
          }
          // What used to undo the save: the other tab hidden, its sound switched, its data synced.
          const other = c.takeOver ? a : second;
          await setHidden(other, true);
          await setHidden(other, false);
          if (c.takeOver) {
            await command(other, 'pref set level int 1');
            await command(other, 'pref set sound_enabled int 0');
            await frames(second, 5);
            assert.equal((await storage(other)).requested, (await storage(other)).covered);
          }
          assert.equal(await savedLevel(c.takeOver ? second : other), 2, 'still level 2 in IndexedDB');
          for (const p of b.context.pages()) await p.close();
          const fresh = await b.context.newPage();
          const s = await openAtMenu(fresh, server.url + 'index.html');
          assert.equal(s.game.level, 2, 'a fresh tab starts at level 2');
        } finally {
          await b.close();
        }
      });
    }

    test('an older copy never overwrites a newer one: the tab behind stops instead', async () => {
      const b = await launch(phone);
      try {
        const { page } = b;
        await openAtMenu(page, server.url + 'index.html');
        await command(page, 'pref set level int 2');
        const before = await settled(page);
        // Another writer (a tab that took the lock from a frozen one) saved after this tab did.
        await page.evaluate((g) => new Promise((resolve) => {
          const req = indexedDB.open('/data');
          req.onsuccess = () => {
            const tx = req.result.transaction('meta', 'readwrite');
            tx.objectStore('meta').put(g + 5, 'generation');
            tx.oncomplete = () => { req.result.close(); resolve(); };
          };
        }), before.generation);
        await command(page, 'pref set level int 1');
        await page.waitForSelector('#elsewhere.showing', { timeout: deadline(10000) });
        const after = await storage(page);
        assert.equal(after.refused, 1);
        assert.equal(after.stopped, true);
        assert.equal(await savedLevel(page), 2, 'the newer save stays');
      } finally {
        await b.close();
      }
    });
  });

  describe('when saving fails', () => {
    const cases = [
      {
        name: 'storage blocked',
        setup: (page) => page.addInitScript(() => {
          IDBFactory.prototype.open = function () { throw new DOMException('blocked for the test', 'SecurityError'); };
        }),
      },
      {
        name: 'a tiny quota',
        setup: async (page, url) => {
          const cdp = await page.context().newCDPSession(page);
          await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 1 });
        },
      },
    ];
    for (const c of cases) {
      test(`${c.name}: the game plays, a small notice says so, and writes do not pile up`, async () => {
        const b = await launch(phone);
        try {
          const { page } = b;
          await c.setup(page, server.url);
          await openAtMenu(page, server.url + 'index.html');
          for (let i = 0; i < 20; i++) await command(page, `pref set level int ${i + 2}`);
          await page.waitForSelector('#notice.showing', { timeout: deadline(15000) });
          assert.match(await page.textContent('#notice'), /progress cannot be saved in this browser/i);
          const s = await storage(page);
          assert.ok(s.failed >= 1, JSON.stringify(s));
          assert.ok(s.waiting <= 3, `what waits is a few file names, not every ask: ${JSON.stringify(s)}`);
          // Play goes on under the notice: the notice takes no touches.
          assert.equal(await page.evaluate(() => getComputedStyle(document.getElementById('notice')).pointerEvents), 'none');
          const st = await state(page);
          assert.ok(control(st, 'Canvas/Menu/Play').reachable, 'the play control is still reachable');
          // It keeps trying.
          const tries = s.writes;
          await page.waitForFunction((n) => window.housecoat.storage().writes > n, tries, { timeout: deadline(15000) });
        } finally {
          await b.close();
        }
      });
    }
  });

  describe('when it cannot run', () => {
    test('without WebGL 2 the page says what is missing, and loads nothing', async () => {
      const b = await launch({ ...phone, args: ['--disable-webgl2', '--disable-3d-apis'] });
      try {
        const { page } = b;
        const asked = [];
        page.on('request', (r) => asked.push(new URL(r.url()).pathname));
        await page.goto(server.url + 'index.html');
        await page.waitForSelector('#failed.showing', { timeout: deadline(10000) });
        assert.match(await page.textContent('#failed'), /WebGL 2/);
        assert.match(await page.textContent('#failed'), /hardware acceleration|another/);
        assert.equal(await page.evaluate(() => document.getElementById('loading').classList.contains('done')), true,
          'no spinner under the message');
        assert.ok(!asked.some((p) => /housecoat\.(js|wasm|data)$/.test(p)), `nothing loaded: ${asked}`);
      } finally {
        await b.close();
      }
    });

    // The check for WebGL 2 makes the game's own context, as the game asks for it: the game draws
    // with that one (no second context made and thrown away), multisampled where its buffer is small.
    const contexts = [
      { name: '360x640 at ratio 2 (0.92 million pixels)', viewport: { width: 360, height: 640 }, ratio: 2, multisampled: true },
      { name: '390x844 at ratio 2 (1.3 million pixels)', viewport: { width: 390, height: 844 }, ratio: 2, multisampled: false },
    ];
    for (const c of contexts) {
      test(`the check for WebGL 2 is the game's own context: ${c.name}`, async () => {
        const b = await launch({ ...phone, viewport: c.viewport, deviceScaleFactor: c.ratio });
        try {
          const { page } = b;
          await page.addInitScript(() => {
            const made = new Set();
            const getContext = HTMLCanvasElement.prototype.getContext;
            HTMLCanvasElement.prototype.getContext = function (type) {
              const gl = getContext.apply(this, arguments);
              if (gl && /webgl/.test(type)) made.add(gl);
              window.glContexts = made.size;
              return gl;
            };
          });
          const s = await openAtMenu(page, server.url + 'index.html');
          assert.equal(await page.evaluate(() => window.glContexts), 1, 'one WebGL context in the page');
          assert.equal(s.web.samples > 1, c.multisampled, `${s.web.samples} samples`);
        } finally {
          await b.close();
        }
      });
    }

    test('a game file that does not arrive ends in a message, not a spinner', async () => {
      const b = await launch(phone);
      try {
        const { page } = b;
        await page.route('**/housecoat.wasm', (route) => route.fulfill({ status: 404, body: 'gone' }));
        await page.goto(server.url + 'index.html');
        await page.waitForSelector('#failed.showing', { timeout: deadline(15000) });
        assert.match(await page.textContent('#failed'), /could not start|could not be loaded/);
      } finally {
        await b.close();
      }
    });
  });

  test('a hidden page pauses its loop and sound and takes up again when shown', async () => {
    const b = await launch({ ...phone, args: ['--autoplay-policy=no-user-gesture-required'] });
    try {
      const { page } = b;
      await openAtMenu(page, server.url + 'index.html');
      await page.mouse.click(10, 10);
      await page.waitForFunction(() => window.housecoat.audio() === 'running', null, { timeout: deadline(5000) });
      await setHidden(page, true);
      const f0 = (await state(page)).frame;
      await page.waitForTimeout(500);
      assert.equal((await state(page)).frame, f0, 'no frames while hidden');
      await page.waitForFunction(() => window.housecoat.audio() === 'suspended', null, { timeout: deadline(5000) });
      assert.deepEqual(await page.evaluate(() => window.housecoat.lifecycle()), { hidden: true, pauses: 1 });
      await setHidden(page, false);
      await frames(page, 5);
      const s = await state(page);
      assert.ok(s.frame > f0, 'frames again once shown');
      await page.waitForFunction(() => window.housecoat.audio() === 'running', null, { timeout: deadline(5000) });
    } finally {
      await b.close();
    }
  });

  test('a desktop page: its hints, Enter plays, and the exit question ends on a screen that plays again', async () => {
    const b = await launch({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, userAgent: DESKTOP_UA });
    try {
      const { page } = b;
      const s0 = await openAtMenu(page, server.url + 'index.html');
      assert.ok(s0.web.hints.includes('CLICK TO PLAY'), JSON.stringify(s0.web.hints));
      assert.ok(!s0.web.hints.some((h) => /TAP|SWIPE/.test(h)), 'no touch words on a desktop');
      await page.keyboard.press('Escape');
      const s1 = await waitFor(page, (s) => (control(s, 'Canvas/ExitLayer/Popup/Yes') || {}).reachable, 'the exit question');
      const [x, y, w, h] = control(s1, 'Canvas/ExitLayer/Popup/Yes').rect;
      await page.mouse.click(x + w / 2, 800 - (y + h / 2));
      await page.waitForSelector('#ended.showing', { timeout: deadline(10000) });
      assert.match(await page.textContent('#ended'), /Play again/);
      await Promise.all([page.waitForNavigation(), page.click('#play-again')]);
      await page.evaluate(() => window.housecoat.ready);
      await waitFor(page, atMenu, 'the menu after play again', 30000);
      await page.focus('#canvas');
      await page.keyboard.press('Enter');
      const s2 = await waitFor(page, (s) => s.game.levelStarted, 'Enter to start play');
      assert.equal(s2.game.level, 1);
    } finally {
      await b.close();
    }
  });

  test('installed: a manifest with the icons, and after one load the game starts and plays offline', async () => {
    const b = await launch({ viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, userAgent: DESKTOP_UA });
    try {
      const { page, context } = b;
      await openAtMenu(page, server.url + 'index.html');
      const manifest = await page.evaluate(async () => {
        const m = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
        const icons = await Promise.all(m.icons.map(async (i) => {
          const r = await fetch(i.src);
          const bitmap = await createImageBitmap(await r.blob());
          return `${bitmap.width}x${bitmap.height}` === i.sizes;
        }));
        return { display: m.display, orientation: m.orientation, name: m.name, icons,
          purposes: m.icons.map((i) => i.purpose).sort() };
      });
      // Every shape plays: the installed app takes whichever way the device is held.
      assert.deepEqual(manifest, { display: 'standalone', orientation: 'any', name: 'housecoat',
        icons: [true, true, true], purposes: ['any', 'any', 'maskable'] });
      await page.evaluate(() => navigator.serviceWorker.ready);
      await context.setOffline(true);
      await page.reload();
      await page.evaluate(() => window.housecoat.ready);
      await waitFor(page, atMenu, 'the menu offline', 30000);
      assert.equal(await page.evaluate(() => navigator.onLine), false);
      await page.keyboard.press('Enter');
      await waitFor(page, (s) => s.game.levelStarted, 'play to start');
      await waitFor(page, (s) => s.walls.some((w) => w.canPaint && w.painterVisible && !w.isFullyPainted), "a wall");
      const plan = await command(page, 'solve');
      await pressMoves(page, plan.moves);
      const s = await state(page);
      assert.ok(s.walls.some((w) => w.path === plan.wall && w.isFullyPainted), 'a wall painted offline');
    } finally {
      await b.context.setOffline(false);
      await b.close();
    }
  });

  test('the icons show the house whole: nothing of it touches their edges, and the maskable one keeps to its middle', () => {
    const m = JSON.parse(fs.readFileSync(path.join(dist, 'manifest.webmanifest'), 'utf8'));
    // How much each band along an edge varies: the render's plain background hardly at all, a
    // chimney or a wall cut by the edge a lot.
    const spread = (file, band) => ['north', 'south', 'east', 'west'].map((side) => Number(execFileSync('convert', [
      file, '-gravity', side, '-crop', side === 'north' || side === 'south' ? `100%x${band}%+0+0` : `${band}%x100%+0+0`,
      '-colorspace', 'gray', '-format', '%[fx:standard_deviation]', 'info:']).toString()));
    for (const icon of m.icons) {
      const file = path.join(dist, icon.src);
      // A launcher's mask keeps a circle of 80 % of the side: the outer tenth is for the background.
      const edges = spread(file, icon.purpose === 'maskable' ? 10 : 3);
      assert.ok(edges.every((d) => d < 0.05), `${icon.src} (${icon.purpose}): ${edges.map((d) => d.toFixed(3))}`);
    }
  });

  test("the page's cover looks like the game's loading scene", async () => {
    const b = await launch(phone);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hc-cover-'));
    try {
      const { page } = b;
      let release;
      const held = new Promise((resolve) => { release = resolve; });
      await page.route('**/housecoat.data', async (route) => { await held; await route.continue(); });
      await page.goto(server.url + 'index.html', { waitUntil: 'domcontentloaded' });
      // The cover is there at once (no fade-in): its fonts in and two frames drawn, however slowly.
      await page.evaluate(() => document.fonts.ready.then(() =>
        new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))));
      const cover = path.join(dir, 'cover.png'), scene = path.join(dir, 'scene.png');
      await page.screenshot({ path: cover });
      release();
      await page.waitForFunction(() => window.housecoat.scenes.length > 0);
      // The bar counted the bytes that arrived (gzip-encoded) to the end.
      assert.equal(await page.evaluate(() => document.getElementById('loading').dataset.progress), '100');
      await page.waitForFunction(() => getComputedStyle(document.getElementById('loading')).opacity === '0');
      await page.screenshot({ path: scene });
      // The bar's fill differs (download, then the scene's own progress): only the rest is compared.
      const bar = await page.evaluate(() => {
        const r = document.querySelector('#loading .bar').getBoundingClientRect();
        return [r.x, r.y, r.width, r.height].map((v) => Math.round(v * 2));
      });
      const maskArgs = ['-fill', 'black', '-draw', `rectangle ${bar[0] - 4},${bar[1] - 4} ${bar[0] + bar[2] + 4},${bar[1] + bar[3] + 4}`];
      for (const f of [cover, scene]) execFileSync('convert', [f, ...maskArgs, f]);
      let differing;
      try {
        differing = execFileSync('compare', ['-metric', 'AE', '-fuzz', '12%', cover, scene, 'null:'], { stdio: 'pipe' }).toString();
      } catch (e) {
        differing = (e.stderr || '').toString();
      }
      const share = Number.parseFloat(differing) / (720 * 1280);
      assert.ok(share < 0.01, `${differing} pixels of 921600 differ between the cover and the loading scene`);
    } finally {
      await b.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test('on a phone the hints speak of touches', async () => {
    const b = await launch(phone);
    try {
      const s = await openAtMenu(b.page, server.url + 'index.html');
      assert.ok(s.web.hints.includes('TAP TO PLAY'), JSON.stringify(s.web.hints));
    } finally {
      await b.close();
    }
  });
  test('a lost drawing context stops the game, says so, and its button reloads into the game', async () => {
    const b = await launch(phone);
    try {
      const { page } = b;
      await openAtMenu(page, server.url + 'index.html');
      await page.evaluate(() => document.getElementById('canvas').getContext('webgl2')
        .getExtension('WEBGL_lose_context').loseContext());
      await page.waitForSelector('#lost.showing', { timeout: 10000 });
      assert.match(await page.textContent('#lost'), /picture was lost[\s\S]*progress is saved/);
      const f0 = (await state(page)).frame;
      await frames(page, 10);
      assert.equal((await state(page)).frame, f0, 'no frames drawn into nothing');
      await Promise.all([page.waitForNavigation(), page.click('#lost button')]);
      await page.evaluate(() => window.housecoat.ready);
      await waitFor(page, atMenu, 'the menu after the reload', 30000);
      assert.equal(await page.isVisible('#lost'), false);
    } finally {
      await b.close();
    }
  });

  test('a page frozen without being hidden rests while frozen and takes its clock up where it stopped', async () => {
    const b = await launch(phone);
    try {
      const { page } = b;
      await openAtMenu(page, server.url + 'index.html');
      await command(page, 'click Canvas/Menu/Play');
      await waitFor(page, (s) => s.game.levelStarted, 'play to start');
      // Headless chromium runs frames on through its own freeze: the page is told, as a browser
      // freezing it tells it.
      const tell = (type) => page.evaluate((t) => document.dispatchEvent(new Event(t)), type);
      await tell('freeze');
      const s0 = await state(page);
      // The freeze itself lasts a while: that is the fault, not a wait for the page.
      await new Promise((resolve) => setTimeout(resolve, 3000));
      assert.equal((await state(page)).frame, s0.frame, 'no frames while frozen');
      await tell('resume');
      await frames(page, 5);
      const s1 = await state(page);
      assert.ok(s1.frame > s0.frame, 'frames again after the freeze');
      assert.ok(s1.time - s0.time < 0.75, `${(s1.time - s0.time).toFixed(2)} s of game time across a 3 s freeze`);
      assert.equal((await page.evaluate(() => window.housecoat.lifecycle())).pauses, 1);
    } finally {
      await b.close();
    }
  });
});
