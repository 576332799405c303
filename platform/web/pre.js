// Runs before main: the data folder is mounted and read back from IndexedDB first, so the
// preferences the game loads at start are the saved ones.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function() {
  hcStorage.mount();
});
