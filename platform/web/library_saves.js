// The data folder kept in IndexedDB, owned by one tab at a time.
//
// Ownership: a Web Lock. The tab that holds it reads the saves and plays; a tab that finds it
// taken waits behind the page's "open in another tab" screen until the player takes over. A
// take-over asks the owner (over a BroadcastChannel) to let go: the owner writes what it still
// has, stops writing for good, then releases the lock, and only then is the new owner granted it
// and reads. An owner that does not answer has the lock taken from it after a while; its later
// writes are refused by the generation check below.
//
// Writes: only the files this tab changed or removed, named by the game (the save writer's
// commits, the folder watch). Each write is one transaction that first reads the generation kept
// in the database's meta store: a tab whose generation is behind it holds an older copy and
// aborts, which undoes the whole write; otherwise the files go in and the generation goes up by
// one. The files are asked for in the same moment as the read, so a page that goes away (closed,
// navigated from; pagehide writes what waits at once) still has them written.
//
// Failures: a write that fails or does not finish in time is retried with a growing pause, and
// the page is told ("progress cannot be saved"); asks made meanwhile only add names to the set
// of changed files, so nothing queues up.
mergeInto(LibraryManager.library, {
  $hcStorage__deps: ['$FS', '$PATH'],
  $hcStorage: {
    dir: '/data',
    dbName: '/data',          // the database the saves have always been in
    dbVersion: 22,            // 21 held the files; 22 adds the meta store
    filesStore: 'FILE_DATA',
    metaStore: 'meta',
    lockName: 'housecoat-saves',
    stallMs: 4000,
    db: null,
    owner: false,
    stopped: false,           // let go of the saves (or found a newer copy): never writes again
    generation: 0,            // of the copy this tab read or last wrote
    changed: {},              // path -> true: to write (or remove) with the next write
    busy: false,              // a write is under way
    underWay: [],             // the writes under way: {paths, next generation, tx}
    unsure: 0,                // the highest generation a given-up write of this tab may have made
    requested: 0,
    covered: 0,
    writes: 0,
    failed: 0,
    stalls: 0,
    refused: 0,
    retryMs: 0,
    lastError: '',
    saving: true,             // false while saves fail: the page shows its notice
    channel: null,
    releaseLock: null,

    tell: function(what, detail) {
      if (Module['onStorage']) Module['onStorage'](what, detail || '');
    },
    fault: function(err) {
      hcStorage.lastError = String(err && err.message || err);
      console.warn('housecoat: the saved data could not be written: ' + hcStorage.lastError);
      if (hcStorage.saving) {
        hcStorage.saving = false;
        hcStorage.tell('failing', hcStorage.lastError);
      }
    },

    // Before main: own the saves, then read them. The game starts only after both.
    mount: function() {
      Module['hcStorage'] = hcStorage;
      FS.mkdir(hcStorage.dir);
      addRunDependency('hc-storage');
      hcStorage.own(function() {
        hcStorage.read(function() {
          if (self.performance && performance.mark) performance.mark('housecoat:saves');
          removeRunDependency('hc-storage');
        });
      });
    },

    own: function(then) {
      var locks = navigator.locks;
      if (!locks) {  // no Web Locks: one tab is assumed, the generation check still guards
        hcStorage.owner = true;
        return then();
      }
      if (typeof BroadcastChannel === 'function') {
        hcStorage.channel = new BroadcastChannel('housecoat');
        hcStorage.channel.onmessage = function(e) {
          if (e.data === 'let-go' && hcStorage.owner) hcStorage.letGo();
        };
      }
      var owned = false;  // granted through one request: any other that comes through lets go at once
      var granted = function() {
        owned = true;
        hcStorage.owner = true;
        hcStorage.tell('owner');
        then();
        return new Promise(function(resolve) { hcStorage.releaseLock = resolve; });
      };
      // Each ask for the lock; only the one that made this tab the owner stops it when taken.
      var ask = function(options, orElse) {
        var mine = false;
        locks.request(hcStorage.lockName, options, function(lock) {
          if (!lock) return orElse();
          if (owned || hcStorage.stopped) return;
          mine = true;
          return granted();
        }).catch(function() {
          if (mine && hcStorage.owner) hcStorage.stop('taken');  // the lock was taken from this tab
        });
      };
      var waiting = function() {
        // The owner may close without a word: while this tab waits it looks now and then whether
        // the lock is free, and plays if it is.
        var look = setInterval(function() {
          if (owned || hcStorage.stopped || !hcStorage.takeOver) return clearInterval(look);
          ask({ifAvailable: true}, function() {});
        }, 1000);
        hcStorage.takeOver = function() {
          hcStorage.takeOver = null;
          Module['hcTakeOverAsked'] = false;
          clearInterval(look);
          hcStorage.tell('taking-over');
          ask({}, null);
          if (hcStorage.channel) hcStorage.channel.postMessage('let-go');
          // An owner that cannot answer (frozen, or an older page) loses the lock anyway, after
          // longer than its last write may take (a later write of its own is refused by generation).
          setTimeout(function() {
            if (!owned) ask({steal: true}, null);
          }, 2 * hcStorage.stallMs);
        };
        hcStorage.tell('elsewhere');
        // "Play here" pressed before this tab knew it waited (a reload made to take over).
        if (Module['hcTakeOverAsked'] && hcStorage.takeOver) hcStorage.takeOver();
      };
      ask({ifAvailable: true}, waiting);
    },

    // Asked by a tab taking over: write what is left, then stop and release.
    letGo: function() {
      hcStorage.flush();
      var wait = function() {
        if (hcStorage.busy) return setTimeout(wait, 20);
        hcStorage.stop('elsewhere');
      };
      wait();
    },
    stop: function(why) {
      hcStorage.stopped = true;
      hcStorage.owner = false;
      hcStorage.changed = {};
      if (hcStorage.releaseLock) hcStorage.releaseLock();
      hcStorage.releaseLock = null;
      hcStorage.tell('lost', why);
    },

    openDB: function(callback) {
      if (hcStorage.db) return callback(null, hcStorage.db);
      var req;
      try {
        req = indexedDB.open(hcStorage.dbName, hcStorage.dbVersion);
      } catch (e) {
        return callback(e);
      }
      req.onupgradeneeded = function() {
        var db = req.result;
        if (!db.objectStoreNames.contains(hcStorage.filesStore)) {
          db.createObjectStore(hcStorage.filesStore).createIndex('timestamp', 'timestamp', {unique: false});
        }
        if (!db.objectStoreNames.contains(hcStorage.metaStore)) db.createObjectStore(hcStorage.metaStore);
      };
      req.onsuccess = function() {
        hcStorage.db = req.result;
        // A newer page wants a newer database: this one lets it.
        hcStorage.db.onversionchange = function() { hcStorage.db.close(); hcStorage.db = null; };
        callback(null, hcStorage.db);
      };
      req.onerror = function(e) {
        e.preventDefault();
        callback(req.error || new Error('IndexedDB cannot be opened'));
      };
      req.onblocked = function() { callback(new Error('IndexedDB is held by an older page')); };
    },

    read: function(done) {
      var finish = function(err) {
        if (err) {
          hcStorage.fault(err);
          console.warn('housecoat: the saved data could not be read back: ' + hcStorage.lastError);
        }
        done();
      };
      hcStorage.openDB(function(err, db) {
        if (err) return finish(err);
        var tx;
        try {
          tx = db.transaction([hcStorage.filesStore, hcStorage.metaStore], 'readonly');
        } catch (e) {
          return finish(e);
        }
        var entries = [];
        tx.objectStore(hcStorage.metaStore).get('generation').onsuccess = function(e) {
          hcStorage.generation = Number(e.target.result) || 0;
        };
        var cursor = tx.objectStore(hcStorage.filesStore).openCursor();
        cursor.onsuccess = function(e) {
          var c = e.target.result;
          if (!c) return;
          entries.push([String(c.key), c.value]);
          c.continue();
        };
        tx.oncomplete = function() {
          entries.sort();  // folders before what they hold
          entries.forEach(function(pair) {
            var path = pair[0], entry = pair[1];
            if (path.indexOf(hcStorage.dir + '/') !== 0 || !entry) return;
            try {
              if (FS.isDir(entry.mode)) {
                FS.mkdirTree(path);
              } else if (entry.contents) {
                FS.mkdirTree(PATH.dirname(path));
                FS.writeFile(path, entry.contents, {canOwn: true});
                if (entry.timestamp) FS.utime(path, +entry.timestamp, +entry.timestamp);
              }
            } catch (e) {
              console.warn('housecoat: a saved file could not be restored: ' + path + ': ' + e);
            }
          });
          finish(null);
        };
        tx.onerror = function(e) {
          e.preventDefault();
          finish(tx.error);
        };
      });
    },

    // The game names the files it changed or removed; one write takes in everything named.
    // Nothing that goes wrong here reaches the game: a failure is the notice, and play goes on.
    sync: function(paths) {
      if (hcStorage.stopped) return;
      (paths || []).forEach(function(p) { if (p) hcStorage.changed[p] = true; });
      hcStorage.requested++;
      if (!hcStorage.busy && !hcStorage.retryTimer) hcStorage.write();
    },
    // leaving: the page is going (pagehide). A write under way then never completes (the page is
    // torn down first), and a transaction queued behind it goes with it: the writes under way are
    // given up, and everything they hold is written again, with what waits, in one transaction
    // committed at once.
    flush: function(leaving) {
      if (hcStorage.retryTimer) {
        clearTimeout(hcStorage.retryTimer);
        hcStorage.retryTimer = null;
      }
      if (hcStorage.stopped) return;
      var waiting = hcStorage.requested > hcStorage.covered || Object.keys(hcStorage.changed).length > 0;
      if (leaving) {
        hcStorage.underWay.forEach(function(w) {
          try {
            if (w.tx) w.tx.abort();
          } catch (e) {}  // already committing: it ends by itself, and the new one follows it
        });
        if (waiting || hcStorage.busy) hcStorage.write(true);
      } else if (!hcStorage.busy && hcStorage.requested > hcStorage.covered) {
        hcStorage.write();
      }
    },

    write: function(leaving) {
      if (hcStorage.stopped) return;
      var names = {};
      Object.keys(hcStorage.changed).forEach(function(p) { names[p] = true; });
      if (leaving) hcStorage.underWay.forEach(function(w) { w.paths.forEach(function(p) { names[p] = true; }); });
      var paths = Object.keys(names);
      var upTo = hcStorage.requested;
      // The generation this write follows: the last one known written, or one that a write of
      // this tab may have made without the tab hearing back (under way, or given up as stalled).
      var base = hcStorage.generation;
      hcStorage.underWay.forEach(function(w) { base = Math.max(base, w.next); });
      base = Math.max(base, hcStorage.unsure);
      var w = {paths: paths, next: base + 1, tx: null};
      hcStorage.changed = {};
      hcStorage.underWay.push(w);
      hcStorage.busy = true;
      var finished = false;
      var end = function(err, refused) {
        if (finished) return;
        finished = true;
        clearTimeout(stall);
        hcStorage.underWay = hcStorage.underWay.filter(function(x) { return x !== w; });
        hcStorage.busy = hcStorage.underWay.length > 0;
        hcStorage.writes++;
        if (refused) {
          hcStorage.refused++;
          hcStorage.covered = upTo;
          return hcStorage.stop('newer');
        }
        if (err) {
          hcStorage.failed++;
          // The names go back: the next try writes them with whatever came since.
          paths.forEach(function(p) { hcStorage.changed[p] = true; });
          hcStorage.fault(err);
          if (hcStorage.busy) return;  // the write under way tries again when it ends
          hcStorage.retryMs = Math.min(30000, Math.max(500, hcStorage.retryMs * 2));
          hcStorage.retryTimer = setTimeout(function() {
            hcStorage.retryTimer = null;
            hcStorage.write();
          }, hcStorage.retryMs);
          return;
        }
        hcStorage.covered = Math.max(hcStorage.covered, upTo);
        hcStorage.retryMs = 0;
        if (!hcStorage.saving) {
          hcStorage.saving = true;
          hcStorage.tell('saving');
        }
        if (!hcStorage.busy && !hcStorage.retryTimer &&
            (hcStorage.requested > hcStorage.covered || Object.keys(hcStorage.changed).length)) {
          hcStorage.write();
        }
      };
      // A write that neither completes nor fails in time (a full disk, a quota prompt) counts as
      // failed: its transaction is given up and the names are tried again later. One that can no
      // longer be given up may yet be written: the generation it would make counts as this tab's.
      var stall = setTimeout(function() {
        hcStorage.stalls++;
        try {
          if (tx) tx.abort();
        } catch (e) {
          hcStorage.unsure = Math.max(hcStorage.unsure, w.next);
        }
        end(new Error('the write did not finish'));
      }, hcStorage.stallMs);
      var tx = null;
      hcStorage.openDB(function(err, db) {
        if (err) return end(err);
        if (finished) return;
        var refused = false;
        try {
          tx = w.tx = db.transaction([hcStorage.filesStore, hcStorage.metaStore], 'readwrite');
          var files = tx.objectStore(hcStorage.filesStore), meta = tx.objectStore(hcStorage.metaStore);
          tx.oncomplete = function() {
            hcStorage.generation = Math.max(hcStorage.generation, w.next);
            if (finished && !hcStorage.busy && !hcStorage.saving && !hcStorage.retryTimer) {
              // Given up as stalled, and written after all.
              hcStorage.saving = true;
              hcStorage.tell('saving');
            }
            end(null);
          };
          tx.onabort = tx.onerror = function(e) {
            if (e && e.preventDefault) e.preventDefault();
            end(refused ? null : (tx.error || new Error('the write was aborted')), refused);
          };
          meta.get('generation').onsuccess = function(e) {
            if ((Number(e.target.result) || 0) > base) {
              refused = true;  // another tab wrote after this one read: its copy is newer
              try {
                tx.abort();  // undoes the whole transaction, the files put below too
              } catch (e) {
                hcStorage.stop('newer');  // already committed (the page was going): nothing more
              }
            }
          };
          // The files are asked for at once, behind the generation read, not from its answer: a
          // page torn down (closed, navigated away) before the answer still has them written.
          paths.forEach(function(path) {
            var stat = null;
            try {
              stat = FS.stat(path);
            } catch (e) {}
            if (stat && FS.isFile(stat.mode)) {
              files.put({timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)}, path);
            } else if (!stat) {
              files.delete(path);  // this tab removed it
            }
          });
          meta.put(w.next, 'generation');
          // A page going away is torn down before the transaction would end by itself, which
          // aborts it: it is committed now. The generation read can no longer undo it then; the
          // saves' lock, still held by this tab, keeps any other tab from having written.
          if (leaving && tx.commit) tx.commit();
        } catch (e) {
          // A put that throws (a quota exceeded, a value refused): nothing of this write stays.
          try {
            if (tx) tx.abort();
          } catch (e2) {}
          end(e);
        }
      });
    },

    idle: function() {
      return !hcStorage.busy && !hcStorage.retryTimer && hcStorage.covered === hcStorage.requested;
    },
  },
});
