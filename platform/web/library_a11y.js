// The page's voice for a screen reader, and the browser's wish for less motion.
//
// A live region that is visually hidden says each line the game announces (the level and wall,
// swipes against par, a finished wall, the level's stars) and the page's own notices when they
// show (progress that cannot be saved, a game that cannot run); the canvas is labelled as the
// game, an application that takes its own keys. The region and the label are made here, so the
// page's markup stays as it is.
mergeInto(LibraryManager.library, {
  $hcA11y: {
    region: null,
    motion: null,
    lines: [],
    say: function (text) {
      if (!hcA11y.region || !text) return;
      hcA11y.lines.push(text);
      if (hcA11y.lines.length > 200) hcA11y.lines.shift();
      // A line the same as the last is still said: the region is emptied first.
      hcA11y.region.textContent = '';
      hcA11y.region.textContent = text;
    },
  },

  hc_a11y_install__deps: ['$hcA11y'],
  hc_a11y_install: function () {
    if (hcA11y.region) return;
    var region = document.createElement('div');
    region.id = 'hc-voice';
    region.setAttribute('role', 'status');
    region.setAttribute('aria-live', 'polite');
    region.setAttribute('aria-atomic', 'true');
    // Hidden from the eye, not from a screen reader.
    region.style.cssText = 'position:absolute;width:1px;height:1px;margin:-1px;padding:0;border:0;' +
      'overflow:hidden;clip:rect(0 0 0 0);clip-path:inset(50%);white-space:nowrap';
    document.body.appendChild(region);
    hcA11y.region = region;
    var canvas = document.getElementById('canvas');
    if (canvas) {
      canvas.setAttribute('role', 'application');
      canvas.setAttribute('aria-label', 'housecoat, a puzzle game: slide the painter with the arrow keys to ' +
        'paint every tile of each wall; Tab moves between the buttons, Enter presses one, Escape goes back');
      canvas.setAttribute('tabindex', '0');
    }
    // The page's notices, said when they show.
    ['notice', 'failed', 'elsewhere'].forEach(function (id) {
      var el = document.getElementById(id);
      if (!el || !window.MutationObserver) return;
      new MutationObserver(function () {
        if (el.classList.contains('showing')) hcA11y.say(el.innerText || el.textContent);
      }).observe(el, { attributes: true, attributeFilter: ['class'], childList: true, subtree: true });
    });
    if (window.matchMedia) hcA11y.motion = window.matchMedia('(prefers-reduced-motion: reduce)');
    window.housecoatVoice = { lines: hcA11y.lines, region: region };
  },

  hc_a11y_say__deps: ['$hcA11y'],
  hc_a11y_say: function (text) { hcA11y.say(UTF8ToString(text)); },

  hc_a11y_prefers_reduced_motion__deps: ['$hcA11y'],
  hc_a11y_prefers_reduced_motion: function () { return hcA11y.motion && hcA11y.motion.matches ? 1 : 0; },
});
