// Cold starts of the browser game for bench/report: fresh browser profiles load the page as a
// phone, N times (default 5); prints one JSON line with the median milliseconds from navigation
// to the menu in full view, and every load's figures.
//
//     node tests/browser/cold-start.mjs [N]
import fs from 'node:fs';
import path from 'node:path';

import { coldStart, dist, findChromium, median, startServer } from './harness.mjs';

const runs = Math.max(1, Number.parseInt(process.argv[2] || '5', 10) || 5);
if (!findChromium() || !fs.existsSync(path.join(dist, 'housecoat.wasm'))) {
  console.log(JSON.stringify({ error: 'needs chromium and the web build in ' + dist }));
  process.exit(2);
}
const server = await startServer();
try {
  const loads = [];
  for (let i = 0; i < runs; i++) {
    const t = await coldStart(server.url + 'index.html');
    if (!t.atMenu) throw new Error('load ' + (i + 1) + ' did not reach the menu');
    loads.push(t);
  }
  console.log(JSON.stringify({ medianMs: median(loads.map((t) => t.uncovered)), loads }));
} finally {
  server.stop();
}
process.exit(0);
