// Runs before the game's main: mounts the data folder over IndexedDB and
// loads what earlier visits stored there, so that main starts with the
// player's saves as the desktop starts with its files.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("qv-data");
  FS.syncfs(true, function (err) {
    if (err) console.error("storage: cannot load the data folder from IndexedDB: " + err);
    removeRunDependency("qv-data");
  });
});
