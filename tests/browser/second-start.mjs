// The installed game's second start on a slow 4G profile (throttled by chromium: 150 ms latency,
// 1.6 Mbit/s down, 750 kbit/s up), against the same start offline and on a very poor connection
// (16 kbit/s, 1 s each way), and the bytes the server sends for the first load (its worker's copy
// included; pageBytes: the kept files as sent) and for the second start. Through a
// counting proxy on 127.0.0.1; N runs (default 3), medians printed as one JSON line.
//
//     node tests/browser/second-start.mjs [N] [DIST] [SERVER_SCRIPT]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { atMenu, dist, launch, median, phone, root, waitFor, waitForPage } from './harness.mjs';
import { startProxy } from './proxy.mjs';

const runs = Math.max(1, Number.parseInt(process.argv[2] || '3', 10) || 3);
const dir = process.argv[3] || dist;
const script = process.argv[4] || path.join(root, 'scripts/web_serve.py');
const server = await new Promise((resolve, reject) => {
  const proc = spawn('python3', ['-u', script, '0', dir], { stdio: ['ignore', 'pipe', 'ignore'] });
  process.on('exit', () => proc.kill());
  proc.stdout.on('data', (d) => {
    const m = /port (\d+)/.exec(String(d));
    if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => proc.kill() });
  });
  proc.on('exit', (code) => reject(new Error('the server ended with ' + code)));
});
const proxy = await startProxy(server.url);
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 };

// Milliseconds from navigation to the menu's first frame, and the menu in full view.
async function start(page, how) {
  await how();
  await page.evaluate(() => window.housecoat.ready);
  await waitFor(page, atMenu, 'the menu', 120000);
  return page.evaluate(() => window.housecoat.scenes.find((s) => s.name === 'GameplayScene').ms);
}

// The bytes of the files the worker keeps, as the server sends them (the .gz copy where there is one).
const pageBytes = [...fs.readFileSync(path.join(dir, 'sw.js'), 'utf8').matchAll(/'([^']+)': '[0-9a-f]{64}'/g)]
  .reduce((n, [, f]) => n + fs.statSync(fs.existsSync(path.join(dir, f + '.gz')) ? path.join(dir, f + '.gz')
    : path.join(dir, f)).size, 0);
const results = [];
for (let i = 0; i < runs; i++) {
  const b = await launch(phone);
  try {
    const { page, context } = b;
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
    proxy.resetStats();
    const firstMs = await start(page, () => page.goto(proxy.url + 'index.html'));
    await page.evaluate(() => navigator.serviceWorker.ready);
    await waitForPage(page, async () => {
      const keys = await caches.keys();
      return keys.length === 1 && (await (await caches.open(keys[0])).keys()).length >= 8;
    }, null, 'the worker to keep the build', 120000);
    const firstBytes = proxy.stats.bytes;
    const firstFiles = proxy.stats.requests.map((r) => `${r.path} ${r.status} ${r.bytes}`);
    proxy.resetStats();
    const secondMs = await start(page, () => page.reload());
    const secondBytes = proxy.stats.bytes;
    const secondFiles = proxy.stats.requests.map((r) => `${r.path} ${r.status} ${r.bytes}`);
    await context.setOffline(true);
    const offlineMs = await start(page, () => page.reload());
    await context.setOffline(false);
    // A very poor connection: 16 kbit/s, a second each way (chromium's own throttling off).
    await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0, downloadThroughput: -1,
      uploadThroughput: -1 });
    proxy.slow({ latencyMs: 1000, bytesPerSecond: 16e3 / 8 });
    const poorMs = await start(page, () => page.reload());
    proxy.slow(null);
    results.push({ firstMs, firstBytes, pageBytes, secondMs, secondBytes, offlineMs, poorMs, firstFiles, secondFiles });
    console.error(JSON.stringify(results[results.length - 1]));
  } finally {
    await b.close();
  }
}
const m = (k) => Math.round(median(results.map((r) => r[k])));
console.log(JSON.stringify({ dist: dir, firstMs: m('firstMs'), firstBytes: m('firstBytes'), pageBytes,
  secondMs: m('secondMs'), secondBytes: m('secondBytes'), offlineMs: m('offlineMs'), poorMs: m('poorMs') }));
proxy.stop();
server.stop();
process.exit(0);
