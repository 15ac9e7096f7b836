// The game's files in the browser, run before the program starts (linked with --pre-js). The
// program sees a POSIX file system in memory; this sets it up from what the browser holds and
// carries every change out at once:
// - /storage/ is the page's own storage: each file is the localStorage entry named by its path
//   below /storage/, holding its bytes one character a byte. A file written there is stored when
//   it is closed and a rename or removal is applied to the entries at once, so that a save made
//   while the page is being left is complete when the game's handler returns. A failed store
//   fails the close or the rename, so the game never takes it for saved.
// - /site/ is the folder the page came from: a Tilora.prefs served beside the page is read into
//   it as a read-only file, which is never written.
// - A BMP file, a screenshot, is handed to the browser as a download of the same name once it
//   is complete, and is then removed from memory.
// The game saves a file by writing a new one beside it, named after it with ".saving-" and six
// letters or digits (file_save.cpp), and renaming that over it: such a file counts once it has
// its name.
// The served Tilora.prefs is asked for at once, while the program itself still loads.
var tiloraServedPrefs = fetch('Tilora.prefs', {cache: 'no-store'})
  .then(function(response) { return response.ok ? response.arrayBuffer() : null; })
  .catch(function() { return null; });

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var storageRoot = '/storage/';
  var ENOSPC = 28;

  function storageKey(path) {
    return path.startsWith(storageRoot) ? path.substring(storageRoot.length) : null;
  }
  function bytesToText(bytes) {
    var parts = [];
    for (var start = 0; start < bytes.length; start += 8192) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(start, start + 8192)));
    }
    return parts.join('');
  }
  function textToBytes(text) {
    var bytes = new Uint8Array(text.length);
    for (var index = 0; index < text.length; ++index) bytes[index] = text.charCodeAt(index) & 0xFF;
    return bytes;
  }
  function store(key, bytes) {
    try {
      localStorage.setItem(key, bytesToText(bytes));
    } catch (error) {
      throw new FS.ErrnoError(ENOSPC);
    }
  }
  function forget(key) {
    try {
      localStorage.removeItem(key);
    } catch (error) {
    }
  }
  function loadStorage() {
    FS.mkdir('/storage');
    var keys = [];
    try {
      for (var index = 0; index < localStorage.length; ++index) keys.push(localStorage.key(index));
    } catch (error) {
      return;
    }
    keys.forEach(function(key) {
      var path = storageRoot + key;
      try {
        FS.mkdirTree(PATH.dirname(path));
        FS.writeFile(path, textToBytes(localStorage.getItem(key)));
      } catch (error) {
      }
    });
  }
  function offerDownload(path) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'image/bmp'}));
    link.download = PATH.basename(path);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
    FS.unlink(path);
  }
  function isWritten(stream) {
    return (stream.flags & 3) !== 0;
  }
  function isBeingSaved(path) {
    return /\.saving-[A-Za-z0-9]{6}$/.test(path);
  }
  function isScreenshot(path) {
    return path.toLowerCase().endsWith('.bmp');
  }

  var close = FS.close;
  FS.close = function(stream) {
    var path = stream.path;
    var written = isWritten(stream);
    close(stream);
    if (!written || !path || isBeingSaved(path)) return;
    if (isScreenshot(path)) {
      offerDownload(path);
      return;
    }
    var key = storageKey(path);
    if (key !== null) store(key, FS.readFile(path));
  };
  var rename = FS.rename;
  FS.rename = function(oldPath, newPath) {
    if (isScreenshot(newPath)) {
      rename(oldPath, newPath);
      offerDownload(newPath);
      return;
    }
    var oldKey = storageKey(oldPath);
    var newKey = storageKey(newPath);
    if (newKey !== null && FS.isFile(FS.stat(oldPath).mode)) store(newKey, FS.readFile(oldPath));
    rename(oldPath, newPath);
    if (oldKey !== null && oldKey !== newKey) forget(oldKey);
  };
  var unlink = FS.unlink;
  FS.unlink = function(path) {
    unlink(path);
    var key = storageKey(path);
    if (key !== null) forget(key);
  };

  loadStorage();
  FS.mkdir('/site');
  addRunDependency('tilora-site');
  tiloraServedPrefs
    .then(function(content) {
      if (content === null) return;
      FS.writeFile('/site/Tilora.prefs', new Uint8Array(content));
      FS.chmod('/site/Tilora.prefs', 292 /* 0444: read-only */);
    })
    .catch(function() {})
    .finally(function() { removeRunDependency('tilora-site'); });
});
