// Saved progress in the browser: the save folder lives in IndexedDB. It is read in before the
// game starts, and written back after every commit of the store (the game calls
// Module.kbSyncSave). A browser without IndexedDB (some private modes) keeps the game
// running on memory.
//
// One page of the game at a time saves: each page holds its own copy of the folder, and a
// second tab would write its older progress over the first one's. The first page takes the
// browser's lock on the folder and keeps it while it is open; a page that cannot have it
// tells the game (Module.kbSave.taken), which then plays without saving.
var KB_SAVE_DIR = '/save';

Module.kbSave = { busy: false, again: false, syncs: 0, error: '', said: {}, taken: false };

Module.kbSyncSave = function () {
  var state = Module.kbSave;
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

Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir(KB_SAVE_DIR);
  ENV.KNOCKBALL_SAVE_DIR = KB_SAVE_DIR;
  try {
    FS.mount(IDBFS, {}, KB_SAVE_DIR);
  } catch (error) {
    console.warn('knockball: no IndexedDB here, progress lasts until the page closes');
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
  FS.syncfs(true, function (error) {
    if (error) console.warn('knockball: saved progress could not be read (' + error + ')');
    removeRunDependency('kb-save');
  });
});
