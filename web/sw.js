// The page's files kept for playing with no network. scripts/web.sh writes
// the cache's name (the version and a digest of the files, so every new build
// keeps its own copy and drops the one before) and the list of files.
// The network is asked first, so an online page always gets one build's
// files whole; the kept copy answers only when the network cannot. Saves
// live in IndexedDB, which this never touches.
'use strict';

const CACHE = '@CACHE@';
const FILES = [@FILES@];
const CACHE_PREFIX = 'quarnel-';

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE)
    .then(cache => cache.addAll(FILES.map(file => new Request(file, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(caches.keys()
    .then(names => Promise.all(names.filter(name => name.startsWith(CACHE_PREFIX) && name !== CACHE)
      .map(name => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The file of the page a request asks for, or null for anything else (a
// demo named in the address goes straight to the network).
function keptFile(request) {
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname))
    return null;
  const file = url.pathname.slice(scope.pathname.length) || 'index.html';
  return FILES.includes(file) ? file : null;
}

self.addEventListener('fetch', event => {
  const file = keptFile(event.request);
  if (!file) return;
  event.respondWith(fetch(event.request).catch(error =>
    caches.open(CACHE).then(cache => cache.match(file)).then(kept => kept || Promise.reject(error))));
});
