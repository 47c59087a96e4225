// The folder the game keeps its files in, in a browser (emscripten's
// --pre-js): /save, held between visits in IndexedDB, the browser's lasting
// storage for the page (emscripten's IDBFS). Its files are read in before
// the program starts, a run dependency holding main() back until that first
// sync is done, so the game finds its best weight and settings as it left
// them. After each store (file_stored_idbfs.cpp) Module.nikuKeepFiles(path)
// writes the folder through, one sync at a time: a store made while one
// runs is written by another right after it.
//
// Where the browser keeps nothing for the page (storage turned off), the
// game plays on and says once, on the page, that a record lasts only until
// the page closes. A write-through that fails is retried once on a new
// connection to the store (clearing the site's storage while the page is
// open closes the old one; the new one makes the store afresh and writes
// every file into it); when that fails too (storage refused or full), the
// page says so in one line, as the desktop says it on standard error, and
// the next store tries again.
Module["preRun"] = [].concat(Module["preRun"] || []);
Module["preRun"].push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("niku-kept-files");
  FS.syncfs(true, function (error) {
    if (error) {
      Module["nikuNotice"] && Module["nikuNotice"]("このブラウザーは記録を残しません: 最高体重はページを閉じるまで — " +
                                                   "This browser keeps nothing for the page: the best weight lasts until the page closes.");
    }
    removeRunDependency("niku-kept-files");
  });
});

(function () {
  var running = false;
  var again = false;
  // IDBFS writes a file through when its time differs from the one it
  // kept: each store gets a time after the last store's, even within one
  // millisecond (the best weight's file made and its record stored in one
  // frame) or on a clock that stands still.
  var lastStamp = 0;
  // Write-throughs done so far, and whether one is running or due (the
  // page's tests wait on these).
  Module["nikuFilesKept"] = 0;
  Module["nikuFilesUnkept"] = function () {
    return running || again;
  };
  Module["nikuKeepFiles"] = function keep(path) {
    if (path) {
      lastStamp = Math.max(Date.now(), lastStamp + 1);
      FS.utime(path, lastStamp, lastStamp);
    }
    if (running) {
      again = true;
      return;
    }
    running = true;
    writeThrough(true, function (error) {
      running = false;
      if (!error) {
        Module["nikuFilesKept"]++;
        if (said) {
          said = false;
          Module["nikuNotice"] && Module["nikuNotice"]("");
        }
      } else if (!said) {
        said = true;
        Module["nikuNotice"] && Module["nikuNotice"]("記録を保存できませんでした — the browser did not keep the record: " +
                                                     (error.message || error.name || error));
      }
      if (again) {
        again = false;
        keep();
      }
    });
  };

  // Whether the page has said that a store failed (said again only after
  // one has succeeded).
  var said = false;

  // One sync of /save into IndexedDB; on an error, once more (when
  // `retry`) after IDBFS's connection to the store is dropped.
  function writeThrough(retry, done) {
    FS.syncfs(false, function (error) {
      if (error && retry) {
        delete IDBFS.dbs["/save"];
        writeThrough(false, done);
      } else {
        done(error);
      }
    });
  }
})();
