// The page's service worker: after one visit the page, its modules and the sample archive come from
// this build's cache, so the page works without a network. A new build is a new worker (its name
// changes) with a cache of its own; once it is active the old caches are deleted.
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = `brim-${BUILD}`;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, which may still hold the old build's files.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('brim-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // ?step and #program are the page's own; the file is the same.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
