// The browser side of the web platform: the functions WebMain.cpp declares extern "C" (the data
// folder kept in IndexedDB is library_saves.js).
mergeInto(LibraryManager.library, {
  // A hidden (or frozen) page draws nothing and plays nothing: the loop and the sound pause, and
  // what is waiting to be saved is written now, since such a page may be closed without a word.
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
      window.addEventListener('pagehide', function() { hcStorage.flush(true); });
      // A page the browser freezes (to save power, or before discarding it) may be shown again
      // long after, or never: it rests as a hidden one does, and its saves are written first.
      document.addEventListener('freeze', function() { hcLifecycle.hide(); });
      document.addEventListener('resume', function() {
        if (document.visibilityState !== 'hidden') hcLifecycle.show();
      });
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
      if (hcStorage.stopped) return;  // another tab has the game now: this one stays still
      // The game's clock takes up where it stopped, not with the time spent hidden as one frame.
      Module['_hc_page_shown']();
      if (Browser.mainLoop.func) Browser.mainLoop.resume();
      hcLifecycle.heldSound.forEach(function(ctx) { ctx.resume(); });
      hcLifecycle.heldSound = [];
    },
  },

  hc_js_install__deps: ['$hcStorage', '$AL', '$hcLifecycle', '$Browser'],
  hc_js_install: function() {
    Module['hcStorage'] = hcStorage;
    Module['hcLifecycle'] = hcLifecycle;
    hcLifecycle.install();
    Module['hcHalt'] = function() {
      if (Browser.mainLoop.func) Browser.mainLoop.pause();
      for (var id in AL.contexts) {
        var c = AL.contexts[id];
        if (c && c.audioCtx && c.audioCtx.state === 'running') c.audioCtx.suspend();
      }
    };
    // Browsers start sound suspended until the player touches or clicks; the page calls this then.
    Module['hcResumeAudio'] = function() {
      if (hcLifecycle.hidden || hcStorage.stopped) return;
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
  // The files the game changed or removed, one path a line.
  hc_js_sync: function(paths) {
    hcStorage.sync(UTF8ToString(paths).split('\n'));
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
