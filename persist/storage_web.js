// The game's files in the browser, run before the program starts (linked with --pre-js). The
// program sees a POSIX file system in memory; this sets it up from what the browser holds and
// carries every change out at once:
// - /storage/ is the page's own storage: each file is the localStorage entry named by its path
//   below /storage/, holding its bytes one character a byte. A file written there is stored when
//   it is closed, once, and only when something was written to it; a rename or removal is
//   applied to the entries at once, so that a save made while the page is being left is
//   complete when the game's handler returns. A failed store fails the close or the rename, so
//   the game never takes it for saved.
// - /site/ is the folder the page came from: a Tilora.prefs served beside the page is read into
//   it as a read-only file, which is never written.
// - A BMP file, a screenshot, is handed to the browser as a download of the same name once it
//   is complete, and is then removed from memory.
// The game saves a file by writing a new one beside it, named after it with ".saving-" and six
// letters or digits (file_save.cpp), and renaming that over it: such a file counts once it has
// its name.
var TiloraStorage = {
  root: '/storage/',
  ENOSPC: 28,
  // The served Tilora.prefs, asked for at once, while the program itself still loads. A server
  // that has not sent it within 1.5 s counts as serving none, so that it cannot hold the game's
  // start.
  servedPrefs: new Promise(function(resolve) {
    var controller = new AbortController();
    setTimeout(function() {
      controller.abort();
      resolve(null);
    }, 1500);
    fetch('Tilora.prefs', {cache: 'no-store', signal: controller.signal})
      .then(function(response) { return response.ok ? response.arrayBuffer() : null; })
      .then(resolve, function() { resolve(null); });
  }),

  keyOf: function(path) {
    return path.startsWith(TiloraStorage.root) ? path.substring(TiloraStorage.root.length) : null;
  },
  bytesToText: function(bytes) {
    var parts = [];
    for (var start = 0; start < bytes.length; start += 8192) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(start, start + 8192)));
    }
    return parts.join('');
  },
  textToBytes: function(text) {
    var bytes = new Uint8Array(text.length);
    for (var index = 0; index < text.length; ++index) bytes[index] = text.charCodeAt(index) & 0xFF;
    return bytes;
  },
  store: function(key, bytes) {
    try {
      localStorage.setItem(key, TiloraStorage.bytesToText(bytes));
    } catch (error) {
      throw new FS.ErrnoError(TiloraStorage.ENOSPC);
    }
  },
  forget: function(key) {
    try {
      localStorage.removeItem(key);
    } catch (error) {
    }
  },
  // Every entry of the page's storage as a file under /storage/; none where the page may keep
  // nothing.
  load: function() {
    FS.mkdir('/storage');
    var keys = [];
    try {
      for (var index = 0; index < localStorage.length; ++index) keys.push(localStorage.key(index));
    } catch (error) {
      return;
    }
    keys.forEach(function(key) {
      var path = TiloraStorage.root + key;
      try {
        FS.mkdirTree(PATH.dirname(path));
        FS.writeFile(path, TiloraStorage.textToBytes(localStorage.getItem(key)));
      } catch (error) {
      }
    });
  },
  offerDownload: function(path) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'image/bmp'}));
    link.download = PATH.basename(path);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    FS.unlink(path);
  },
  isBeingSaved: function(path) {
    return /\.saving-[A-Za-z0-9]{6}$/.test(path);
  },
  isScreenshot: function(path) {
    return path.toLowerCase().endsWith('.bmp');
  },

  // A file closed after writing, under its own name.
  takeClosedFile: function(path) {
    if (TiloraStorage.isBeingSaved(path)) return;
    if (TiloraStorage.isScreenshot(path)) {
      TiloraStorage.offerDownload(path);
      return;
    }
    var key = TiloraStorage.keyOf(path);
    if (key !== null) TiloraStorage.store(key, FS.readFile(path));
  },
  // The new entry is stored before the rename, so that a failed store leaves the old file.
  renameFile: function(rename, oldPath, newPath) {
    if (TiloraStorage.isScreenshot(newPath)) {
      rename(oldPath, newPath);
      TiloraStorage.offerDownload(newPath);
      return;
    }
    var oldKey = TiloraStorage.keyOf(oldPath);
    var newKey = TiloraStorage.keyOf(newPath);
    if (newKey !== null && FS.isFile(FS.stat(oldPath).mode)) {
      TiloraStorage.store(newKey, FS.readFile(oldPath));
    }
    rename(oldPath, newPath);
    if (oldKey !== null && oldKey !== newKey) TiloraStorage.forget(oldKey);
  },
  // A stream counts as written once a write or a truncation through it has succeeded: a file
  // only opened for writing, as the preferences file is while it is read and before it is
  // replaced, is not stored again when it closes.
  markWrittenBy: function(call, streamOf) {
    return function() {
      var result = call.apply(null, arguments);
      streamOf.apply(null, arguments).tiloraWritten = true;
      return result;
    };
  },
  followFileCalls: function() {
    FS.write = TiloraStorage.markWrittenBy(FS.write, function(stream) { return stream; });
    FS.ftruncate = TiloraStorage.markWrittenBy(FS.ftruncate, FS.getStream);
    var close = FS.close;
    FS.close = function(stream) {
      var path = stream.path;
      var written = stream.tiloraWritten === true;
      close(stream);
      if (written && path) TiloraStorage.takeClosedFile(path);
    };
    var rename = FS.rename;
    FS.rename = function(oldPath, newPath) {
      TiloraStorage.renameFile(rename, oldPath, newPath);
    };
    var unlink = FS.unlink;
    FS.unlink = function(path) {
      unlink(path);
      var key = TiloraStorage.keyOf(path);
      if (key !== null) TiloraStorage.forget(key);
    };
  },
  // The program starts once the served folder is known.
  loadSite: function() {
    FS.mkdir('/site');
    addRunDependency('tilora-site');
    TiloraStorage.servedPrefs
      .then(function(content) {
        if (content === null) return;
        FS.writeFile('/site/Tilora.prefs', new Uint8Array(content));
        FS.chmod('/site/Tilora.prefs', 292 /* 0444: read-only */);
      })
      .catch(function() {})
      .finally(function() { removeRunDependency('tilora-site'); });
  }
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  // The stored files go into the file system before the file calls are followed, so that putting
  // them there does not store each of them again.
  TiloraStorage.load();
  TiloraStorage.followFileCalls();
  TiloraStorage.loadSite();
});
