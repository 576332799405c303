// Faults the browser tests and fault-figures.mjs inject, written once: a deploy stamped into a
// copy of the build, and an IndexedDB write the page hears of late.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

// Writes build `mark` into dir (a copy of dist): its page, program and data carry the mark (the
// data's in bytes past the packed files), and its worker names the build and the files' hashes.
export function stampBuild(dist, dir, mark) {
  for (const [name, add] of [['index.html', `<!-- ${mark} -->`], ['housecoat.js', `\n// ${mark}\n`],
    ['housecoat.data', `${mark}`]]) {
    const file = path.join(dir, name);
    fs.writeFileSync(file, Buffer.concat([fs.readFileSync(path.join(dist, name)), Buffer.from(add)]));
    fs.rmSync(file + '.gz', { force: true });
  }
  const sw = path.join(dir, 'sw.js');
  fs.writeFileSync(sw, fs.readFileSync(path.join(dist, 'sw.js'), 'utf8')
    .replace(/const VERSION = '[^']*'/, `const VERSION = '${mark}'`)
    .replace(/'([^']+)': '[0-9a-f]{64}'/g, (all, name) =>
      `'${name}': '${crypto.createHash('sha256').update(fs.readFileSync(path.join(dir, name))).digest('hex')}'`));
  fs.rmSync(sw + '.gz', { force: true });
}

// The marks of what the page runs: the worker answers the page's own fetches as it answered its start.
export const buildMarks = (page) => page.evaluate(async () => {
  const mark = async (name) => {
    const m = /build-\w$/.exec((await (await fetch(name)).text()).trim().replace(/ -->$/, ''));
    return m ? m[0] : null;
  };
  return { page: await mark('index.html'), program: await mark('housecoat.js'), data: await mark('housecoat.data') };
});

// The page's next write is made at once, but it hears of it ms later (window.lateAnswer then).
export const answerNextWriteLate = (page, ms) => page.evaluate((late) => {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode) {
    const tx = transaction.apply(this, arguments);
    if (mode !== 'readwrite') return tx;
    IDBDatabase.prototype.transaction = transaction;
    Object.defineProperty(tx, 'oncomplete', {
      get: () => null,
      set: (fn) => tx.addEventListener('complete', (e) => setTimeout(() => {
        window.lateAnswer = true;
        fn.call(tx, e);
      }, late)),
    });
    return tx;
  };
}, ms);
