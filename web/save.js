// Saved progress in the browser: the save folder lives in IndexedDB. It is read in before the
// game starts, and written back after every commit of the store (the game calls
// Module.kbSyncSave). Without IndexedDB (some private modes), or when it does not answer
// within a few seconds, the game plays on a folder in memory and the page says so.
var KB_SAVE_DIR = '/save';
var KB_MEMORY_DIR = '/save-in-memory';
var KB_SAVE_WAIT_MS = 3000;

Module.kbSave = { busy: false, again: false, syncs: 0, error: '', memoryOnly: false };

Module.kbSyncSave = function () {
  var state = Module.kbSave;
  if (state.memoryOnly) return;
  if (state.busy) { state.again = true; return; }
  state.busy = true;
  FS.syncfs(false, function (error) {
    state.busy = false;
    state.syncs++;
    if (error) {
      state.error = String(error);
      console.warn('knockball: saved progress kept in memory only (' + error + ')');
    }
    if (state.again) { state.again = false; Module.kbSyncSave(); }
  });
};

// The game saves into a folder of its own in memory: a late answer from IndexedDB, filling the
// IndexedDB folder, cannot reach the progress being played.
function kbPlayOnMemory(why) {
  Module.kbSave.memoryOnly = true;
  FS.mkdir(KB_MEMORY_DIR);
  ENV.KNOCKBALL_SAVE_DIR = KB_MEMORY_DIR;
  console.warn('knockball: ' + why + ': progress lasts until the page closes');
  if (Module.kbNotice) Module.kbNotice('This browser cannot keep your progress: it lasts until the page closes.');
}

Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir(KB_SAVE_DIR);
  ENV.KNOCKBALL_SAVE_DIR = KB_SAVE_DIR;
  if (typeof indexedDB === 'undefined' || !indexedDB) {
    kbPlayOnMemory('no IndexedDB here');
    return;
  }
  try {
    FS.mount(IDBFS, {}, KB_SAVE_DIR);
  } catch (error) {
    kbPlayOnMemory('IndexedDB cannot be used (' + error + ')');
    return;
  }
  addRunDependency('kb-save');
  var waiting = true;
  var done = function (why) {
    if (!waiting) return;
    waiting = false;
    if (why) kbPlayOnMemory(why);
    removeRunDependency('kb-save');
  };
  var timer = setTimeout(function () {
    done('IndexedDB did not answer in ' + KB_SAVE_WAIT_MS / 1000 + ' s');
  }, KB_SAVE_WAIT_MS);
  FS.syncfs(true, function (error) {
    clearTimeout(timer);
    done(error ? 'saved progress could not be read (' + error + ')' : '');
  });
});
