// Cold starts of the browser game for bench/report: fresh browser profiles load the page as a
// phone, N times (default 5); prints one JSON line with the median milliseconds from navigation
// to the menu in full view (medianMs), to the first frame (firstFrameMs, the loading scene's),
// the median moment of each step the page marks on the way (steps: script, saves, main, walls,
// context, engine, renderer, game, first-scene), and every load's figures. DIST (default
// build/web-dist) names another build to load.
//
//     node tests/browser/cold-start.mjs [N] [DIST]
import { coldStart, measuringArgs, median, startServer } from './harness.mjs';

const { runs, dist } = measuringArgs(5);
const server = await startServer(dist);
try {
  const loads = [];
  for (let i = 0; i < runs; i++) {
    const t = await coldStart(server.url + 'index.html');
    if (!t.atMenu) throw new Error('load ' + (i + 1) + ' did not reach the menu');
    loads.push(t);
  }
  const steps = {};
  for (const name of Object.keys(loads[0].marks || {})) {
    const at = loads.map((t) => t.marks[name]).filter((x) => x !== undefined);
    if (at.length) steps[name] = Math.round(median(at));
  }
  const firsts = loads.map((t) => t.loading).filter((x) => x !== null);
  console.log(JSON.stringify({ medianMs: median(loads.map((t) => t.uncovered)),
    firstFrameMs: firsts.length ? Math.round(median(firsts)) : null, steps, loads }));
} finally {
  server.stop();
}
process.exit(0);
