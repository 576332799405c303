// The page speaks to a screen reader: a live region says the level and wall, the swipes against
// par after each move, a finished wall, the level complete with its stars and the page's notices;
// the canvas is labelled; Tab moves the game's focus over its controls and, past the last (Shift+Tab:
// before the first), on to the page's own, and back; the browser's prefers-reduced-motion turns
// reduced motion on.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { DESKTOP_UA, command, dist, findChromium, frames, gameFrames, launch, openAtMenu, pressMoves, playableWall, startServer,
  state, waitFor } from './harness.mjs';

const chromiumPath = findChromium();
const built = fs.existsSync(path.join(dist, 'housecoat.wasm'));
const skip = !chromiumPath ? 'no chromium on PATH (or HC_CHROMIUM)' : !built ? `no web build in ${dist}` : false;
const desktop = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, userAgent: DESKTOP_UA };

const voice = (page) => page.evaluate(() => ({
  lines: window.housecoatVoice.lines.slice(),
  now: document.getElementById('hc-voice').textContent,
}));

describe('the page\'s voice', { skip }, () => {
  let server;
  before(async () => {
    server = await startServer();
  });
  after(() => server && server.stop());

  test('the live region reads a level played by the keyboard alone', async () => {
    const b = await launch(desktop);
    try {
      const { page } = b;
      await openAtMenu(page, server.url + 'index.html');
      const region = await page.evaluate(() => {
        const r = document.getElementById('hc-voice');
        const c = document.getElementById('canvas');
        return { role: r.getAttribute('role'), live: r.getAttribute('aria-live'), label: c.getAttribute('aria-label'),
          canvasRole: c.getAttribute('role') };
      });
      assert.equal(region.role, 'status');
      assert.equal(region.live, 'polite');
      assert.equal(region.canvasRole, 'application');
      assert.match(region.label, /housecoat/);
      assert.equal((await voice(page)).now, 'Level 1');

      // Tab: the game's focus moves and the page's focus stays on the game.
      await page.focus('#canvas');
      await page.keyboard.press('Tab');
      const focused = await waitFor(page, (s) => s.accessibility.focus !== null, 'the focus on a control');
      assert.ok(focused.accessibility.focusVisible);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
      // Tab round to the play control and press it with Enter.
      for (let i = 0; i < 8 && (await state(page)).accessibility.focus !== 'Canvas/Menu/Play'; ++i) {
        await page.keyboard.press('Tab');
        await frames(page, 2);
      }
      assert.equal((await state(page)).accessibility.focus, 'Canvas/Menu/Play');
      await page.keyboard.press('Enter');
      let s = await waitFor(page, (t) => t.game.levelStarted && playableWall(t), 'the first wall');
      assert.equal((await voice(page)).now, 'Level 1, wall 1 of 4');

      // Each wall by the arrow keys: every swipe said against par, then the wall finished.
      const said = async (text, what) => {
        await page.waitForFunction((t) => window.housecoatVoice.lines.includes(t), text, { timeout: 10000 })
          .catch(async () => assert.fail(`${what}: "${text}" never said; said ${JSON.stringify((await voice(page)).lines)}`));
      };
      for (let wall = 1; wall <= 4; ++wall) {
        s = await waitFor(page, (t) => playableWall(t), `wall ${wall}`);
        if (wall > 1) await said(`wall ${wall} of 4`, 'the next wall');
        const { moves } = await command(page, 'solve');
        const par = s.game.par;
        for (let n = 0; n < moves.length; ++n) {
          await page.evaluate(() => { window.housecoatVoice.lines.length = 0; });
          await pressMoves(page, [moves[n]]);
          await said(`${n + 1} ${n === 0 ? 'swipe' : 'swipes'}${par ? `, par ${par}` : ''}`, `wall ${wall}, move ${n + 1}`);
        }
        const count = moves.length;
        await said(`Wall ${wall} finished in ${count} ${count === 1 ? 'swipe' : 'swipes'}`, `wall ${wall}`);
      }
      s = await waitFor(page, (t) => t.game.levelCompleted && t.game.stars !== null, 'the level complete');
      const stars = s.game.stars;
      await said(`Level 1 complete, ${stars} ${stars === 1 ? 'star' : 'stars'}`, 'the level');

      // A notice of the page is said as it shows.
      await page.evaluate(() => document.getElementById('notice').classList.add('showing'));
      await frames(page, 2);
      assert.match((await voice(page)).now, /cannot be saved/);
    } finally {
      await b.close();
    }
  });

  test('Tab past the last control leaves the canvas for the page, and comes back', async () => {
    const b = await launch(desktop);
    try {
      const { page } = b;
      await openAtMenu(page, server.url + 'index.html');
      // A control of the page's own after the canvas, as a page round the game would have.
      await page.evaluate(() => {
        const button = document.createElement('button');
        button.id = 'after';
        button.textContent = 'after the game';
        button.addEventListener('click', () => { button.dataset.pressed = String(Number(button.dataset.pressed || 0) + 1); });
        document.body.appendChild(button);
      });
      const active = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
      const focusNow = async () => { await gameFrames(page, 2); return (await state(page)).accessibility; };

      // Forwards over the menu's controls, each once, then out to the page's control.
      await page.focus('#canvas');
      const walk = [];
      for (let i = 0; i < 20 && (await active()) === 'canvas'; ++i) {
        await page.keyboard.press('Tab');
        const a = await focusNow();
        if ((await active()) === 'canvas') walk.push(a.focus);
      }
      assert.equal(await active(), 'after', `Tab leaves the canvas after ${JSON.stringify(walk)}`);
      assert.ok(walk.length >= 3 && new Set(walk).size === walk.length && !walk.includes(null),
        `Tab walked every control once before leaving: ${JSON.stringify(walk)}`);
      let a = await focusNow();
      assert.equal(a.focus, null, 'the game gives its focus up');
      assert.equal(a.focusVisible, false, 'and its ring');

      // Keys on the page's control are its own: Enter presses it and starts no level.
      await page.keyboard.press('Enter');
      await gameFrames(page, 4);
      assert.equal(await page.evaluate(() => document.getElementById('after').dataset.pressed), '1');
      assert.equal((await state(page)).game.levelStarted, false, 'Enter on the page\'s control is not the game\'s');

      // Shift+Tab back into the canvas: the game's last control.
      await page.keyboard.press('Shift+Tab');
      a = await focusNow();
      assert.equal(await active(), 'canvas');
      assert.equal(a.focus, walk[walk.length - 1]);
      assert.ok(a.focusVisible);

      // Backwards over them to the first, then out before it.
      for (let i = walk.length - 2; i >= 0; --i) {
        await page.keyboard.press('Shift+Tab');
        assert.equal((await focusNow()).focus, walk[i], 'Shift+Tab walks back');
      }
      await page.keyboard.press('Shift+Tab');
      assert.notEqual(await active(), 'canvas', 'Shift+Tab before the first control leaves the canvas');
      assert.equal((await focusNow()).focus, null);

      // And Tab from outside comes in on the first.
      for (let i = 0; i < 4 && (await active()) !== 'canvas'; ++i) await page.keyboard.press('Tab');
      assert.equal(await active(), 'canvas');
      assert.equal((await focusNow()).focus, walk[0], 'Tab into the canvas: the first control');
    } finally {
      await b.close();
    }
  });

  test('the browser\'s wish for less motion turns reduced motion on until the player says otherwise', async () => {
    const b = await launch({ ...desktop, reducedMotion: 'reduce' });
    try {
      const { page } = b;
      const s = await openAtMenu(page, server.url + 'index.html');
      assert.equal(s.accessibility.systemReducedMotion, true);
      assert.equal(s.accessibility.reducedMotion, true);
      assert.equal(s.prefs.reduced_motion, undefined, 'nothing is saved for the system\'s wish');
      await command(page, 'reduced-motion off');
      assert.equal((await state(page)).accessibility.reducedMotion, false, 'the player\'s own choice wins');
    } finally {
      await b.close();
    }
  });
});
