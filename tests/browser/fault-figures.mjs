// Figures of the page under the faults the browser tests inject, for any build: the same faults
// counted over N tries (default 5) or timed, so that one build can be set beside another. Each
// case reads only what every build of the page has (its command hook, its saves' object, its
// elements); what a build cannot do comes out as false, null or a time limit reached.
//
//     node tests/browser/fault-figures.mjs [N] [DIST] [CASES]
//
// Prints one JSON line: levelKept (a reload and a navigation the moment the save's write has
// begun: kept n of N), deploy (a new build whose data request fails: the menu's house and
// whether the page, program and data are one build), lostContext, lateWrite, playHere (seconds
// to the menu after "Play here", and whether a waiting tab plays once the owner closes),
// throwingPut, links (each bad link's note and what was thrown) and smaller points.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { atMenu, command, launch, measuringArgs, phone, startServer, state } from './harness.mjs';
import { answerNextWriteLate, buildMarks, stampBuild } from './faults.mjs';
import { startProxy } from './proxy.mjs';

const { runs, dist } = measuringArgs(5);
const server = await startServer(dist);
const url = server.url + 'index.html';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const CODE = 'AWUABAAwDDEMQwolgrU';

// Until check (run in the page) holds or ms have passed: what it last gave, or null.
async function until(page, check, ms, arg) {
  const end = Date.now() + ms;
  for (;;) {
    const answer = await page.evaluate(check, arg).catch(() => null);
    if (answer || Date.now() > end) return answer || null;
    await sleep(100);
  }
}
const started = (page, ms = 30000) => until(page, () => {
  try {
    return window.housecoat && window.housecoat.scenes.length > 0 &&
      window.housecoat.command('state').scene === 'GameplayScene';
  } catch (e) {
    return false;
  }
}, ms);
async function menu(page, ms = 30000) {
  if (!(await started(page, ms))) return null;
  const end = Date.now() + ms;
  for (;;) {
    const s = await state(page).catch(() => null);
    if ((s && atMenu(s)) || Date.now() > end) return s;
    await sleep(100);
  }
}
const idle = (page, ms = 15000) => until(page, () => {
  const s = window.housecoat.storage();
  return s && s.idle;
}, ms);
const visible = (page, selector) => page.isVisible(selector).catch(() => false);

async function withBrowser(fn, options = phone) {
  const b = await launch(options);
  try {
    return await fn(b);
  } catch (e) {
    return { error: String(e.message || e).split('\n')[0] };
  } finally {
    await b.close();
  }
}

// 1: the page reloaded or navigated from in the moment the save's write has begun.
async function levelKept(how) {
  let kept = 0, tries = 0;
  for (let i = 0; i < runs; i++) {
    const ok = await withBrowser(async ({ page }) => {
      await page.goto(url);
      if (!(await menu(page)) || !(await idle(page))) return null;
      await page.evaluate((h) => {
        const s = window.Module.hcStorage, write = s.write;
        s.write = function () {
          s.write = write;
          const r = write.apply(this, arguments);
          if (h === 'reload') location.reload();
          else location.href = 'about:blank';
          return r;
        };
      }, how);
      const gone = page.waitForNavigation({ url: how === 'reload' ? url : 'about:blank' });
      await command(page, 'pref set level int 2').catch(() => null);
      await gone;
      if (how !== 'reload') await page.goto(url);
      const s = await menu(page);
      return s ? s.game.level === 2 : null;
    });
    if (ok === true || ok === false) tries++;
    if (ok === true) kept++;
  }
  return `${kept} of ${tries}`;
}

