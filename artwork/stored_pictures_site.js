// The page's side of the pictures fetched from the site (artwork/stored_pictures_site.cpp),
// linked as an emscripten library: each file is fetched once asked for and kept here until the
// program takes its bytes; one that has not come within its time limit counts as failed.
mergeInto(LibraryManager.library, {
  $TiloraSitePictures: {
    pictures: {},
    waiting: null,

    // The fetch has ended, with the file's bytes or with null; the game waiting for it wakes.
    settle: function(name, bytes) {
      var picture = TiloraSitePictures.pictures[name];
      if (picture.settled) return;
      picture.settled = true;
      picture.bytes = bytes;
      clearTimeout(picture.timer);
      picture.controller.abort();
      var waiting = TiloraSitePictures.waiting;
      if (waiting !== null && waiting.name === name) {
        TiloraSitePictures.waiting = null;
        waiting.wakeUp(bytes === null ? -1 : bytes.length);
      }
    },
    // Leaving the page ends the game, which saves as the page goes: every picture still coming
    // counts as failed, so that no wait for one holds the game then.
    giveUp: function() {
      Object.keys(TiloraSitePictures.pictures).forEach(function(name) {
        TiloraSitePictures.settle(name, null);
      });
    }
  },

  TiloraAskForSitePicture__deps: ['$TiloraSitePictures'],
  TiloraAskForSitePicture: function(fileName, limitMs) {
    var name = UTF8ToString(fileName);
    var pictures = TiloraSitePictures.pictures;
    if (Object.keys(pictures).length === 0) {
      addEventListener('pagehide', TiloraSitePictures.giveUp);
    }
    var controller = new AbortController();
    pictures[name] = {
      settled: false,
      bytes: null,
      controller: controller,
      timer: setTimeout(function() { TiloraSitePictures.settle(name, null); }, limitMs)
    };
    fetch(name, {signal: controller.signal})
      .then(function(response) {
        if (!response.ok) throw new Error(name + ': ' + response.status);
        return response.arrayBuffer();
      })
      .then(function(buffer) { TiloraSitePictures.settle(name, new Uint8Array(buffer)); },
            function() { TiloraSitePictures.settle(name, null); });
  },

  TiloraWaitForSitePicture__deps: ['$TiloraSitePictures', '$Asyncify'],
  TiloraWaitForSitePicture: function(fileName) {
    var name = UTF8ToString(fileName);
    var picture = TiloraSitePictures.pictures[name];
    if (picture === undefined) return -1;
    if (picture.settled) return picture.bytes === null ? -1 : picture.bytes.length;
    return Asyncify.handleSleep(function(wakeUp) {
      TiloraSitePictures.waiting = {name: name, wakeUp: wakeUp};
    });
  },

  TiloraTakeSitePicture__deps: ['$TiloraSitePictures'],
  TiloraTakeSitePicture: function(fileName, bytes) {
    var picture = TiloraSitePictures.pictures[UTF8ToString(fileName)];
    HEAPU8.set(picture.bytes, bytes);
    picture.bytes = null;
  }
});
