// The page's service worker: after one visit the page, its modules and the sample archive come from
// this build's cache, so the page works without a network. On a first visit the page has already
// put there what it fetched (page_load.js), so the worker fetches only what is still missing: each
// file is downloaded once. A new build is a new worker (its name changes) with a cache of its own;
// once it is active the old caches are deleted.
const BUILD = '@BUILD@';
const FILES = @FILES@;
const CACHE = `brim-${BUILD}`;

self.addEventListener('install', (event) => {
  // Past the browser's HTTP cache, which may still hold the old build's files.
  const missing = (cache, f) => cache.match(f).then((hit) => hit || cache.add(new Request(f, { cache: 'reload' })));
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(FILES.map((f) => missing(cache, f))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('brim-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  // The page's folder is its index.html; ?step and #program are the page's own, the file the same.
  const key = url.pathname === new URL(self.registration.scope).pathname ? 'index.html' : request;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(key, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