// 3: a deploy whose data request fails; the kept build must play whole.
async function deploy() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'hc-figures-'));
  fs.cpSync(dist, dir, { recursive: true });
  const own = await startServer(dir);
  const bad = await startProxy(own.url);
  const stamp = (mark) => stampBuild(dist, dir, mark);
  const marks = (page) => buildMarks(page).then((m) => `${m.page} ${m.program} ${m.data}`).catch(() => null);
  try {
    return await withBrowser(async ({ page, consoleLines }) => {
      stamp('build-a');
      await page.goto(bad.url + 'index.html');
      await menu(page);
      await until(page, async () => {
        const keys = await caches.keys();
        return keys.length === 1 && (await (await caches.open(keys[0])).keys()).length >= 7;
      }, 30000);
      await page.reload();
      await menu(page);
      stamp('build-b');
      bad.set('housecoat.data', 'fail');
      await page.reload();
      const s = await menu(page);
      const graphics = s && s.ui && s.ui.graphics;
      return { menu: !!(s && atMenu(s)), houseWalls: s && s.game ? s.game.house.paths.length : null,
        menuTexts: graphics ? graphics.filter((g) => g.kind === 'text' && g.text).length : null, builds: await marks(page),
        logged: consoleLines.filter((l) => /build|data|mix/i.test(l)).length };
    });
  } finally {
    bad.stop();
    own.stop();
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// 4: the drawing context lost.
const lostContext = () => withBrowser(async ({ page }) => {
  await page.goto(url);
  await menu(page);
  await page.evaluate(() => document.getElementById('canvas').getContext('webgl2')
    .getExtension('WEBGL_lose_context').loseContext());
  await sleep(2000);
  const f0 = (await state(page)).frame;
  await sleep(1000);
  const f1 = (await state(page)).frame;
  const said = await until(page, () => {
    const covers = [...document.querySelectorAll('.cover')].filter((e) => getComputedStyle(e).display !== 'none' &&
      Number(getComputedStyle(e).opacity) > 0);
    return covers.map((e) => e.innerText.trim().split('\n')[0]).filter(Boolean).join(' | ');
  }, 1000);
  const button = await page.$('#lost button');
  return { framesRunOn: f1 > f0, said: said || '(nothing: a blank screen)', reloadControl: !!(button && await button.isVisible()) };
});

// 5: a write that completes 6 s late.
const lateWrite = () => withBrowser(async ({ page }) => {
  await page.goto(url);
  await menu(page);
  await idle(page);
  await answerNextWriteLate(page, 6000);
  await command(page, 'pref set level int 2');
  await until(page, () => window.lateAnswer, 15000);
  await idle(page);
  const f0 = (await state(page)).frame;
  await sleep(1000);
  const s = await page.evaluate(() => window.housecoat.storage());
  return { stopped: s.stopped, anotherTabScreen: await visible(page, '#elsewhere'),
    framesRunOn: (await state(page)).frame > f0 };
});

// 6: "Play here" on a stopped tab; a waiting tab once the owner closes.
const playHere = () => withBrowser(async ({ context, page: a }) => {
  await a.goto(url);
  await menu(a);
  const other = await context.newPage();
  await other.goto(url);
  await other.waitForSelector('#elsewhere', { state: 'visible', timeout: 15000 });
  await other.click('#take-over');
  await menu(other, 40000);
  await a.waitForSelector('#elsewhere', { state: 'visible', timeout: 15000 });
  const t0 = Date.now();
  await a.click('#take-over');
  const since = () => Number(((Date.now() - t0) / 1000).toFixed(1));
  const owner = await until(a, () => {
    const s = window.housecoat && window.housecoat.storage && window.housecoat.storage();
    return !!(s && s.owner);
  }, 40000);
  const ownerSeconds = owner ? since() : '> 40';
  const back = await menu(a, 40000).catch(() => null);
  const seconds = back && atMenu(back) ? since() : '> 40';
  const button = await a.textContent('#take-over').catch(() => null);
  // The tab that has the game now closes; the one waiting should play.
  const waiting = back && atMenu(back) ? other : a;
  if (waiting === other) await other.waitForSelector('#elsewhere', { state: 'visible', timeout: 15000 }).catch(() => {});
  await (waiting === other ? a : other).close();
  const plays = await menu(waiting, 20000);
  return { playHereSeconds: seconds, ownerSeconds, buttonThen: back && atMenu(back) ? null : button,
    waitingTabPlaysAfterOwnerCloses: !!(plays && atMenu(plays)) };
});

// 7: a put that throws "Quota exceeded".
const throwingPut = () => withBrowser(async ({ page, consoleLines }) => {
  await page.addInitScript(() => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      if (window.quotaFull) throw new DOMException('Quota exceeded', 'QuotaExceededError');
      return put.apply(this, arguments);
    };
  });
  await page.goto(url);
  await menu(page);
  await page.evaluate(() => { window.quotaFull = true; });
  const asked = await command(page, 'pref set level int 2').then(() => 'answered').catch((e) => String(e.message).split('\n')[0]);
  await sleep(1500);
  const f0 = (await state(page)).frame;
  await sleep(1000);
  const f1 = (await state(page)).frame;
  // A save the game makes in its own frames: a level started.
  await command(page, 'click Canvas/Menu/Play').catch(() => null);
  await sleep(3000);
  const s = await state(page);
  await sleep(1000);
  return { command: asked, framesRunOn: f1 > f0, notice: await visible(page, '#notice'),
    playStarted: !!(s.game && s.game.levelStarted), framesRunAfterPlay: (await state(page)).frame > s.frame,
    thrown: consoleLines.filter((l) => /^pageerror/.test(l)).map((l) => l.slice(11, 70)) };
});

