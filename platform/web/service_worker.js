// The site's service worker: it keeps every file of the site, all of one version, so that the
// game plays without a network. With a network every request goes to the server, so a page is
// always the site as the server has it; the kept files answer only when the network fails. A
// new version of the site is a new worker, which keeps the new files and drops the old ones.
// The build writes the version and the files with their SHA-256 (site_worker.cmake).
var siteVersion = '@TILORA_SITE_VERSION@';
var siteFiles = {
@TILORA_SITE_FILES@};

// One cache a version, named after the site's address, so that two sites of one origin keep
// their own files.
var keptPrefix = 'tilora-site ' + self.registration.scope + ' ';
var keptName = keptPrefix + siteVersion;

function hexOf(buffer) {
  return Array.from(new Uint8Array(buffer), function(byte) {
    return byte.toString(16).padStart(2, '0');
  }).join('');
}

// The bytes and the type of the file, when they are the file of this version; null otherwise.
function fetchIfOfVersion(name, cacheMode) {
  return fetch(name, {cache: cacheMode}).then(function(response) {
    if (!response.ok) return null;
    return response.arrayBuffer().then(function(bytes) {
      return crypto.subtle.digest('SHA-256', bytes).then(function(digest) {
        if (hexOf(digest) !== siteFiles[name]) return null;
        return {bytes: bytes, type: response.headers.get('Content-Type')};
      });
    });
  });
}

// The file of this version as the server has it, from the browser's cache where the server
// says that the cached copy is still the file; where that copy is another version's all the
// same, from the server itself. A server that has another version keeps this one from being
// kept, so that what is kept is never a mix.
function fetchOfVersion(name) {
  return fetchIfOfVersion(name, 'no-cache')
    .then(function(file) { return file || fetchIfOfVersion(name, 'reload'); })
    .then(function(file) {
      if (file === null) throw new Error(name + ' on the server is not of this version');
      return file;
    });
}

// Every file is fetched before any is kept. A kept response is made anew from its bytes and
// their type, so that it answers a navigation even where the server reached it through a
// redirect.
function keepSite() {
  var names = Object.keys(siteFiles);
  return Promise.all(names.map(fetchOfVersion)).then(function(files) {
    return caches.open(keptName).then(function(cache) {
      return Promise.all(names.map(function(name, index) {
        var type = files[index].type;
        var headers = type === null ? {} : {'Content-Type': type};
        return cache.put(name, new Response(files[index].bytes, {headers: headers}));
      }));
    });
  });
}

function dropOtherVersions() {
  return caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) {
      return name.startsWith(keptPrefix) && name !== keptName;
    }).map(function(name) { return caches.delete(name); }));
  });
}

// The site's file that a request asks for, the site's address itself being index.html; null
// for anything else, which the browser fetches as if there were no worker.
function siteFileOf(request) {
  var url = new URL(request.url);
  url.search = '';
  url.hash = '';
  var scope = self.registration.scope;
  if (request.method !== 'GET' || !url.href.startsWith(scope)) return null;
  var name;
  try {
    name = decodeURIComponent(url.href.substring(scope.length)) || 'index.html';
  } catch (error) {
    return null;
  }
  return Object.prototype.hasOwnProperty.call(siteFiles, name) ? name : null;
}

// A navigation's request is made by the browser while the worker starts (navigation preload).
function fromNetwork(event) {
  return Promise.resolve(event.preloadResponse).then(function(preloaded) {
    return preloaded || fetch(event.request);
  });
}

function fromKept(name, failure) {
  return caches.match(name, {cacheName: keptName}).then(function(kept) {
    if (kept === undefined) throw failure;
    return kept;
  });
}

// A new version takes over at once: the pages of the old one fetch from the network too, and
// what they find there is the new version.
self.addEventListener('install', function(event) {
  event.waitUntil(keepSite().then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  var preload = self.registration.navigationPreload;
  event.waitUntil(Promise.all([dropOtherVersions(), preload && preload.enable()]));
});

self.addEventListener('fetch', function(event) {
  var name = siteFileOf(event.request);
  if (name === null) return;
  event.respondWith(fromNetwork(event).catch(function(failure) {
    return fromKept(name, failure);
  }));
});
