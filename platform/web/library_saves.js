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
    busy: false,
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
        hcStorage.read(function() { removeRunDependency('hc-storage'); });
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
      var granted = function() {
        hcStorage.owner = true;
        hcStorage.tell('owner');
        then();
        return new Promise(function(resolve) { hcStorage.releaseLock = resolve; });
      };
      var held = function(request) {
        // A lock taken from this tab: it stops at once.
        request.catch(function() { if (hcStorage.owner) hcStorage.stop('taken'); });
      };
      held(locks.request(hcStorage.lockName, {ifAvailable: true}, function(lock) {
        if (lock) return granted();
        hcStorage.tell('elsewhere');
        hcStorage.takeOver = function() {
          hcStorage.takeOver = null;
          hcStorage.tell('taking-over');
          var done = false;
          held(locks.request(hcStorage.lockName, function(lock) { done = true; return granted(); }));
          if (hcStorage.channel) hcStorage.channel.postMessage('let-go');
          // An owner that cannot answer (frozen, or an older page) loses the lock anyway, after
          // longer than its last write may take (a later write of its own is refused by generation).
          setTimeout(function() {
            if (!done) held(locks.request(hcStorage.lockName, {steal: true}, function(lock) {
              done = true;
              return granted();
            }));
          }, 2 * hcStorage.stallMs);
        };
      }));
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
    sync: function(paths) {
      if (hcStorage.stopped) return;
      (paths || []).forEach(function(p) { if (p) hcStorage.changed[p] = true; });
      hcStorage.requested++;
      if (!hcStorage.busy && !hcStorage.retryTimer) hcStorage.write();
    },
    // leaving: the page is going (pagehide) and may be gone before any answer comes back, so what
    // waits is written now, even beside a write still under way.
    flush: function(leaving) {
      if (hcStorage.retryTimer) {
        clearTimeout(hcStorage.retryTimer);
        hcStorage.retryTimer = null;
      }
      if (hcStorage.stopped) return;
      var waiting = hcStorage.requested > hcStorage.covered || Object.keys(hcStorage.changed).length > 0;
      if (leaving ? waiting && (!hcStorage.busy || Object.keys(hcStorage.changed).length > 0)
                  : !hcStorage.busy && hcStorage.requested > hcStorage.covered) {
        hcStorage.write(!!leaving);
      }
    },

    write: function(leaving) {
      if (hcStorage.stopped) return;
      var paths = Object.keys(hcStorage.changed);
      var upTo = hcStorage.requested;
      // A write still under way (only when the page is going) is counted in: this one follows it.
      var base = hcStorage.generation + (hcStorage.busy ? 1 : 0);
      hcStorage.changed = {};
      hcStorage.busy = true;
      var finished = false;
      var end = function(err, refused) {
        if (finished) return;
        finished = true;
        clearTimeout(stall);
        hcStorage.busy = false;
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
          hcStorage.retryMs = Math.min(30000, Math.max(500, hcStorage.retryMs * 2));
          hcStorage.retryTimer = setTimeout(function() {
            hcStorage.retryTimer = null;
            hcStorage.write();
          }, hcStorage.retryMs);
          return;
        }
        hcStorage.covered = upTo;
        hcStorage.retryMs = 0;
        if (!hcStorage.saving) {
          hcStorage.saving = true;
          hcStorage.tell('saving');
        }
        if (hcStorage.requested > hcStorage.covered || Object.keys(hcStorage.changed).length) hcStorage.write();
      };
      // A write that neither completes nor fails (a full disk, a quota prompt) counts as failed:
      // its transaction is given up and the names are tried again later.
      var stall = setTimeout(function() {
        hcStorage.stalls++;
        try {
          if (tx) tx.abort();
        } catch (e) {}
        end(new Error('the write did not finish'));
      }, hcStorage.stallMs);
      var tx = null;
      hcStorage.openDB(function(err, db) {
        if (err) return end(err);
        try {
          tx = db.transaction([hcStorage.filesStore, hcStorage.metaStore], 'readwrite');
        } catch (e) {
          return end(e);
        }
        var files = tx.objectStore(hcStorage.filesStore), meta = tx.objectStore(hcStorage.metaStore);
        var next = base + 1, refused = false;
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
        meta.put(next, 'generation');
        // A page going away is torn down before the transaction would end by itself, which
        // aborts it: it is committed now. The generation read can no longer undo it then; the
        // saves' lock, still held by this tab, keeps any other tab from having written.
        if (leaving && tx.commit) tx.commit();
        tx.oncomplete = function() {
          hcStorage.generation = Math.max(hcStorage.generation, next);
          end(null);
        };
        tx.onabort = tx.onerror = function(e) {
          if (e) e.preventDefault && e.preventDefault();
          end(refused ? null : (tx.error || new Error('the write was aborted')), refused);
        };
      });
    },

    idle: function() {
      return !hcStorage.busy && !hcStorage.retryTimer && hcStorage.covered === hcStorage.requested;
    },
  },
});
