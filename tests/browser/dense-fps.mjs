// Frame rates of the browser game on a phone screen for bench/report: the menu at 390 x 844,
// ratio 1 and ratio 3 (the drawing buffer choosing its pixels from the frames, as a player gets
// it, and held at its top for comparison), each for SECONDS (default 6) after a settling time in
// which the buffer finds its size; prints one JSON line.
//
//     node tests/browser/dense-fps.mjs [SECONDS]
import fs from 'node:fs';
import path from 'node:path';

import { atMenu, command, dist, findChromium, launch, phone, startServer, state, waitFor } from './harness.mjs';

const seconds = Math.max(1, Number.parseFloat(process.argv[2] || '6') || 6);
if (!findChromium() || !fs.existsSync(path.join(dist, 'housecoat.wasm'))) {
  console.log(JSON.stringify({ error: 'needs chromium and the web build in ' + dist }));
  process.exit(2);
}

async function measure(url, ratio, resolution) {
  const b = await launch({ ...phone, viewport: { width: 390, height: 844 }, deviceScaleFactor: ratio });
  try {
    const { page } = b;
    await page.goto(url);
    await page.evaluate(() => window.housecoat.ready);
    await waitFor(page, atMenu, 'the menu', 60000);
    await command(page, `resolution ${resolution}`);
    // The menu's house turns, so every frame draws; the buffer settles in the first seconds.
    await page.waitForTimeout(4000);
    const s0 = await state(page);
    const t0 = Date.now();
    await page.waitForTimeout(seconds * 1000);
    const s1 = await state(page);
    const took = (Date.now() - t0) / 1000;
    return {
      ratio, resolution, canvas: s1.web.canvas, fps: (s1.web.framesDrawn - s0.web.framesDrawn) / took,
      edgeSmoothing: s1.web.edgeSmoothing, samples: s1.web.samples, pixelsPerCssPixel: s1.web.resolution?.pixelsPerCssPixel,
    };
  } finally {
    await b.close();
  }
}

const server = await startServer();
try {
  const url = server.url + 'index.html';
  const plain = await measure(url, 1, 'auto');
  const dense = await measure(url, 3, 'auto');
  const full = await measure(url, 3, 'full');
  console.log(JSON.stringify({ plain, dense, full, denseOverPlain: dense.fps / plain.fps }));
} finally {
  server.stop();
}
process.exit(0);
