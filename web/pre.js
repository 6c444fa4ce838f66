// Runs inside nock.js before the game starts. The page (index.html) sets Module.arguments; this
// file gives the game its persistent storage: the data folder lives on IndexedDB, is read back
// before main() runs, and is written out after every change to a file in it.
var NOCK_DATA_DIR = '/nock-data';

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir(NOCK_DATA_DIR);
  FS.mount(IDBFS, {}, NOCK_DATA_DIR);
  addRunDependency('nock-storage');
  FS.syncfs(true, function (err) {
    if (err) console.error('nock: reading the saved data failed', err);
    // Only now: the files the read-back itself writes must not start a write-out, which would
    // find the folder half filled and remove the rest from IndexedDB.
    nockWatchStorage();
    removeRunDependency('nock-storage');
  });
});

// One sync at a time, started once the writes of this turn of the event loop are done (a file is
// written under a temporary name and renamed: the sync should see the end result); a change
// during a sync asks for one more after it.
var nockSync = { scheduled: false, running: false, again: false, count: 0 };
function nockSyncStorage() {
  if (nockSync.scheduled) return;
  if (nockSync.running) {
    nockSync.again = true;
    return;
  }
  nockSync.scheduled = true;
  setTimeout(function () {
    nockSync.scheduled = false;
    nockSync.running = true;
    FS.syncfs(false, function (err) {
      if (err) console.error('nock: saving data failed', err);
      nockSync.running = false;
      nockSync.count++;
      if (nockSync.again) {
        nockSync.again = false;
        nockSyncStorage();
      }
    });
  }, 0);
}
Module['nockSyncStorage'] = nockSyncStorage;
Module['nockSyncCount'] = function () { return nockSync.count; };

// The game writes its files to a temporary name and renames it into place, so a finished write
// shows up as a rename, a close of a file written in place, or a removal inside the data folder.
function nockWatchStorage() {
  var inData = function (path) { return typeof path === 'string' && path.indexOf(NOCK_DATA_DIR + '/') === 0; };
  var wrap = function (name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(this, arguments);
      if (inData(pathOf.apply(null, arguments))) nockSyncStorage();
      return result;
    };
  };
  wrap('rename', function (oldPath, newPath) { return newPath; });
  wrap('unlink', function (path) { return path; });
  var close = FS.close;
  FS.close = function (stream) {
    var written = stream && stream.path && (stream.flags & 3) !== 0;  // opened for writing
    var result = close.apply(this, arguments);
    if (written && inData(stream.path)) nockSyncStorage();
    return result;
  };
}
