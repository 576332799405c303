// The save notice ("Progress cannot be saved in this browser") shows while play goes on: at every
// shape the page plays, on the menu, a wall being played, the level's end and the editor, it
// covers none of the game's texts, pictures or controls and stays inside the safe area.
// HC_SHOTS=DIR keeps a screenshot of each.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { DESKTOP_UA, command, control, deadline, dist, findChromium, launch, openAtMenu, phone,
  playableWall, startServer, waitFor } from './harness.mjs';

const chromiumPath = findChromium();
const built = fs.existsSync(path.join(dist, 'housecoat.wasm'));
const skip = !chromiumPath ? 'no chromium on PATH (or HC_CHROMIUM)' : !built ? `no web build in ${dist}` : false;
const shots = process.env.HC_SHOTS || null;

const PHONE_SHAPES = [[360, 640], [360, 780], [390, 844], [540, 960], [820, 1180], [844, 390], [1280, 720],
  [1920, 1080], [2560, 1080]].map(([w, h]) => ({ w, h }));
// A phone with a notch and a home bar, upright and on its side.
const NOTCHED = [{ w: 390, h: 844, safe: { top: 47, right: 0, bottom: 34, left: 0 } },
  { w: 844, h: 390, safe: { top: 0, right: 47, bottom: 21, left: 47 } }];
const DESKTOP_SHAPES = [[1280, 720], [1920, 1080], [2560, 1080], [844, 390], [540, 960]].map(([w, h]) => ({ w, h }));

// The notice's box and whatever of the game's it overlaps, read at one moment; every rectangle in
// CSS pixels from the page's top-left. A picture the size of the whole screen is the shade under
// a panel, not something to read or press.
function look(page) {
  return page.evaluate(() => {
    const s = window.housecoat.command('state ui controls');
    const [W, H] = s.ui.screen;
    const k = innerWidth / W;
    const box = ([x, y, w, h]) => ({ left: x * k, top: (H - y - h) * k, right: (x + w) * k, bottom: (H - y) * k });
    const notice = document.getElementById('notice');
    const n = notice.getBoundingClientRect();
    const items = [...s.ui.graphics, ...s.controls.filter((c) => c.active)]
      .filter((g) => !(g.rect[2] >= W && g.rect[3] >= H))
      .map((g) => ({ path: g.path + (g.text ? ` "${g.text}"` : ''), ...box(g.rect) }))
      .filter((r) => r.right > 0 && r.left < innerWidth && r.bottom > 0 && r.top < innerHeight);
    const covered = items.filter((r) => r.right > n.left && r.left < n.right && r.bottom > n.top && r.top < n.bottom);
    return {
      showing: getComputedStyle(notice).display !== 'none' && n.width > 0,
      notice: { left: n.left, top: n.top, right: n.right, bottom: n.bottom },
      safe: box(s.ui.safeArea),
      covered: covered.map((r) => r.path),
      items: items.length,
      scene: s.scene,
    };
  });
}

// Until the game has laid the new shape out and the page has placed the notice twice since.
async function settle(page, { w, h }) {
  await page.waitForFunction(([cw, ch]) => {
    const s = window.housecoat.command('state ui');
    return innerWidth === cw && innerHeight === ch && Math.abs(s.ui.screen[1] * (cw / s.ui.screen[0]) - ch) <= 2;
  }, [w, h], { timeout: deadline(20000) });
  const placed = await page.evaluate(() => window.housecoat.noticePlaced);
  await page.waitForFunction((n) => window.housecoat.noticePlaced >= n + 2, placed, { timeout: deadline(20000) });
}

async function checkShapes(page, profile, where, shapes) {
  for (const shape of shapes) {
    const name = `${profile} ${where} ${shape.w}x${shape.h}${shape.safe ? ' notched' : ''}`;
    await page.evaluate((safe) => window.housecoat.setSafeArea(safe || null), shape.safe || null);
    await page.setViewportSize({ width: shape.w, height: shape.h });
    await settle(page, shape);
    const seen = await look(page);
    if (shots) await page.screenshot({ path: path.join(shots, `notice-${name.replace(/ /g, '-')}.png`) });
    assert.ok(seen.showing, `${name}: the notice shows`);
    assert.ok(seen.items > 0, `${name}: the game's interface is read`);
    assert.deepEqual(seen.covered, [], `${name}: the notice at ${JSON.stringify(seen.notice)} covers them`);
    const { notice: n, safe } = seen;
    assert.ok(n.left >= safe.left && n.right <= safe.right && n.top >= safe.top && n.bottom <= safe.bottom,
      `${name}: the notice ${JSON.stringify(n)} is inside the safe area ${JSON.stringify(safe)}`);
  }
}

describe('the save notice', { skip }, () => {
  let server;
  before(async () => {
    server = await startServer();
    if (shots) fs.mkdirSync(shots, { recursive: true });
  });
  after(() => server && server.stop());

  const profiles = [
    { name: 'phone', options: phone, shapes: [...PHONE_SHAPES, ...NOTCHED] },
    { name: 'desktop', options: { viewport: { width: 1280, height: 720 }, userAgent: DESKTOP_UA }, shapes: DESKTOP_SHAPES },
  ];
  for (const p of profiles) {
    test(`${p.name}: covers nothing of the game's at any shape`, async () => {
      const b = await launch(p.options);
      try {
        const { page } = b;
        // The storage refuses every write from here on: the notice stays all along.
        await page.addInitScript(() => {
          const put = IDBObjectStore.prototype.put;
          IDBObjectStore.prototype.put = function () {
            if (window.quotaFull) throw new DOMException('Quota exceeded', 'QuotaExceededError');
            return put.apply(this, arguments);
          };
        });
        await openAtMenu(page, server.url + 'index.html');
        await page.evaluate(() => { window.quotaFull = true; });
        await command(page, 'pref set level int 1');
        await page.waitForSelector('#notice.showing', { timeout: deadline(10000) });
        await checkShapes(page, p.name, 'menu', p.shapes);

        // A wall being played, with the skip and the tip in.
        await page.setViewportSize(p.options.viewport);
        await command(page, 'click Canvas/Menu/Play');
        await waitFor(page, (s) => playableWall(s) && !s.faders.length, 'a wall to play', 20000);
        await command(page, 'seconds 21');
        await waitFor(page, (s) => (control(s, 'Canvas/HUD/SkipWall') || {}).reachable, 'the skip button', 20000);
        await checkShapes(page, p.name, 'play', p.shapes);

        // The level's end: every wall skipped.
        for (let wall = 0; wall < 4; wall++) {
          await command(page, 'seconds 21');
          await command(page, 'click Canvas/HUD/SkipWall');
          const ads = await command(page, 'ads state');
          if (ads.overlay && ads.overlay.showing) await command(page, 'ads result Finished');
          await command(page, 'seconds 1');
        }
        await waitFor(page, (s) => (control(s, 'Canvas/LevelCompleted/Next') || {}).reachable, 'the level\'s end', 30000);
        await command(page, 'seconds 2');
        await checkShapes(page, p.name, 'level-end', p.shapes);

        // The wall editor, full of small controls.
        await command(page, 'editor');
        await waitFor(page, (s) => s.scene === 'WallEditor' && s.editor && !s.faders.length, 'the editor', 20000);
        await checkShapes(page, p.name, 'editor', p.shapes);
        assert.ok(await page.isVisible('#notice'), 'the notice still shows: the storage still refuses');
      } finally {
        await b.close();
      }
    });
  }
});
