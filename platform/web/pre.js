// Runs before main: the tab takes the saves (or waits until the player takes them over from
// another tab), then reads them back from IndexedDB, so the game starts with the saved ones.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function() {
  if (self.performance && performance.mark) performance.mark('housecoat:script');
  hcStorage.mount();
});
