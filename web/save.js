// Saved progress in the browser: the save folder lives in IndexedDB. It is read in before the
// game starts, and written back after every commit of the store (the game calls
// Module.kbSyncSave). A browser without IndexedDB (some private modes) keeps the game
// running on memory.
var KB_SAVE_DIR = '/save';

Module.kbSave = { busy: false, again: false, syncs: 0, error: '' };

Module.kbSyncSave = function () {
  var state = Module.kbSave;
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

Module.preRun = (Module.preRun || []).concat(function () {
  FS.mkdir(KB_SAVE_DIR);
  ENV.KNOCKBALL_SAVE_DIR = KB_SAVE_DIR;
  try {
    FS.mount(IDBFS, {}, KB_SAVE_DIR);
  } catch (error) {
    console.warn('knockball: no IndexedDB here, progress lasts until the page closes');
    return;
  }
  addRunDependency('kb-save');
  FS.syncfs(true, function (error) {
    if (error) console.warn('knockball: saved progress could not be read (' + error + ')');
    removeRunDependency('kb-save');
  });
});
