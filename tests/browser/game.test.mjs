// The browser game in Debian's chromium: loaded as a phone, played with touch events (not the
// mouse), its state read through the page's test hook, kept in IndexedDB across reloads.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import {
  ARROW_KEYS, DESKTOP_UA, Touchscreen, atMenu, coldStart, command, control, deadline, dist, findChromium, frames,
  gameFrames, gzipSize, launch, median, phone, playableWall, pressMoves, restOnLevelTwo, screenshot, startServer, state,
  waitFor,
} from './harness.mjs';

const chromiumPath = findChromium();
const built = fs.existsSync(path.join(dist, 'housecoat.wasm'));
const skip = !chromiumPath ? 'no chromium on PATH (or HC_CHROMIUM)' : !built ? `no web build in ${dist}` : false;

// Touch swipes in CSS pixels from the middle of the house; screen up is page y down. 40 CSS
// pixels in three steps cross the game's swipe threshold once, so each swipe is one move.
const SWIPE = { right: [40, 0], left: [-40, 0], up: [0, -40], down: [0, 40] };
const PHASES = ['Began', 'Moved', 'Stationary', 'Ended', 'Canceled'];


async function waitForMenu(page) {
  return waitFor(page, atMenu, 'the menu', 30000);
}

// Paints the wall being played with one touch swipe per move of the solver's answer.
async function paintWall(page, touch, from, onMove) {
  const plan = await command(page, 'solve');
  assert.ok(Array.isArray(plan.moves), `the solver finds a way: ${JSON.stringify(plan)}`);
  for (const [i, move] of plan.moves.entries()) {
    const [dx, dy] = SWIPE[move];
    await touch.swipe(from[0], from[1], from[0] + dx, from[1] + dy);
    await waitFor(page, (s) => !s.walls.some((w) => w.moving), 'the painter to land', 10000);
    if (onMove) await onMove(i, plan.moves.length);
  }
  return plan;
}

async function storageSettled(page) {
  await page.waitForFunction(() => {
    const s = window.housecoat.storage();
    return s && s.idle && s.requested > 0;
  }, null, { timeout: deadline(15000) });
  return page.evaluate(() => window.housecoat.storage());
}

