// Saving under faults: the page goes while a save is being written, IndexedDB answers late or
// throws, and tabs hand the saves to one another. Whatever was asked to be saved is there when
// the game comes back, and play goes on.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { answerNextWriteLate } from './faults.mjs';
import { atMenu, command, dist, findChromium, frames, launch, openAtMenu, phone, savedLevel, settled, started,
  startServer, state, storage, waitFor } from './harness.mjs';

const chromiumPath = findChromium();
const built = fs.existsSync(path.join(dist, 'housecoat.wasm'));
const skip = !chromiumPath ? 'no chromium on PATH (or HC_CHROMIUM)' : !built ? `no web build in ${dist}` : false;

describe('saving under faults', { skip }, () => {
  let server;
  before(async () => {
    server = await startServer();
  });
  after(() => server && server.stop());

  describe('the page goes while the save is being written', () => {
    // The moment the game's write has begun (its transaction asked for, the files put), the page
    // is reloaded or navigated from, in the same task: the write never gets to finish by itself.
    const cases = [
      { name: 'a reload', how: 'reload' },
      { name: 'a navigation', how: 'navigate' },
      { name: 'a navigation while the database is still being opened', how: 'navigate', slowOpen: true },
    ];
    for (const c of cases) {
      test(`${c.name}: the level is there when the game comes back`, async () => {
        const b = await launch(phone);
        try {
          const { page } = b;
          const url = server.url + 'index.html';
          await openAtMenu(page, url);
          assert.equal((await settled(page)).failed, 0);
          await page.evaluate(([how, slowOpen]) => {
            const s = window.Module.hcStorage;
            const write = s.write, openDB = s.openDB;
            s.write = function () {
              s.write = write;
              // The write's database comes later than the page's end: only its ask is under way.
              if (slowOpen) s.openDB = (callback) => { s.openDB = openDB; setTimeout(() => openDB(callback), 5000); };
              const r = write.apply(this, arguments);
              localStorage.setItem('left-while-writing', String(s.busy));
              if (how === 'reload') location.reload();
              else location.href = 'about:blank';
              return r;
            };
          }, [c.how, !!c.slowOpen]);
          const gone = page.waitForNavigation({ url: c.how === 'reload' ? url : 'about:blank' });
          await command(page, 'pref set level int 2');
          await gone;
          if (c.how !== 'reload') await page.goto(url);
          await started(page);
          const s = await waitFor(page, atMenu, 'the menu', 30000);
          assert.equal(await page.evaluate(() => localStorage.getItem('left-while-writing')), 'true',
            'the page went with the write under way');
          assert.equal(s.game.level, 2, 'the level saved as the page went');
        } finally {
          await b.close();
        }
      });
    }
  });
  test('a write that answers late (after the wait for it ran out) does not stop the only tab', async () => {
    const b = await launch(phone);
    try {
      const { page } = b;
      await openAtMenu(page, server.url + 'index.html');
      const before = await settled(page);
      // The next write is made at once, but the page hears of it 6 s later: after the 4 s the
      // game waits before it gives a write up and tries again.
      await answerNextWriteLate(page, 6000);
      await command(page, 'pref set level int 2');
      await page.waitForFunction(() => window.housecoat.storage().stalls > 0, null, { timeout: 15000 });
      await page.waitForFunction(() => window.lateAnswer, null, { timeout: 15000 });
      const s = await settled(page);
      assert.equal(s.stopped, false, JSON.stringify(s));
      assert.equal(s.refused, 0);
      assert.ok(s.generation > before.generation);
      assert.equal(await page.isVisible('#elsewhere'), false, 'no "another tab" screen');
      assert.equal(await savedLevel(page), 2);
      // And the saves go on.
      await command(page, 'pref set level int 3');
      await settled(page);
      assert.equal(await savedLevel(page), 3);
      assert.equal(await page.isVisible('#notice'), false, 'the notice has gone once saving works');
    } finally {
      await b.close();
    }
  });

  test('a put that throws is the save notice, and the game plays on', async () => {
    const b = await launch(phone);
    try {
      const { page } = b;
      await page.addInitScript(() => {
        const put = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function () {
          if (window.quotaFull) throw new DOMException('Quota exceeded', 'QuotaExceededError');
          return put.apply(this, arguments);
        };
      });
      await openAtMenu(page, server.url + 'index.html');
      await page.evaluate(() => { window.quotaFull = true; });
      await command(page, 'pref set level int 2');
      await page.waitForSelector('#notice.showing', { timeout: 10000 });
      const s = await storage(page);
      assert.ok(s.failed >= 1 && /quota/i.test(s.lastError), JSON.stringify(s));
      // The game's own frames go on, and it plays.
      const f0 = (await state(page)).frame;
      await frames(page, 10);
      assert.ok((await state(page)).frame > f0, 'frames after the failed write');
      await command(page, 'click Canvas/Menu/Play');
      await waitFor(page, (x) => x.game.levelStarted, 'play to start');
      // Once the storage takes writes again, what waited is written and the notice goes.
      await page.evaluate(() => { window.quotaFull = false; });
      await page.waitForFunction(() => !document.getElementById('notice').classList.contains('showing'), null,
        { timeout: 15000 });
      assert.equal(await savedLevel(page), 2);
    } finally {
      await b.close();
    }
  });

  describe('tabs handing the saves over', () => {
    test('"Play here" on a tab whose game was taken brings the game back to it', async () => {
      const b = await launch(phone);
      try {
        const a = b.page;
        const url = server.url + 'index.html';
        await openAtMenu(a, url);
        const other = await b.context.newPage();
        await other.goto(url);
        await other.waitForSelector('#elsewhere.showing', { timeout: 15000 });
        await other.click('#take-over');
        await started(other);
        await waitFor(other, atMenu, 'the menu in the other tab', 30000);
        await a.waitForSelector('#elsewhere.showing', { timeout: 10000 });
        // Back to the first: it reloads to take the saves over again.
        await Promise.all([a.waitForNavigation(), a.click('#take-over')]);
        await started(a);
        const s = await waitFor(a, atMenu, 'the menu back in the first tab', 30000);
        assert.equal(s.scene, 'GameplayScene');
        assert.equal((await storage(a)).owner, true);
        await other.waitForSelector('#elsewhere.showing', { timeout: 10000 });
        assert.equal((await storage(other)).stopped, true, 'the other tab stopped');
      } finally {
        await b.close();
      }
    });

    test('a waiting tab plays once the tab that had the game closes', async () => {
      const b = await launch(phone);
      try {
        const a = b.page;
        const url = server.url + 'index.html';
        await openAtMenu(a, url);
        await command(a, 'pref set level int 2');
        await settled(a);
        const other = await b.context.newPage();
        await other.goto(url);
        await other.waitForSelector('#elsewhere.showing', { timeout: 15000 });
        await a.close();
        await started(other);
        const s = await waitFor(other, atMenu, 'the menu in the waiting tab', 30000);
        assert.equal(s.game.level, 2, 'with the saves the first tab left');
        assert.equal(await other.isVisible('#elsewhere'), false);
      } finally {
        await b.close();
      }
    });
  });
});
