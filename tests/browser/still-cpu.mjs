// The CPU a wall at rest takes in the browser against a wall being painted, for bench/report: a
// desktop page on level 2 after its first move is left alone for a few seconds, then the rest of
// the wall is painted with the arrow keys. Prints one JSON line: CPU seconds per second of the
// page's main thread (DevTools' TaskDuration) at rest and moving, pictures drawn per second at
// rest, and the engine's frame time.
//
//     node tests/browser/still-cpu.mjs
import fs from 'node:fs';
import path from 'node:path';

import { DESKTOP_UA, atMenu, command, dist, findChromium, launch, pressMoves, restOnLevelTwo, startServer, state,
  waitFor } from './harness.mjs';

if (!findChromium() || !fs.existsSync(path.join(dist, 'housecoat.wasm'))) {
  console.log(JSON.stringify({ error: 'needs chromium and the web build in ' + dist }));
  process.exit(2);
}
const server = await startServer();
const b = await launch({ viewport: { width: 640, height: 480 }, deviceScaleFactor: 1, userAgent: DESKTOP_UA });
try {
  const { page } = b;
  await page.goto(server.url + 'index.html');
  await page.evaluate(() => window.housecoat.ready);
  await waitFor(page, atMenu, 'the menu', 30000);
  await restOnLevelTwo(page);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const taskSeconds = async () =>
    (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  await page.waitForTimeout(1500);  // the wall settles
  const s0 = await state(page);
  const t0 = await taskSeconds();
  const w0 = Date.now();
  await page.waitForTimeout(4000);
  const restSeconds = (Date.now() - w0) / 1000;
  const stillCpu = ((await taskSeconds()) - t0) / restSeconds;
  const s1 = await state(page);
  await page.focus('#canvas');
  const plan = await command(page, 'solve');
  const t1 = await taskSeconds();
  const w1 = Date.now();
  await pressMoves(page, plan.moves);
  const movingCpu = ((await taskSeconds()) - t1) / ((Date.now() - w1) / 1000);
  console.log(JSON.stringify({
    stillCpu, movingCpu, stillDrawnPerSecond: (s1.web.framesDrawn - s0.web.framesDrawn) / restSeconds,
    stillRunPerSecond: (s1.web.framesRun - s0.web.framesRun) / restSeconds, frameMs: s1.web.frameMs,
  }));
} finally {
  await b.close();
  server.stop();
}
process.exit(0);
