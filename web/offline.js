// On a phone's home screen the page plays offline: a service worker (sw.js) keeps this build's
// files. It is registered once the game has its files, so that its own download of them does
// not compete with the first one. The browser is asked to keep the saved progress under
// storage pressure; where it says no, the game plays all the same.
Module.kbOffline = { persisted: null, worker: '' };

(function () {
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(
      function (granted) { Module.kbOffline.persisted = granted; },
      function () { Module.kbOffline.persisted = false; });
  }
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
