// The page's byte store for the game's files, run before the program starts (linked with
// --pre-js). The program decides every name and every rule of its files (persist/page_files.h);
// this only keeps bytes in the page's own storage by the keys it is given, each entry holding
// them one character a byte, hands out the file served beside the page that the program may read,
// and offers bytes to the player as a download.
var TiloraStorage = {
  // The program's name for the file it reads from the folder the page came from, written in by
  // the build (persist/CMakeLists.txt).
  servedName: '@TILORA_SERVED_FILE@',
  // The served files by name, as bytes, once they have come.
  served: Object.create(null),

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
  // The entry's bytes; null when there is none, or the page may keep nothing.
  read: function(key) {
    try {
      var text = localStorage.getItem(key);
      return text === null ? null : TiloraStorage.textToBytes(text);
    } catch (error) {
      return null;
    }
  },
  // Up to capacity of the bytes into the program's memory at buffer: their length, -1 for none.
  copyInto: function(bytes, buffer, capacity) {
    if (!bytes) return -1;
    if (bytes.length <= capacity) HEAPU8.set(bytes, buffer);
    return bytes.length;
  },
  store: function(key, bytes) {
    try {
      localStorage.setItem(key, TiloraStorage.bytesToText(bytes));
      return 1;
    } catch (error) {
      return 0;
    }
  },
  forget: function(key) {
    try {
      localStorage.removeItem(key);
    } catch (error) {
    }
  },
  offerDownload: function(name, type, bytes) {
    var link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: type}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  }
};

// The served file, asked for at once, while the program itself still loads. A server that has not
// sent it within 1.5 s counts as serving none, so that it cannot hold the game's start.
TiloraStorage.servedFile = new Promise(function(resolve) {
  var controller = new AbortController();
  setTimeout(function() {
    controller.abort();
    resolve(null);
  }, 1500);
  fetch(TiloraStorage.servedName, {cache: 'no-store', signal: controller.signal})
    .then(function(response) { return response.ok ? response.arrayBuffer() : null; })
    .then(resolve, function() { resolve(null); });
});

// The program starts once the served file is known.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  addRunDependency('tilora-site');
  TiloraStorage.servedFile
    .then(function(content) {
      if (content !== null) TiloraStorage.served[TiloraStorage.servedName] = new Uint8Array(content);
    })
    .catch(function() {})
    .finally(function() { removeRunDependency('tilora-site'); });
});
