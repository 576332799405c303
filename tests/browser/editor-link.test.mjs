// A link with a wall's code after '#': the page opens the wall in the editor, ready to paint,
// and the wall is painted to the last tile by touch. A link with a bad code says why and the
// game stays at its menu.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { Touchscreen, atMenu, command, deadline, dist, findChromium, launch, phone, startServer,
  waitFor } from './harness.mjs';

const chromiumPath = findChromium();
const built = fs.existsSync(path.join(dist, 'housecoat.wasm'));
const skip = !chromiumPath ? 'no chromium on PATH (or HC_CHROMIUM)' : !built ? `no web build in ${dist}` : false;

// Walls/6x7/3 of the catalogue, shared.
const CODE = 'AWUABAAwDDEMQwolgrU';
const SWIPE = { right: [40, 0], left: [-40, 0], up: [0, -40], down: [0, 40] };

describe('a shared wall in the browser', { skip }, () => {
  let server;
  before(async () => {
    server = await startServer();
  });
  after(() => server && server.stop());

  test('a link with the code opens the wall to play, and touch paints it', async () => {
    const b = await launch(phone);
    try {
      const { page } = b;
      await page.goto(server.url + 'index.html#' + CODE);
      await page.evaluate(() => window.housecoat.ready);
      const s = await waitFor(page, (x) => x.editor && x.editor.playing && x.walls.some((w) => w.painterVisible),
        'the linked wall ready to paint', 40000);
      assert.equal(s.scene, 'WallEditor');
      assert.equal(s.editor.code, CODE, 'the wall opened is the one the code holds');
      const moves = s.editor.verdict.solution;
      assert.ok(moves.length > 0);
      const touch = await Touchscreen.of(page);
      const from = [180, 300];
      for (const move of moves) {
        const [dx, dy] = SWIPE[move];
        await touch.swipe(from[0], from[1], from[0] + dx, from[1] + dy);
        await waitFor(page, (x) => !x.walls.some((w) => w.moving), 'the painter to land', 10000);
      }
      const end = await waitFor(page, (x) => x.editor.playFinished, 'the wall painted', 10000);
      assert.equal(end.editor.playSwipes, moves.length, 'one move per swipe');
      assert.ok(end.walls[0].isFullyPainted);
      // Progress is untouched: no level was counted up.
      assert.equal((await command(page, 'pref get level')).value, null);
    } finally {
      await b.close();
    }
  });

  test('a link with a bad code says why and nothing else happens', async () => {
    const b = await launch(phone);
    try {
      const { page } = b;
      await page.goto(server.url + 'index.html#' + CODE.slice(0, -2) + 'zz');
      await page.evaluate(() => window.housecoat.ready);
      await waitFor(page, atMenu, 'the menu', 40000);
      await page.waitForFunction(() => window.housecoat.linkedWall, null, { timeout: deadline(10000) });
      const answer = await page.evaluate(() => window.housecoat.linkedWall);
      assert.match(answer.error, /does not check out|cut short/);
      const note = await page.textContent('#wall-link');
      assert.ok(note.includes(answer.error), `the page says why: ${note}`);
      assert.ok(atMenu(await command(page, 'state')), 'the game stays at its menu');
    } finally {
      await b.close();
    }
  });

  test('in the editor, copy gives a link to the wall and a pasted link opens it', async () => {
    const b = await launch(phone);
    try {
      const { page } = b;
      await page.goto(server.url + 'index.html');
      await page.evaluate(() => window.housecoat.ready);
      await waitFor(page, atMenu, 'the menu', 40000);
      await command(page, 'editor');
      await waitFor(page, (x) => x.editor, 'the editor', 10000);
      await command(page, 'editor-open ' + CODE);
      const clip = (type, text) => page.evaluate(([t, v]) => {
        const data = new DataTransfer();
        if (v) data.setData('text/plain', v);
        document.dispatchEvent(new ClipboardEvent(t, { clipboardData: data, bubbles: true, cancelable: true }));
        return data.getData('text/plain');
      }, [type, text]);
      const link = await clip('copy');
      assert.ok(link.endsWith('index.html#' + CODE), `copied: ${link}`);
      await command(page, 'editor-new 5 5');
      await clip('paste', link);
      const s = await command(page, 'state');
      assert.equal(s.editor.code, CODE, 'the pasted link opens its wall');
      // A pasted bad code says why, in the game, and leaves the wall alone.
      await clip('paste', 'hello');
      const after = await command(page, 'state');
      assert.equal(after.editor.code, CODE);
      assert.match(after.editor.message, /^That is no wall code/);
    } finally {
      await b.close();
    }
  });
  describe("links that hold no wall say so in a player's words, and the game stays at its menu", () => {
    const cases = [
      { name: 'a broken escape', hash: '%E0%A4%A' },
      { name: 'a good code and a lone %', hash: CODE + '%' },
      { name: 'a code with a space in it', hash: CODE.slice(0, 6) + '%20' + CODE.slice(6) },
      { name: 'a code of a megabyte', hash: 'A'.repeat(1 << 20) },
    ];
    for (const c of cases) {
      test(c.name, async () => {
        const b = await launch(phone);
        try {
          const { page, consoleLines } = b;
          await page.goto(server.url + 'index.html#' + c.hash);
          await page.evaluate(() => window.housecoat.ready);
          await waitFor(page, atMenu, 'the menu', 40000);
          await page.waitForSelector('#wall-link.showing', { timeout: 10000 });
          const note = await page.textContent('#wall-link');
          assert.match(note, /^This link holds no wall the game can open: .+\.$/, note);
          assert.doesNotMatch(note, /usage|line too long|skipped|URI|malformed|editor-link/i, note);
          assert.ok(note.length < 200, 'a short note');
          assert.deepEqual(consoleLines.filter((l) => l.startsWith('pageerror')), [], 'nothing thrown');
          assert.ok(atMenu(await command(page, 'state')), 'the game stays at its menu');
        } finally {
          await b.close();
        }
      });
    }
  });
});
