// The game over a bad network (a local proxy that stalls, cuts or drops what it is told to): an
// installed game starts from its copy whatever the network does, a download that breaks says so,
// a deploy whose files do not all arrive never mixes two builds, and nothing unchanged is
// downloaded twice.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { atMenu, dist, findChromium, launch, phone, startServer, waitFor, waitForPage } from './harness.mjs';
import { buildMarks, stampBuild } from './faults.mjs';
import { startProxy } from './proxy.mjs';

const chromiumPath = findChromium();
const built = fs.existsSync(path.join(dist, 'housecoat.wasm'));
const skip = !chromiumPath ? 'no chromium on PATH (or HC_CHROMIUM)' : !built ? `no web build in ${dist}` : false;

// The worker's list of the build's files: each with its SHA-256, or (a worker of an older build,
// so that a test fails there on its fault, not on waiting for the copy) a plain list.
const kept = () => {
  const sw = fs.readFileSync(path.join(dist, 'sw.js'), 'utf8');
  const hashed = [...sw.matchAll(/'([^']+)': '[0-9a-f]{64}'/g)].map((m) => m[1]);
  const plain = /const FILES = \[([^\]]*)\]/.exec(sw);
  return hashed.length || !plain ? hashed : [...plain[1].matchAll(/'([^']+)'/g)].map((m) => m[1]);
};

// Loads the page through the proxy and waits until the worker keeps the whole build and
// controls the page.
async function install(page, url) {
  await page.goto(url);
  await page.evaluate(() => window.housecoat.ready);
  await waitFor(page, atMenu, 'the menu', 30000);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const files = kept();
  await waitForPage(page, async (n) => {
    const keys = await caches.keys();
    if (keys.length !== 1) return false;
    return (await (await caches.open(keys[0])).keys()).length === n;
  }, files.length, 'the whole build kept');
}

function head(url, headers = {}) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      let bytes = 0;
      res.on('data', (d) => { bytes += d.length; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, bytes }));
    }).on('error', reject);
  });
}

