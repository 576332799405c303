// The browser side of the web platform: the functions WebMain.cpp declares extern "C", and the
// data folder kept in IndexedDB.
mergeInto(LibraryManager.library, {
  // The data folder lives in IndexedDB. It is read back before main runs (pre.js) and written
  // after every change; one write at a time, and a change during a write asks for another.
  $hcStorage__deps: ['$FS', '$IDBFS'],
  $hcStorage: {
    dir: '/data',
    busy: false,
    requested: 0,  // writes asked for
    covered: 0,    // of those, how many a finished write has taken in
    writes: 0,     // writes made (one may cover several asks)
    failed: 0,
    lastError: '',
    mount: function() {
      FS.mkdir(hcStorage.dir);
      FS.mount(IDBFS, {}, hcStorage.dir);
      addRunDependency('hc-storage');
      FS.syncfs(true, function(err) {
        if (err) {
          hcStorage.lastError = String(err);
          console.warn('housecoat: the saved data could not be read back: ' + err);
        }
        removeRunDependency('hc-storage');
      });
    },
    sync: function() {
      hcStorage.requested++;
      if (!hcStorage.busy) hcStorage.write();
    },
    write: function() {
      hcStorage.busy = true;
      var upTo = hcStorage.requested;
      FS.syncfs(false, function(err) {
        hcStorage.busy = false;
        hcStorage.writes++;
        hcStorage.covered = upTo;
        if (err) {
          hcStorage.failed++;
          hcStorage.lastError = String(err);
          console.warn('housecoat: the saved data could not be written: ' + err);
        }
        // Asked for again while this one ran: what changed since needs its own write.
        if (hcStorage.requested > hcStorage.covered) hcStorage.write();
      });
    },
    // Writes now whatever was asked for and is not yet on its way.
    flush: function() {
      if (!hcStorage.busy && hcStorage.requested > hcStorage.covered) hcStorage.write();
    },
    // Nothing asked for and not yet written.
    idle: function() {
      return !hcStorage.busy && hcStorage.covered === hcStorage.requested;
    },
  },

  // A hidden page draws nothing and plays nothing: the loop and the sound pause, and what is
  // waiting to be saved is written now, since a hidden page may be closed without a word.
  $hcLifecycle__deps: ['$hcStorage', '$AL', '$Browser'],
  $hcLifecycle: {
    hidden: false,
    heldSound: [],  // the sound contexts this page suspended, to start again when shown
    pauses: 0,
    install: function() {
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') hcLifecycle.hide();
        else hcLifecycle.show();
      });
      window.addEventListener('pagehide', function() { hcStorage.flush(); });
      if (document.visibilityState === 'hidden') hcLifecycle.hide();
    },
    hide: function() {
      hcStorage.flush();
      if (hcLifecycle.hidden) return;
      hcLifecycle.hidden = true;
      hcLifecycle.pauses++;
      if (Browser.mainLoop.func) Browser.mainLoop.pause();
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state === 'running') {
          c.audioCtx.suspend();
          hcLifecycle.heldSound.push(c.audioCtx);
        }
      }
    },
    show: function() {
      if (!hcLifecycle.hidden) return;
      hcLifecycle.hidden = false;
      // The game's clock takes up where it stopped, not with the time spent hidden as one frame.
      Module['_hc_page_shown']();
      if (Browser.mainLoop.func) Browser.mainLoop.resume();
      hcLifecycle.heldSound.forEach(function(ctx) { ctx.resume(); });
      hcLifecycle.heldSound = [];
    },
  },

  hc_js_install__deps: ['$hcStorage', '$AL', '$hcLifecycle'],
  hc_js_install: function() {
    Module['hcStorage'] = hcStorage;
    Module['hcLifecycle'] = hcLifecycle;
    hcLifecycle.install();
    // Browsers start sound suspended until the player touches or clicks; the page calls this then.
    Module['hcResumeAudio'] = function() {
      if (hcLifecycle.hidden) return;
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
      }
    };
    Module['hcAudioState'] = function() {
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx) return c.audioCtx.state;
      }
      return 'none';
    };
  },

  hc_js_start_failed: function(why) {
    if (Module['onStartFailed']) Module['onStartFailed'](UTF8ToString(why));
  },

  hc_js_sync__deps: ['$hcStorage'],
  hc_js_sync: function() {
    hcStorage.sync();
  },

  // 0 desktop, 1 Android, 2 iOS: from the user agent, or ?platform=desktop|android|ios.
  hc_js_platform: function() {
    var query = /[?&]platform=(desktop|android|ios)\b/.exec(location.search);
    if (query) return {desktop: 0, android: 1, ios: 2}[query[1]];
    var ua = navigator.userAgent || '';
    if (/Android/i.test(ua)) return 1;
    if (/iPhone|iPad|iPod/i.test(ua)) return 2;
    // iPadOS asks for the desktop site but still has a touch screen.
    if (/Macintosh/.test(ua) && navigator.maxTouchPoints > 1) return 2;
    return 0;
  },

  hc_js_scene_shown: function(name, frame) {
    if (Module['onSceneShown']) Module['onSceneShown'](UTF8ToString(name), frame);
  },

  hc_js_ad_overlay: function(showing, placement, timeLeft, duration) {
    if (Module['onAdOverlay']) Module['onAdOverlay'](!!showing, UTF8ToString(placement), timeLeft, duration);
  },

  hc_js_console: function(kind, text) {
    console.log('housecoat ' + UTF8ToString(kind) + ' ' + UTF8ToString(text));
  },

  hc_js_open_url: function(url) {
    var u = UTF8ToString(url);
    if (!/^https?:\/\//i.test(u)) return 0;
    window.open(u, '_blank', 'noopener');
    return 1;
  },
});
