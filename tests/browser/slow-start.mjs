// Phone cold starts on a slow 4G profile (1.6 Mbit/s down, 150 ms latency): five fresh loads,
// milliseconds from navigation to the loading scene's first frame, and their median.
//
//     node tests/browser/slow-start.mjs [DIST] [plain]   (plain: python's own server, no gzip)
import { dist, launch, phone, startServer, median } from './harness.mjs';
import { spawn } from 'node:child_process';
const dir = process.argv[2] || dist, plain = process.argv[3] === 'plain';
let server;
if (plain) {
  server = await new Promise((resolve) => {
    const p = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', dir], { stdio: ['ignore', 'pipe', 'ignore'] });
    p.stdout.on('data', (d) => { const m = /port (\d+)/.exec(String(d)); if (m) resolve({ url: `http://127.0.0.1:${m[1]}/`, stop: () => p.kill() }); });
  });
} else server = await startServer(dir);
const times = [];
for (let i = 0; i < 5; i++) {
  const b = await launch(phone);
  const cdp = await b.context.newCDPSession(b.page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 750e3 / 8 });
  const t0 = Date.now();
  await b.page.goto(server.url + 'index.html');
  await b.page.evaluate(() => window.housecoat.ready);
  const first = await b.page.evaluate(() => window.housecoat.scenes[0].ms);
  const progress = await b.page.evaluate(() => document.getElementById('loading').dataset.progress || null);
  times.push(first);
  console.log(`load ${i + 1}: first frame ${Math.round(first)} ms, last progress ${progress}`);
  await b.close();
}
console.log(`median ${Math.round(median(times))} ms`);
server.stop();
process.exit(0);
