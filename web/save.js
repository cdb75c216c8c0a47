// Saved progress in the browser: the save folder lives in IndexedDB. It is read in before the
// game starts, and written back after every commit of the store (the game calls
// Module.kbSyncSave and asks Module.kbSaveFlushed how that write went). Without IndexedDB
// (some private modes), or when it does not answer within a few seconds, the game plays on a
// folder in memory and the page says so.
//
// One page of the game at a time saves: each page holds its own copy of the folder, and a
// second tab would write its older progress over the first one's. A page saves while it holds
// the browser's lock on the folder. A page that cannot have it tells the game
// (Module.kbSave.taken), which keeps its progress in memory, and stays in the lock's queue:
// once the holder goes, or hands the lock over when this page asks (Module.kbAskForSave, the
// game's Play here), this page reads what the other one saved and the game takes over.
var KB_SAVE_DIR = '/save';
var KB_MEMORY_DIR = '/save-in-memory';
var KB_SAVE_WAIT_MS = 3000;
var KB_LOCK_WAIT_MS = 2000;

Module.kbSave = {
  busy: false, again: false, syncs: 0, error: '', said: {}, taken: false, memoryOnly: false,
  release: null, afterSync: null, canHandOver: false,
};

Module.kbSyncSave = function () {
  var state = Module.kbSave;
  if (state.memoryOnly) return;
  if (state.busy) { state.again = true; return; }
  state.busy = true;
  FS.syncfs(false, function (error) {
    state.busy = false;
    state.syncs++;
    state.error = error ? String(error.name || '') + ' ' + String(error) : '';
    // Each kind of failure is said once, not at every commit that meets it again.
    if (error && !state.said[state.error]) {
      state.said[state.error] = true;
      console.warn('knockball: saved progress kept in memory only (' + error + ')');
    }
    if (state.again) { state.again = false; Module.kbSyncSave(); return; }
    var next = state.afterSync;
    state.afterSync = null;
    if (next) next();
  });
};

// How the last copy to IndexedDB went: 0 done, 1 under way, 2 failed for want of room,
// 3 failed otherwise.
Module.kbSaveFlushed = function () {
  var state = Module.kbSave;
  if (state.busy || state.again) return 1;
  if (!state.error) return 0;
  return /quota/i.test(state.error) ? 2 : 3;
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

// Waits in the lock's queue, holds the lock once given it, until the page goes or hands it on.
// refused() runs where the browser will not give the lock at all.
function kbQueueForSaveLock(granted, refused) {
  navigator.locks
    .request('knockball-save', function () {
      return new Promise(function (release) {
        Module.kbSave.release = release;
        granted();
      });
    })
    .catch(function (error) {
      console.warn('knockball: the save folder cannot be locked (' + error + ')');
      if (refused) refused();
    });
}

// The folder came free while the game played: what the other page saved is read in before
// the game may take the folder over.
function kbSaveLockGranted() {
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn('knockball: the saved progress could not be read again (' + error + ')');
      setTimeout(kbSaveLockGranted, 1000);
      return;
    }
    Module.kbSave.taken = false;
  });
}

// Another page asked for the folder: the game stops writing at once (taken), the last write
// reaches IndexedDB, and the lock goes to the page that asked; this one queues up again.
function kbHandOverSave() {
  var state = Module.kbSave;
  var release = state.release;
  if (!release || state.taken) return;
  state.taken = true;
  state.release = null;
  var finish = function () {
    if (state.busy || state.again) { state.afterSync = finish; return; }
    FS.syncfs(false, function () {
      release();
      kbQueueForSaveLock(kbSaveLockGranted, null);
    });
  };
  finish();
}

function kbTakeSaveLock() {
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('knockball-save') : null;
  Module.kbSave.canHandOver = !!channel;
  if (channel) {
    channel.onmessage = function (event) { if (event.data === 'hand-over') kbHandOverSave(); };
    Module.kbAskForSave = function () { channel.postMessage('hand-over'); };
  }
  addRunDependency('kb-save-lock');
  // A page being reloaded lets the lock go a moment after its successor has asked for it.
  var starting = true;
  var timer = setTimeout(function () {
    starting = false;
    Module.kbSave.taken = true;
    removeRunDependency('kb-save-lock');
  }, KB_LOCK_WAIT_MS);
  var go = function () {
    if (!starting) return false;
    starting = false;
    clearTimeout(timer);
    removeRunDependency('kb-save-lock');
    return true;
  };
  // Without the lock this page saves as a page of a browser with no locks would.
  kbQueueForSaveLock(function () { if (!go()) kbSaveLockGranted(); }, go);
}

