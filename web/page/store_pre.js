// The progress store's folder is kept in IndexedDB: it is read in before main runs, so the
// game opens the store the player left, and written back after each store write (page.js).
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/persist");
  FS.mount(IDBFS, {}, "/persist");
  addRunDependency("schoolrun-store");
  FS.syncfs(true, function (error) {
    if (error) Module["storeLoadError"] = String(error);
    removeRunDependency("schoolrun-store");
  });
});
