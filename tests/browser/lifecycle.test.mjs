// A page's life around the game: a new build served while an older one is kept offline, and
// saves still waiting when the player leaves the page.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { atMenu, command, dist, findChromium, launch, openAtMenu, phone, savedLevel, settled, startServer,
  storage, waitFor, waitForPage } from './harness.mjs';

const chromiumPath = findChromium();
const built = fs.existsSync(path.join(dist, 'housecoat.wasm'));
const skip = !chromiumPath ? 'no chromium on PATH (or HC_CHROMIUM)' : !built ? `no web build in ${dist}` : false;

// The build's marks, written into a copy of it: what a page shows it runs.
const markOf = (page) => page.evaluate(() => ({
  page: (document.querySelector('meta[name=hc-build]') || {}).content || null,
  program: window.hcProgramBuild || null,
}));

// Turns the copy in dir into another build: its page and program carry the mark, its worker a new
// version. Changed files lose their precompressed copies, as a fresh build would remake them.
function stampBuild(dir, mark) {
  const edit = (name, change) => {
    const file = path.join(dir, name);
    fs.writeFileSync(file, change(fs.readFileSync(file, 'utf8')));
    fs.rmSync(file + '.gz', { force: true });
  };
  edit('index.html', (t) => t.replace('<head>', `<head>\n<meta name="hc-build" content="${mark}">`));
  edit('housecoat.js', (t) => `${t}\nwindow.hcProgramBuild = ${JSON.stringify(mark)};\n`);
  edit('sw.js', (t) => t.replace(/const VERSION = '[^']*'/, `const VERSION = '${mark}'`));
  refreshDigests(dir);
}

// The worker keeps only files whose SHA-256 is the one it lists: a copy changed here is listed anew.
function refreshDigests(dir) {
  const file = path.join(dir, 'sw.js');
  const text = fs.readFileSync(file, 'utf8').replace(/'([^']+)': '[0-9a-f]{64}'/g, (all, name) =>
    `'${name}': '${crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, name))).digest('hex')}'`);
  fs.writeFileSync(file, text);
  fs.rmSync(file + '.gz', { force: true });
}

// Files a month old: without an explicit freshness, a browser's cache heuristically keeps such
// files for days (a tenth of their age), as it would from most static hosts.
function ageFiles(dir, days) {
  const when = new Date(Date.now() - days * 86400e3);
  for (const entry of fs.readdirSync(dir, { recursive: true })) fs.utimesSync(path.join(dir, entry), when, when);
}

describe("a page's life", { skip }, () => {
  let server;
  before(async () => {
    server = await startServer();
  });
  after(() => server && server.stop());

  test('a new build is fetched while the kept one plays, replaces it on the next start, and is what then plays offline', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hc-builds-'));
    fs.cpSync(dist, dir, { recursive: true });
    stampBuild(dir, 'build-a');
    ageFiles(dir, 30);
    const own = await startServer(dir);
    const b = await launch(phone);
    try {
      const { page, context } = b;
      await openAtMenu(page, own.url + 'index.html');
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();  // from now on the worker answers the page's requests
      await page.evaluate(() => window.housecoat.ready);
      assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller), 'the worker controls the page');
      assert.deepEqual(await markOf(page), { page: 'build-a', program: 'build-a' });
      assert.deepEqual(await page.evaluate(() => caches.keys()), ['housecoat-build-a']);

      stampBuild(dir, 'build-b');
      // The start that finds the new build is the kept one's, at once; the new one is fetched
      // meanwhile and kept whole in place of the old.
      await page.reload();
      await page.evaluate(() => window.housecoat.ready);
      assert.deepEqual(await markOf(page), { page: 'build-a', program: 'build-a' }, 'this start is the kept build');
      await waitForPage(page, async () => (await caches.keys()).join() === 'housecoat-build-b', null,
        'the new build kept in place of the old');
      await page.reload();
      await page.evaluate(() => window.housecoat.ready);
      await waitFor(page, atMenu, 'the menu of the new build', 30000);
      assert.deepEqual(await markOf(page), { page: 'build-b', program: 'build-b' }, 'the next start runs the new build');

      // What is kept now is the new build, whole.
      await context.setOffline(true);
      await page.reload();
      await page.evaluate(() => window.housecoat.ready);
      await waitFor(page, atMenu, 'the menu offline', 30000);
      assert.deepEqual(await markOf(page), { page: 'build-b', program: 'build-b' }, 'offline, the new build runs');
    } finally {
      await b.context.setOffline(false);
      await b.close();
      own.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  describe('a save still waiting when the page goes', () => {
    // The save is pending: its write failed once and the next try is half a minute away. The
    // page's visibilitychange is kept from it, so only its pagehide can write the save in time.
    // Every flush asked for is noted in localStorage, which outlives the page. The last case
    // lets no flush happen, and the save is lost: the waiting save was real.
    const cases = [
      { name: 'navigating away writes it on pagehide', leave: (page) => page.goto('about:blank'), found: 2,
        flushes: [true] },
      { name: 'closing the tab writes it on pagehide', leave: (page) => page.close(), found: 2, flushes: [true] },
      { name: 'with no flush as the page goes, it is lost', leave: (page) => page.goto('about:blank'), found: 1,
        flushes: [true], noFlush: true },
    ];
    for (const c of cases) {
      test(c.name, async () => {
        const b = await launch(phone);
        try {
          const { page, context } = b;
          await openAtMenu(page, server.url + 'index.html');
          assert.equal((await settled(page)).failed, 0);
          await page.evaluate((noFlush) => {
            window.addEventListener('visibilitychange', (e) => e.stopImmediatePropagation(), true);
            const s = window.Module.hcStorage;
            const flush = s.flush;
            localStorage.setItem('flushes', '[]');
            s.flush = function (leaving) {
              localStorage.setItem('flushes', JSON.stringify([...JSON.parse(localStorage.getItem('flushes')), !!leaving]));
              if (!noFlush) flush.apply(this, arguments);
            };
            const openDB = s.openDB;
            s.openDB = (callback) => {
              s.openDB = openDB;
              callback(new Error('not this time'));
            };
            s.retryMs = 20000;
          }, !!c.noFlush);
          await command(page, 'pref set level int 2');
          const waiting = await storage(page);
          assert.equal(waiting.idle, false, JSON.stringify(waiting));
          assert.equal(waiting.failed, 1);
          assert.notEqual(await savedLevel(page), 2, 'not yet in IndexedDB');

          await c.leave(page);
          const fresh = await context.newPage();
          const s = await openAtMenu(fresh, server.url + 'index.html');
          assert.equal(s.game.level, c.found);
          assert.deepEqual(await fresh.evaluate(() => JSON.parse(localStorage.getItem('flushes'))), c.flushes);
        } finally {
          await b.close();
        }
      });
    }
  });
});
