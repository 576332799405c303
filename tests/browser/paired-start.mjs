// The first frame of two builds side by side: fresh phone loads taken in turn (the order swapped
// each round), so that both meet the same load on a shared machine; prints one JSON line with each
// build's median, the median of the paired differences and every load.
//
//     node tests/browser/paired-start.mjs N DIST_A DIST_B
import { coldStart, median, startServer } from './harness.mjs';

const runs = Math.max(1, Number.parseInt(process.argv[2] || '15', 10) || 15);
const dists = [process.argv[3], process.argv[4]];
if (!dists[0] || !dists[1]) {
  console.log(JSON.stringify({ error: 'usage: paired-start.mjs N DIST_A DIST_B' }));
  process.exit(2);
}
const servers = await Promise.all(dists.map((d) => startServer(d)));
try {
  const a = [], b = [];
  for (let i = 0; i < runs; i++) {
    for (const k of i % 2 ? [1, 0] : [0, 1]) {
      const t = await coldStart(servers[k].url + 'index.html');
      if (!t.atMenu || t.loading === null) throw new Error(`load ${i + 1} of ${dists[k]} did not reach the menu`);
      (k ? b : a).push(Math.round(t.loading));
    }
  }
  console.log(JSON.stringify({ a: dists[0], b: dists[1], medianA: median(a), medianB: median(b),
    medianDifference: median(a.map((x, i) => b[i] - x)), loadsA: a, loadsB: b }));
} finally {
  servers.forEach((s) => s.stop());
}
process.exit(0);
