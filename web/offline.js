// On a phone's home screen the page plays offline: a service worker (sw.js) keeps this build's
// files. It is registered once the game has its files, so that its own download of them does
// not compete with the first one. The browser is asked to keep the saved progress under
// storage pressure; where it says no, the game plays all the same. The installed app's icons
// are kept only once the page is installed or the player is idle (no input for a while, and
// never in the first seconds of a visit): a first visit downloads what its first frame needs.
Module.kbOffline = { persisted: null, worker: '', keptLater: false };

(function () {
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(
      function (granted) { Module.kbOffline.persisted = granted; },
      function () { Module.kbOffline.persisted = false; });
  }
  var earliestMs = 30000; // into the visit
  var idleMs = 5000; // since the last touch, click or key
  var lastInput = 0;
  function keepLater() {
    if (Module.kbOffline.keptLater || !('serviceWorker' in navigator)) return;
    Module.kbOffline.keptLater = true;
    navigator.serviceWorker.ready.then(function (registration) {
      registration.active.postMessage('keep-later');
    });
  }
  Module.kbOffline.keepLater = keepLater;
  window.addEventListener('appinstalled', keepLater);
  ['pointerdown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function () { lastInput = performance.now(); }, true);
  });
  (function whenIdle() {
    var now = performance.now();
    var wait = Math.max(earliestMs - now, lastInput + idleMs - now);
    if (wait <= 0) return keepLater();
    setTimeout(whenIdle, wait);
  })();
  var started = Module.onRuntimeInitialized;
  Module.onRuntimeInitialized = function () {
    if (started) started();
    if (!('serviceWorker' in navigator)) return;
    // Every launch of an installed build looks for a new one, which then takes over at the
    // next launch.
    navigator.serviceWorker.register('sw.js').then(
      function (registration) {
        Module.kbOffline.worker = 'registered';
        if (!registration.active || registration.installing || registration.waiting) return;
        return registration.update().catch(function () { /* offline: this build goes on */ });
      },
      function (error) {
        Module.kbOffline.worker = String(error);
        console.warn('knockball: no offline play (' + error + ')');
      });
  };
})();
