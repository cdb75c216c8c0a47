// Saved progress in the browser: the save folder lives in IndexedDB. It is read in before the
// game starts, and written back after every commit of the store (the game calls
// Module.kbSyncSave). Without IndexedDB (some private modes), or when it does not answer
// within a few seconds, the game plays on a folder in memory and the page says so.
//
// One page of the game at a time saves: each page holds its own copy of the folder, and a
// second tab would write its older progress over the first one's. The first page takes the
// browser's lock on the folder and keeps it while it is open; a page that cannot have it
// tells the game (Module.kbSave.taken), which then plays without saving.
var KB_SAVE_DIR = '/save';
var KB_MEMORY_DIR = '/save-in-memory';
var KB_SAVE_WAIT_MS = 3000;

Module.kbSave = {
  busy: false, again: false, syncs: 0, error: '', said: {}, taken: false, memoryOnly: false,
};

Module.kbSyncSave = function () {
  var state = Module.kbSave;
  if (state.memoryOnly) return;
  if (state.busy) { state.again = true; return; }
  state.busy = true;
  FS.syncfs(false, function (error) {
    state.busy = false;
    state.syncs++;
    if (error) state.error = String(error);
    // Each kind of failure is said once, not at every commit that meets it again.
    if (error && !state.said[state.error]) {
      state.said[state.error] = true;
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

// The folder's database opens while the wasm still compiles and the files download: reading the
// folder in, once they are here, finds it open. A database that fails or never answers here is
// met again, and told, when the folder is read.
Module.preInit = (Module.preInit || []).concat(function () {
  if (typeof indexedDB === 'undefined' || !indexedDB) return;
  try {
    IDBFS.getDB(KB_SAVE_DIR, function () {});
  } catch (error) { /* told when the folder is read */ }
});

Module.preRun = (Module.preRun || []).concat(function () {
  // The start's figures: the files are here (the wasm compiled), the progress is read.
  performance.mark('kb-files-ready');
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
  if (navigator.locks) {
    addRunDependency('kb-save-lock');
    // A page being reloaded lets the lock go a moment after its successor has asked for it.
    var waiting = new AbortController();
    var timer = setTimeout(function () { waiting.abort(); }, 2000);
    navigator.locks
      .request('knockball-save', { signal: waiting.signal }, function () {
        clearTimeout(timer);
        removeRunDependency('kb-save-lock');
        return new Promise(function () {}); // held until the page goes
      })
      .catch(function () {
        Module.kbSave.taken = true;
        removeRunDependency('kb-save-lock');
      });
  }
  addRunDependency('kb-save');
  var reading = true;
  var done = function (why) {
    if (!reading) return;
    reading = false;
    if (why) kbPlayOnMemory(why);
    performance.mark('kb-save-read');
    removeRunDependency('kb-save');
  };
  var timeout = setTimeout(function () {
    done('IndexedDB did not answer in ' + KB_SAVE_WAIT_MS / 1000 + ' s');
  }, KB_SAVE_WAIT_MS);
  FS.syncfs(true, function (error) {
    clearTimeout(timeout);
    done(error ? 'saved progress could not be read (' + error + ')' : '');
  });
});