// Progress handed over. Each page's copy of the save folder is its own, so a page that cannot
// save hands what rises over in a record of its own in a second database, one record per page,
// written on every rise (a closing page runs no code at all): the game calls
// Module.kbHandoverWrite and asks Module.kbHandoverWritten how that went. The page that holds
// the save reads every record each second (Module.kbHandover.records); its game merges them
// into the save and, once the save is stored, calls Module.kbHandoverRemove, which removes a
// record only if it still holds the bytes merged: one its page rewrote meanwhile stays.
var KB_HANDOVER_DB = 'knockball-handover';
var KB_HANDOVER_STORE = 'records';
var KB_HANDOVER_READ_MS = 1000;

Module.kbHandover = { db: null, records: [], state: 0, writing: false, queued: null, writes: 0 };

function kbHandoverDb(then) {
  var handover = Module.kbHandover;
  if (handover.db) return then(handover.db);
  try {
    var request = indexedDB.open(KB_HANDOVER_DB, 1);
    request.onupgradeneeded = function () { request.result.createObjectStore(KB_HANDOVER_STORE); };
    request.onsuccess = function () { handover.db = request.result; then(handover.db); };
    request.onerror = function () { then(null, request.error); };
  } catch (error) { then(null, error); }
}

// Runs work(store) in one transaction of the records; done(error) once it is over (and, for
// a write, stored for good).
function kbHandoverTransaction(mode, work, done) {
  kbHandoverDb(function (db, error) {
    if (!db) return done(error || new Error('the database cannot be opened'));
    var over = false;
    var finish = function (e) { if (!over) { over = true; done(e); } };
    try {
      var tx = db.transaction(KB_HANDOVER_STORE, mode, { durability: 'strict' });
      tx.oncomplete = function () { finish(null); };
      tx.onabort = tx.onerror = function () { finish(tx.error || new Error('the write was cut off')); };
      work(tx.objectStore(KB_HANDOVER_STORE));
    } catch (e) { finish(e); }
  });
}

function kbHandoverNext() {
  var handover = Module.kbHandover;
  var record = handover.queued;
  handover.queued = null;
  handover.writing = true;
  kbHandoverTransaction('readwrite', function (store) { store.put(record.bytes, record.key); }, function (error) {
    handover.writing = false;
    if (handover.queued) return kbHandoverNext();
    handover.state = !error ? 0 : /quota/i.test(String(error.name) + ' ' + String(error)) ? 2 : 3;
    if (!error) handover.writes++;
    if (error) console.warn('knockball: progress could not be handed over (' + error + ')');
  });
}

// Replaces this page's record; a write under way is followed by the latest one only.
Module.kbHandoverWrite = function (key, bytes) {
  var handover = Module.kbHandover;
  handover.state = 1;
  handover.queued = { key: key, bytes: bytes };
  if (!handover.writing) kbHandoverNext();
};

// How the last record went: 0 stored, 1 under way, 2 refused for want of room, 3 failed.
Module.kbHandoverWritten = function () { return Module.kbHandover.state; };

Module.kbHandoverRemove = function (key, bytes) {
  var same = function (stored) {
    if (!(stored instanceof Uint8Array) || stored.length !== bytes.length) return false;
    return stored.every(function (b, i) { return b === bytes[i]; });
  };
  Module.kbHandover.records = Module.kbHandover.records.filter(function (r) { return r[0] !== key; });
  kbHandoverTransaction('readwrite', function (store) {
    var request = store.get(key);
    request.onsuccess = function () { if (same(request.result)) store.delete(key); };
  }, function (error) {
    if (error) console.warn('knockball: a handed-over record could not be removed (' + error + ')');
  });
};

function kbHandoverRead() {
  var save = Module.kbSave;
  if (save.memoryOnly || save.taken) return;
  var keys, values;
  kbHandoverTransaction('readonly', function (store) {
    keys = store.getAllKeys();
    values = store.getAll();
  }, function (error) {
    if (error) return;
    Module.kbHandover.records = keys.result.map(function (key, i) { return [String(key), values.result[i]]; });
  });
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
  if (navigator.locks) kbTakeSaveLock();
  setInterval(kbHandoverRead, KB_HANDOVER_READ_MS);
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