// 8: links that hold no wall.
async function links() {
  const out = {};
  for (const [name, hash] of [['broken escape', '%E0%A4%A'], ['code and a lone %', CODE + '%'],
    ['code with a space', CODE.slice(0, 6) + '%20' + CODE.slice(6)], ['megabyte code', 'A'.repeat(1 << 20)]]) {
    out[name] = await withBrowser(async ({ page, consoleLines }) => {
      await page.goto(url + '#' + hash);
      await menu(page);
      await sleep(1500);
      const note = await page.textContent('#wall-link').catch(() => null);
      const thrown = consoleLines.filter((l) => l.startsWith('pageerror')).map((l) => l.slice(11, 60));
      return { note: (await visible(page, '#wall-link')) && note ? note.slice(0, 120) : null, thrown };
    });
  }
  return out;
}

// What the save notice covers of the game's texts on a level being played (a one-byte quota).
const noticeCovers = () => withBrowser(async ({ page }) => {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Storage.overrideQuotaForOrigin', { origin: new URL(url).origin, quotaSize: 1 });
  await page.goto(url);
  await menu(page);
  await command(page, 'click Canvas/Menu/Play');
  await sleep(2000);
  for (let i = 0; i < 3; i++) await command(page, `pref set level int ${i + 2}`).catch(() => null);
  await until(page, () => getComputedStyle(document.getElementById('notice')).display !== 'none', 15000);
  await sleep(1000);
  return page.evaluate(() => {
    const n = document.getElementById('notice').getBoundingClientRect();
    const s = window.housecoat.command('state');
    if (!s.ui || !s.ui.graphics) return 'no ui graphics in this build';
    const [, H] = s.ui.screen, k = innerWidth / s.ui.screen[0];
    return s.ui.graphics.filter((g) => g.kind === 'text' && g.text).filter((g) => {
      const [x, y, w, h] = g.rect, l = x * k, t = (H - y - h) * k, r = (x + w) * k, b = (H - y) * k;
      return !(r < n.left || l > n.right || b < n.top || t > n.bottom);
    }).map((g) => g.text);
  });
}, phone);

// 9: the smaller points: the manifest, a first load whose program is refused, a frozen page.
async function smaller() {
  const manifest = JSON.parse(fs.readFileSync(path.join(dist, 'manifest.webmanifest'), 'utf8'));
  const words = await (async () => {
    const own = await startProxy(server.url);
    own.set('housecoat.wasm', 'fail');
    try {
      return await withBrowser(async ({ page }) => {
        await page.goto(own.url + 'index.html', { waitUntil: 'domcontentloaded' });
        const said = await until(page, () => {
          const f = document.getElementById('failed');
          return f && getComputedStyle(f).display !== 'none' ? f.innerText.replace(/\s+/g, ' ').trim() : null;
        }, 30000);
        return said || (await page.evaluate(() => document.body.innerText.replace(/\s+/g, ' ').trim().slice(0, 160)));
      });
    } finally {
      own.stop();
    }
  })();
  const frozen = await withBrowser(async ({ page }) => {
    await page.goto(url);
    await menu(page);
    await command(page, 'click Canvas/Menu/Play');
    await sleep(1000);
    const tell = (type) => page.evaluate((t) => document.dispatchEvent(new Event(t)), type);
    await tell('freeze');
    const s0 = await state(page);
    await sleep(3000);
    const s1 = await state(page);
    await tell('resume');
    return { framesWhileFrozen: s1.frame - s0.frame, gameSecondsAcross3sFreeze: Number((s1.time - s0.time).toFixed(2)) };
  });
  return { noticeCovers: await noticeCovers(), orientation: manifest.orientation, icons: manifest.icons.map((i) => `${i.sizes} ${i.purpose || 'any'}`),
    programRefused: words, frozen };
}

// CASES (comma-separated names) takes only those.
const cases = {
  levelKept: async () => ({ reload: await levelKept('reload'), navigation: await levelKept('navigate') }),
  deploy, lostContext, lateWrite, playHere, throwingPut, links, smaller,
};
const only = process.argv[4] ? process.argv[4].split(',') : Object.keys(cases);
const figures = { dist };
for (const name of only) figures[name] = await cases[name]();
console.log(JSON.stringify(figures));
server.stop();
process.exit(0);
