// A bad network between chromium and the game's server, on 127.0.0.1: it passes requests on, and
// for the files it is told about it stalls (answers nothing, ever), cuts (the headers and half
// the body, then the connection drops) or fails (the connection drops before any answer). It can
// also slow everything down (a delay each way and a rate), and it counts the bytes it sends on.
import http from 'node:http';

export async function startProxy(upstream) {
  const target = new URL(upstream);
  const faults = new Map();  // file name (the path's last part, or '*') -> stall | cut | fail
  const held = new Set();
  const stats = { bytes: 0, requests: [] };
  let slow = null;  // { latencyMs, bytesPerSecond }

  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const faultOf = (p) => faults.get(p.split('/').pop() || 'index.html') || faults.get('*') || null;

  // Sends a chunk at the slow rate, or at once.
  async function send(res, chunk) {
    if (slow && slow.bytesPerSecond) await wait((chunk.length / slow.bytesPerSecond) * 1000);
    stats.bytes += chunk.length;
    if (!res.destroyed) res.write(chunk);
  }

  const server = http.createServer(async (req, res) => {
    const name = new URL(req.url, 'http://x').pathname;
    const fault = faultOf(name);
    stats.requests.push({ path: name, fault, status: null, bytes: 0 });
    const entry = stats.requests[stats.requests.length - 1];
    if (fault === 'stall') {
      held.add(res);
      res.on('close', () => held.delete(res));
      return;
    }
    if (fault === 'fail') return req.socket.destroy();
    if (slow) await wait(slow.latencyMs);
    const out = http.request({ host: target.hostname, port: target.port, path: req.url, method: req.method,
      headers: { ...req.headers, host: target.host } });
    out.on('error', () => res.destroy());
    out.on('response', async (answer) => {
      entry.status = answer.statusCode;
      const chunks = [];
      for await (const c of answer) chunks.push(c);
      const body = Buffer.concat(chunks);
      if (slow) await wait(slow.latencyMs);
      res.writeHead(answer.statusCode, answer.headers);
      const head = Object.entries(answer.headers).reduce((n, [k, v]) => n + k.length + String(v).length + 4, 20);
      stats.bytes += head;
      const end = fault === 'cut' ? Math.floor(body.length / 2) : body.length;
      for (let at = 0; at < end; at += 16384) {
        const chunk = body.subarray(at, Math.min(end, at + 16384));
        entry.bytes += chunk.length;
        await send(res, chunk);
      }
      if (fault === 'cut') {
        // Half of it arrived; the rest never will.
        await wait(50);
        res.destroy();
        return;
      }
      res.end();
    });
    req.pipe(out);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    url,
    stats,
    // fault: 'stall' | 'cut' | 'fail' | null, for one file name ('housecoat.data') or '*'.
    set(file, fault) {
      if (fault) faults.set(file, fault);
      else faults.delete(file);
    },
    clear() {
      faults.clear();
      for (const r of held) r.destroy();
      held.clear();
    },
    slow(profile) { slow = profile; },
    resetStats() {
      stats.bytes = 0;
      stats.requests = [];
    },
    stop() {
      for (const r of held) r.destroy();
      server.closeAllConnections && server.closeAllConnections();
      server.close();
    },
  };
}