describe('housecoat in the browser', { skip }, () => {
  let server;
  before(async () => {
    server = await startServer();
  });
  after(() => server && server.stop());

  describe('on a phone', () => {
    let b, touch;
    const houseMiddle = [180, 330];
    before(async () => {
      b = await launch(phone);
      // Headless chromium lets sound start unasked; a phone's browser holds it until the first
      // touch. Every sound context starts held here, as there.
      await b.page.addInitScript(() => {
        const Base = window.AudioContext;
        window.AudioContext = class extends Base {
          constructor(...args) {
            super(...args);
            this.suspend();
          }
        };
      });
      touch = await Touchscreen.of(b.page);
    });
    after(() => b && b.close());

    test('shows a loading indicator, then the loading scene, then the menu, sized to the device pixels', async () => {
      const { page } = b;
      // The content is held back until the indicator has been seen.
      let release, passed;
      const held = new Promise((resolve) => { release = resolve; });
      const through = new Promise((resolve) => { passed = resolve; });
      await page.route('**/housecoat.data', async (route) => {
        await held;
        await route.continue();
        passed();
      });
      await page.goto(server.url + 'index.html', { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => /loading/i.test(document.getElementById('status').textContent));
      const loaderAtStart = await page.evaluate(() => ({
        shown: !document.getElementById('loading').classList.contains('done'),
        scenes: window.housecoat.scenes.length,
      }));
      assert.deepEqual(loaderAtStart, { shown: true, scenes: 0 }, 'the indicator shows while nothing is drawn');
      release();
      await through;
      await page.unroute('**/housecoat.data');
      await page.evaluate(() => window.housecoat.ready);
      await page.waitForFunction(() => document.getElementById('loading').classList.contains('done'));
      const s = await state(page);
      assert.equal(s.platform, 'android', 'an Android user agent is a phone');
      assert.deepEqual(s.web.cssSize, [360, 640]);
      assert.deepEqual(s.web.canvas, [720, 1280], 'the canvas has a pixel for every device pixel');
      assert.deepEqual(s.ui.screen, [720, 1280], 'the engine sees the same screen');
      if (s.scene === 'LoadingScene') await screenshot(page, 'web-loading.png');
      const menu = await waitForMenu(page);
      const scenes = await page.evaluate(() => window.housecoat.scenes.map((x) => x.name));
      assert.deepEqual(scenes.slice(0, 2), ['LoadingScene', 'GameplayScene']);
      assert.equal(menu.game.level, 1, 'a first run starts at level 1');
      assert.equal(menu.game.levelStarted, false);
      assert.equal(await page.evaluate(() => window.housecoat.audio()), 'none', 'no sound context before a touch');
      await screenshot(page, 'web-menu.png');
    });

    test('touches reach the engine as fingers in pixels from the bottom-left; a canceled touch presses nothing', async () => {
      const { page } = b;
      // [CSS x, CSS y, finger] -> engine pixels: x * 2, 1280 - y * 2.
      const cases = [
        { points: [[90, 160, 7]], want: [{ finger: 0, position: [180, 960] }] },
        { points: [[0, 0, 3]], want: [{ finger: 0, position: [0, 1280] }] },
        {
          points: [[90, 160, 7], [300, 600, 8]],
          want: [{ finger: 0, position: [180, 960] }, { finger: 1, position: [600, 80] }],
        },
      ];
      for (const c of cases) {
        await touch.start(c.points.slice(0, 1));
        if (c.points.length > 1) await touch.start(c.points);
        await frames(page, 3);
        const held = (await state(page)).web.touches;
        assert.deepEqual(held.map((t) => ({ finger: t.finger, position: t.position })), c.want,
          `fingers for ${JSON.stringify(c.points)}`);
        assert.ok(held.every((t) => PHASES[t.phase] === 'Stationary'), 'held still, a finger is stationary');
        await touch.move(c.points.map(([x, y, id]) => [x + 10, y - 5, id]));
        await frames(page, 2);
        const moved = (await state(page)).web.touches;
        assert.equal(PHASES[moved[0].phase], 'Stationary', 'after the move, held still again');
        assert.deepEqual(moved[0].position, [c.want[0].position[0] + 20, c.want[0].position[1] + 10]);
        await touch.cancel();
        await frames(page, 2);
        assert.deepEqual((await state(page)).web.touches, [], 'a canceled touch is gone');
      }
      const s = await state(page);
      assert.ok(atMenu(s), 'canceled touches on the play control did not start the level');
      assert.equal(s.game.levelStarted, false);
    });

    test('a tap on the play control starts level 1', async () => {
      const { page } = b;
      const s0 = await state(page);
      const play = control(s0, 'Canvas/Menu/Play');
      // Its rectangle is in engine pixels from the bottom-left: its middle, in CSS pixels.
      const [x, y, w, h] = play.rect;
      const cssX = (x + w / 2) / 2, cssY = (1280 - (y + h / 2)) / 2;
      await touch.tap(cssX, cssY);  // both events between two frames: still one press and one release
      const s = await waitFor(page, (st) => st.game.levelStarted, 'the level to start');
      assert.equal(s.game.level, 1);
      assert.equal(s.game.layers.hud, true, "the level's HUD is up");
      await page.waitForFunction(() => window.housecoat.audio() === 'running', null, { timeout: deadline(5000) });
    });

    test('touch swipes paint the first wall, as the solver plans it', async () => {
      const { page } = b;
      const s0 = await waitFor(page, (s) => playableWall(s), 'the first wall to play');
      const wall = playableWall(s0);
      const painted = (w) => w.grid.join('').split('o').length - 1;
      let midway = false;
      const plan = await paintWall(page, touch, houseMiddle, async (i, n) => {
        if (!midway && i + 1 >= n / 2) {
          midway = true;
          await screenshot(page, 'web-wall-halfway.png');
        }
      });
      const s = await state(page);
      const after = s.walls.find((w) => w.path === wall.path);
      assert.ok(after.isFullyPainted, `every tile painted: ${after.grid.join('/')}`);
      assert.equal(after.unpainted, 0);
      assert.ok(painted(after) > painted(wall), 'the swipes painted tiles');
      assert.ok(plan.count > 0);
      await screenshot(page, 'web-wall-painted.png');
    });

    test('a rewarded video plays as the page\'s overlay, and its close control skips it', async () => {
      const { page } = b;
      const s0 = await waitFor(page, (s) => playableWall(s), 'the second wall to play');
      const wallIndex = s0.walls.indexOf(playableWall(s0));
      assert.ok((await command(page, 'ads ready rewardedVideo 1')).ok);
      // The skip control is offered after a while on one wall: the game's clock runs ahead.
      await command(page, 'seconds 21');
      const s1 = await waitFor(page, (s) => (control(s, 'Canvas/HUD/SkipWall') || {}).reachable, 'the skip control');
      const [x, y, w, h] = control(s1, 'Canvas/HUD/SkipWall').rect;
      await touch.tap((x + w / 2) / 2, (1280 - (y + h / 2)) / 2);
      await page.waitForSelector('#ad.showing', { timeout: deadline(10000) });
      const s2 = await state(page);
      assert.equal(s2.ads.overlay.showing, true);
      assert.equal(s2.ads.overlay.placement, 'rewardedVideo');
      await screenshot(page, 'web-ad.png');
      const box = await page.locator('#ad-close').boundingBox();
      await touch.tap(box.x + box.width / 2, box.y + box.height / 2);
      await page.waitForFunction(() => !document.getElementById('ad').classList.contains('showing'), null,
        { timeout: deadline(10000) });
      const s3 = await state(page);
      assert.equal(s3.ads.overlay.showing, false);
      const results = [...s2.services.ads, ...s3.services.ads].filter((c) => c.call === 'result');
      assert.ok(results.some((c) => JSON.stringify(c.args).includes('Skipped')), `a skipped video: ${JSON.stringify(results)}`);
      const wall = s3.walls[wallIndex];
      assert.ok(wall.canPaint && !wall.isFullyPainted, 'a skipped video does not skip the wall');
    });

    test('level 1 is finished with touch swipes, and level 2 is what a reload finds', async () => {
      const { page } = b;
      const idfv = (await state(page)).kit.storage.idfv;
      assert.ok(idfv, 'the kit stored its identifier');
      let walls = 1;  // the first was painted above
      for (;;) {
        const s = await waitFor(page, (st) => st.game.levelCompleted || playableWall(st), 'a wall to play', 30000);
        if (s.game.levelCompleted) break;
        await paintWall(page, touch, houseMiddle);
        walls++;
        assert.ok(walls <= 4, 'a house has four walls');
      }
      assert.equal(walls, 4, 'all four walls painted');
      const done = await waitFor(page, (s) => (control(s, 'Canvas/LevelCompleted/Next') || {}).reachable,
        'the level-completed screen', 30000);
      assert.equal(done.prefs.level, 2, 'the next level is saved');
      await screenshot(page, 'web-level-complete.png');
      const storage = await storageSettled(page);
      assert.equal(storage.failed, 0);
      assert.ok(b.consoleLines.some((l) => l.startsWith('housecoat bridge ')), 'bridge calls reach the console');

      await page.reload({ waitUntil: 'domcontentloaded' });
      await page.evaluate(() => window.housecoat.ready);
      const s = await waitForMenu(page);
      assert.equal(s.prefs.level, 2, 'the saved level survives the reload');
      assert.equal(s.game.level, 2, 'the game starts at level 2');
      assert.equal(s.kit.storage.idfv, idfv, "the kit's own storage file survives too");
      await screenshot(page, 'web-level-2-menu.png');
    });
  });

  describe('on a desktop', () => {
    let b;
    before(async () => {
      b = await launch({ viewport: { width: 640, height: 480 }, deviceScaleFactor: 1, hasTouch: true,
        userAgent: DESKTOP_UA });
    });
    after(() => b && b.close());

    test('is a desktop: a touch acts as the mouse, arrow keys paint a wall', async () => {
      const { page } = b;
      await page.goto(server.url + 'index.html');
      await page.evaluate(() => window.housecoat.ready);
      const s0 = await waitForMenu(page);
      assert.equal(s0.platform, 'desktop');
      assert.deepEqual(s0.web.canvas, [640, 480]);
      const touch = await Touchscreen.of(page);
      // On the play control, wherever the layout for this shape of window puts it (ratio 1: CSS
      // pixels are the game's, y from the top).
      const [px, py, pw, ph] = control(s0, 'Canvas/Menu/Play').rect;
      await touch.tap(px + pw / 2, 480 - (py + ph / 2));
      await frames(page, 1);
      assert.deepEqual((await state(page)).web.touches, [], 'on a desktop the finger is the mouse, not a touch');
      await waitFor(page, (s) => s.game.levelStarted, 'the level to start');
      await waitFor(page, (s) => playableWall(s), 'a wall to play');
      await page.focus('#canvas');
      const plan = await command(page, 'solve');
      await pressMoves(page, plan.moves);
      const s = await state(page);
      assert.ok(s.walls.some((w) => w.path === plan.wall && w.isFullyPainted), 'the arrow keys painted the wall');
      await screenshot(page, 'web-desktop.png');
    });

    // Counted in the game's frames, so it holds at any speed; the CPU it takes at rest and moving
    // is bench/report's (tests/browser/still-cpu.mjs).
    test('a wall at rest keeps its last picture: frames run, the canvas is not drawn', async () => {
      const { page } = b;
      const counts = async () => {
        const w = (await state(page)).web;
        return { run: w.framesRun, drawn: w.framesDrawn, pending: w.pending };
      };
      await restOnLevelTwo(page);
      // Until 30 frames in a row run without a picture.
      let rested = false;
      for (let i = 0; i < 30 && !rested; i++) {
        const before = await counts();
        await gameFrames(page, 30);
        rested = (await counts()).drawn === before.drawn;
      }
      assert.ok(rested, `the wall comes to rest: ${JSON.stringify(await counts())}`);
      const c0 = await counts();
      await gameFrames(page, 60);
      const c1 = await counts();
      assert.ok(c1.run - c0.run >= 60, `frames keep running: ${c1.run - c0.run}`);
      assert.ok(c1.drawn - c0.drawn <= 2, `a still wall is not drawn again: ${c1.drawn - c0.drawn} in ` +
        `${c1.run - c0.run} frames, pending ${JSON.stringify(c1.pending)}`);

      // Each move draws again, however few frames this machine gives it.
      await page.focus('#canvas');
      const plan = await command(page, 'solve');
      for (const m of plan.moves) {
        const before = await counts();
        const s0 = await state(page);
        const i = s0.walls.indexOf(playableWall(s0));
        const from = JSON.stringify(s0.walls[i].painter);
        await page.keyboard.press(ARROW_KEYS[m]);
        // A resting page runs its frames on a timer: wait for the move itself, not display frames.
        await waitFor(page, (s) => JSON.stringify(s.walls[i].painter) !== from && !s.walls[i].moving,
          `the move ${m} to land`, deadline(10000));
        const after = await counts();
        assert.ok(after.drawn > before.drawn, `the move ${m} is drawn: ${after.drawn - before.drawn} pictures in ` +
          `${after.run - before.run} frames`);
      }
    });
  });

  // Every shape of screen: the house between the interface, shot on play and on level complete.
  // A phone gets a notch and a home bar through the page's hook (headless chromium has none).
  describe('at every screen shape', () => {
    const shapes = [
      { name: '540x960', viewport: { width: 540, height: 960 }, deviceScaleFactor: 1 },
      { name: '1280x720', viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 },
      { name: '390x844', ...phone, viewport: { width: 390, height: 844 }, deviceScaleFactor: 3,
        insets: { top: 47, right: 0, bottom: 34, left: 0 } },
      { name: '844x390', ...phone, viewport: { width: 844, height: 390 }, deviceScaleFactor: 3,
        insets: { top: 0, right: 47, bottom: 21, left: 47 } },
      { name: '820x1180', viewport: { width: 820, height: 1180 }, deviceScaleFactor: 1, hasTouch: true },
      { name: '1280x800', viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, userAgent: DESKTOP_UA },
      { name: '360x780', ...phone, viewport: { width: 360, height: 780 }, deviceScaleFactor: 3,
        insets: { top: 32, right: 0, bottom: 24, left: 0 } },
      { name: '1920x1080', viewport: { width: 1920, height: 1080 }, deviceScaleFactor: 1, userAgent: DESKTOP_UA },
      { name: '2560x1080', viewport: { width: 2560, height: 1080 }, deviceScaleFactor: 1, userAgent: DESKTOP_UA },
    ];
    for (const shape of shapes) {
      test(`${shape.name}: the layout, the safe area and the house on play and level complete`, async () => {
        const { name, insets, ...options } = shape;
        const b = await launch(options);
        try {
          const { page } = b;
          await page.goto(server.url + 'index.html');
          await page.evaluate(() => window.housecoat.ready);
          if (insets) await page.evaluate((i) => window.housecoat.setSafeArea(i), insets);
          const menu = await waitForMenu(page);
          const [w, h] = menu.web.canvas;
          const wide = w > h;
          assert.equal(menu.ui.canvases.find((c) => c.path === 'Canvas').layout, wide ? 'landscape' : 'portrait');
          if (insets) {
            await frames(page, 2);
            // Insets come in CSS pixels; the game counts the drawing buffer's pixels, which a dense
            // screen caps below the device's own.
            const r = w / shape.viewport.width;
            const s = await state(page);
            const expected = [insets.left * r, insets.bottom * r,
              w - (insets.left + insets.right) * r, h - (insets.top + insets.bottom) * r];
            assert.equal(s.ui.safeArea.length, 4);
            s.ui.safeArea.forEach((v, k) => assert.ok(Math.abs(v - expected[k]) < 1.5,
              `safe area ${JSON.stringify(s.ui.safeArea)} against ${JSON.stringify(expected)}`));
            const [sx, sy, sw, sh] = s.ui.safeArea;
            for (const g of s.ui.graphics) {
              const [x, y, gw, gh] = g.rect;
              assert.ok(x >= sx - 1 && y >= sy - 1 && x + gw <= sx + sw + 1 && y + gh <= sy + sh + 1,
                `${g.path} ${JSON.stringify(g.rect)} keeps out of the notch and the home bar`);
            }
          }
          const play = await command(page, 'click Canvas/Menu/Play');
          assert.ok(!play.error, `play starts: ${JSON.stringify(play)}`);
          await waitFor(page, (s) => playableWall(s), 'a wall to play');
          await command(page, 'seconds 1.5');
          await frames(page, 3);
          await screenshot(page, `web-play-${name}.png`);
          for (let wall = 0; wall < 4; wall++) {
            // The skip button comes in once the player has been on a wall a while.
            await command(page, 'seconds 21');
            const click = await command(page, 'click Canvas/HUD/SkipWall');
            assert.ok(!click.error, `skip on wall ${wall + 1}: ${JSON.stringify(click)}`);
            // On a phone the skip is a rewarded video, watched to the end.
            const ads = await command(page, 'ads state');
            if (ads.overlay && ads.overlay.showing) await command(page, 'ads result Finished');
            await command(page, 'seconds 1');
          }
          await waitFor(page, (s) => {
            const next = control(s, 'Canvas/LevelCompleted/Next');
            return next && next.reachable;
          }, 'the next button');
          await command(page, 'seconds 2');
          await frames(page, 3);
          await screenshot(page, `web-level-complete-${name}.png`);
        } finally {
          await b.close();
        }
      });
    }
  });

  test('everything the page downloads is at most 600 KB compressed', () => {
    const files = ['index.html', 'housecoat.js', 'housecoat.wasm', 'housecoat.data', 'sw.js', 'manifest.webmanifest',
      ...fs.readdirSync(path.join(dist, 'icons')).filter((f) => f.endsWith('.png')).map((f) => 'icons/' + f)];
    let total = 0;
    for (const f of files) {
      const file = path.join(dist, f);
      // The bytes the server sends: the build's precompressed copy (checked to be this file),
      // or the file gzipped here where there is none.
      const raw = fs.statSync(file).size;
      let gz = gzipSize(file);
      if (fs.existsSync(file + '.gz')) {
        const sent = fs.readFileSync(file + '.gz');
        assert.ok(zlib.gunzipSync(sent).equals(fs.readFileSync(file)), `${f}.gz is a copy of ${f}`);
        gz = sent.length;
      }
      total += gz;
      console.log(`size ${f}: ${raw} bytes raw, ${gz} gzip`);
    }
    console.log(`size total: ${total} gzip`);
    // What a phone waits for before the first frame.
    assert.ok(total <= 600 * 1000, `compressed total ${total} bytes`);
  });

  test('navigation to the first frame of the menu, five fresh loads', async () => {
    const times = [];
    for (let i = 0; i < 5; i++) {
      const t = await coldStart(server.url + 'index.html');
      assert.ok(t.atMenu, 'the menu is up');
      assert.ok(t.menu !== null, 'the menu scene was drawn');
      times.push(t);
    }
    for (const [key, what] of [['loading', 'first frame (loading scene)'], ['menu', 'first menu frame'],
      ['uncovered', 'menu in full view']]) {
      const xs = times.map((t) => t[key]);
      console.log(`load: ${what}: ${xs.map(Math.round).join(', ')} ms; median ${Math.round(median(xs))} ms`);
    }
  });

  // A dense phone screen is drawn within the pixel budget, not at every device pixel: the frame
  // rate must not fall with the screen's density.
  describe('on a dense phone screen', () => {
    const BUDGET = 2500000;
    async function measure(ratio, smoothing = 'auto', resolution = 'full') {
      const b = await launch({ ...phone, viewport: { width: 390, height: 844 }, deviceScaleFactor: ratio });
      try {
        const { page } = b;
        await page.goto(server.url + 'index.html');
        await page.evaluate(() => window.housecoat.ready);
        await waitForMenu(page);
        const mode = await command(page, `edge-smoothing ${smoothing}`);
        const held = await command(page, `resolution ${resolution}`);
        assert.equal(held.mode, resolution);
        const s0 = await state(page);
        const t0 = Date.now();
        await gameFrames(page, 20);
        const s1 = await state(page);
        const seconds = (Date.now() - t0) / 1000;
        return {
          canvas: s1.web.canvas, fps: (s1.frame - s0.frame) / seconds, frameMs: s1.web.frameMs,
          drawnFps: (s1.web.framesDrawn - s0.web.framesDrawn) / seconds, mode,
          samples: s1.web.samples, edgeSmoothing: s1.web.edgeSmoothing, resolution: s1.web.resolution,
        };
      } finally {
        await b.close();
      }
    }

    test('ratio 3 keeps within 2.5 million pixels and the shape of the screen', async (t) => {
      const dense = await measure(3);
      const plain = await measure(1);
      const [w, h] = dense.canvas;
      assert.ok(w * h <= BUDGET, `drawing buffer ${w} x ${h} = ${w * h} pixels`);
      assert.ok(w * h > 0.95 * BUDGET, `not cut more than it must: ${w} x ${h}`);
      assert.ok(Math.abs(w / h - 390 / 844) < 0.01, `the screen's shape: ${w} x ${h}`);
      assert.deepEqual(plain.canvas, [390, 844], 'ratio 1 keeps every pixel');
      t.diagnostic(`390 x 844 at ratio 3: ${w} x ${h}, ${dense.fps.toFixed(1)} fps, main thread ` +
        `${dense.frameMs.toFixed(2)} ms a frame; at ratio 1: ${plain.fps.toFixed(1)} fps, ${plain.frameMs.toFixed(2)} ms`);
    });

    // Past a million pixels the buffer has no multisampling; at two buffer pixels or more a CSS
    // pixel its stairs are too fine to see, and the pass is not worth its cost there; drawn
    // coarser (the buffer stepped down for slow frames) it gets the pass. Below a million pixels,
    // multisampling does the work and the pass stays off.
    test('edges are smoothed by multisampling, by dense pixels or by the pass', async (t) => {
      const dense = await measure(3);
      assert.equal(dense.samples, 0, 'a dense buffer is drawn without multisampling');
      assert.equal(dense.edgeSmoothing, false, 'and its own pixels are fine enough');
      assert.equal(dense.mode.mode, 'auto');
      const asked = await measure(3, 'on');
      assert.equal(asked.edgeSmoothing, true, 'the pass runs when asked for');
      // As a player gets it: the buffer chooses its size from the frames, between the screen's
      // CSS pixels and the budget's top, and a buffer stepped below two pixels a CSS pixel is
      // smoothed by the pass.
      const chosen = await measure(3, 'auto', 'auto');
      const ppc = chosen.resolution.pixelsPerCssPixel;
      assert.ok(ppc >= 1 - 1e-9 && ppc <= chosen.resolution.highest + 1e-9, `within its range: ${JSON.stringify(chosen.resolution)}`);
      assert.ok(Math.abs(chosen.canvas[0] / chosen.canvas[1] - 390 / 844) < 0.01, `the screen's shape: ${chosen.canvas}`);
      assert.equal(chosen.edgeSmoothing, ppc < 2, `the pass at ${ppc.toFixed(2)} pixels a CSS pixel`);
      const plain = await measure(1);
      assert.equal(plain.edgeSmoothing, plain.samples < 2,
        `at ratio 1 the pass runs only without multisampling (${plain.samples} samples)`);
      const bare = await measure(3, 'off');
      assert.equal(bare.edgeSmoothing, false, 'the pass can be turned off');
      t.diagnostic(`ratio 3 (${dense.canvas.join(' x ')}): ${dense.drawnFps.toFixed(1)} frames drawn a second with ` +
        `the pass, ${bare.drawnFps.toFixed(1)} without; ratio 1: ${plain.samples} samples, ` +
        `${plain.drawnFps.toFixed(1)} frames drawn a second`);
    });
  });
});