describe('over a bad network', { skip }, () => {
  let server, proxy;
  before(async () => {
    server = await startServer();
    proxy = await startProxy(server.url);
  });
  after(() => {
    if (proxy) proxy.stop();
    if (server) server.stop();
  });

  test('the server sends validators, and a file the browser holds costs a 304 with no body', async () => {
    for (const [name, encoding] of [['housecoat.wasm', 'gzip'], ['housecoat.data', 'gzip'], ['', 'gzip'],
      ['sw.js', 'identity']]) {
      const first = await head(server.url + name, { 'accept-encoding': encoding });
      assert.equal(first.status, 200, name);
      assert.ok(first.headers.etag && first.headers['last-modified'], `${name}: ${JSON.stringify(first.headers)}`);
      assert.equal(first.headers['cache-control'], 'no-cache');
      const again = await head(server.url + name, { 'accept-encoding': encoding, 'if-none-match': first.headers.etag });
      assert.deepEqual([again.status, again.bytes], [304, 0], name);
      const since = await head(server.url + name,
        { 'accept-encoding': encoding, 'if-modified-since': first.headers['last-modified'] });
      assert.equal(since.status, 304, name);
      const other = await head(server.url + name, { 'accept-encoding': encoding, 'if-none-match': '"else"' });
      assert.equal(other.status, 200, name);
    }
  });

  test('the first load downloads each file once, worker copy included; the next start downloads nothing again',
    async () => {
      const b = await launch(phone);
      try {
        proxy.resetStats();
        await install(b.page, proxy.url + 'index.html');
        const page = kept().reduce((n, f) => {
          if (f.endsWith('/')) return n;  // the page again, under its folder's name
          const gz = path.join(dist, f + '.gz');
          return n + fs.statSync(fs.existsSync(gz) ? gz : path.join(dist, f)).size;
        }, 0);
        const first = proxy.stats.bytes;
        assert.ok(first < page * 1.15, `the first load sent ${first} bytes for a page of ${page}`);
        proxy.resetStats();
        await b.page.reload();
        await b.page.evaluate(() => window.housecoat.ready);
        await waitFor(b.page, atMenu, 'the menu', 30000);
        const big = proxy.stats.requests.filter((r) => r.bytes > 4096);
        assert.deepEqual(big, [], 'nothing of size came down again');
        assert.ok(proxy.stats.bytes < 8000, `the second start sent ${proxy.stats.bytes} bytes`);
      } finally {
        await b.close();
      }
    });

  test('installed, the game starts from its copy while every request stalls', async () => {
    const b = await launch(phone);
    try {
      const { page } = b;
      await install(page, proxy.url + 'index.html');
      proxy.set('*', 'stall');
      await page.reload({ timeout: 20000 });
      await page.evaluate(() => window.housecoat.ready);
      await waitFor(page, atMenu, 'the menu with the network stalled', 30000);
    } finally {
      proxy.clear();
      await b.close();
    }
  });

  describe('a first download that breaks says so', () => {
    const cases = [
      { name: 'the data cut off halfway', file: 'housecoat.data', fault: 'cut', shows: '#failed.showing', retry: '#retry' },
      { name: 'the program refused', file: 'housecoat.wasm', fault: 'fail', shows: '#failed.showing', retry: '#retry' },
      { name: 'the data stalled', file: 'housecoat.data', fault: 'stall', shows: '#stalled', retry: '#stalled-retry' },
    ];
    for (const c of cases) {
      test(c.name, async () => {
        const b = await launch(phone);
        try {
          const { page } = b;
          proxy.set(c.file, c.fault);
          await page.goto(proxy.url + 'index.html', { waitUntil: 'domcontentloaded' });
          await page.waitForSelector(c.shows, { state: 'visible', timeout: 30000 });
          const words = await page.evaluate(() => document.body.innerText);
          assert.match(words, /connection/i, words);
          assert.doesNotMatch(words, /NetworkError|fetching of the wasm|abort|undefined|Error:/, words);
          assert.ok(await page.isVisible(c.retry), 'a button to try again');
          assert.match(await page.textContent(c.retry), /try again/i);
          // The network comes back (what stalled stays stalled): trying again starts the game.
          proxy.set(c.file, null);
          await Promise.all([page.waitForNavigation(), page.click(c.retry)]);
          await page.evaluate(() => window.housecoat.ready);
          await waitFor(page, atMenu, 'the menu after trying again', 30000);
        } finally {
          proxy.clear();
          await b.close();
        }
      });
    }
  });

  test('a deploy whose data does not arrive: the kept build plays whole, and the new one once it has come', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hc-deploy-'));
    fs.cpSync(dist, dir, { recursive: true });
    const own = await startServer(dir);
    const bad = await startProxy(own.url);
    const b = await launch(phone);
    const stamp = (mark) => stampBuild(dist, dir, mark);
    const marks = buildMarks;
    try {
      const { page } = b;
      stamp('build-a');
      await install(page, bad.url + 'index.html');
      await page.reload();
      await page.evaluate(() => window.housecoat.ready);
      assert.deepEqual(await marks(page), { page: 'build-a', program: 'build-a', data: 'build-a' });

      stamp('build-b');
      bad.set('housecoat.data', 'fail');
      for (let start = 0; start < 2; start++) {
        await page.reload();
        await page.evaluate(() => window.housecoat.ready);
        const s = await waitFor(page, atMenu, 'the menu', 30000);
        assert.ok(s.game.house.paths.length > 0, 'a house with its walls');
        assert.deepEqual(await marks(page), { page: 'build-a', program: 'build-a', data: 'build-a' },
          'the kept build, whole');
      }
      assert.ok(bad.stats.requests.some((r) => r.path.endsWith('housecoat.data') && r.fault === 'fail'),
        'the new build was asked for');
      assert.deepEqual(await page.evaluate(() => caches.keys()), ['housecoat-build-a']);

      bad.clear();
      await page.reload();
      await page.evaluate(() => window.housecoat.ready);
      await waitForPage(page, async () => (await caches.keys()).join() === 'housecoat-build-b', null,
        'the new build kept');
      await page.reload();
      await page.evaluate(() => window.housecoat.ready);
      await waitFor(page, atMenu, 'the menu of the new build', 30000);
      assert.deepEqual(await marks(page), { page: 'build-b', program: 'build-b', data: 'build-b' });
    } finally {
      await b.close();
      bad.stop();
      own.stop();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });
});
