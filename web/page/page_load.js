// Fetching what the page needs, small: the modules and the sample archive come gzip-compressed
// (as files, so any static server will do) and are unpacked here with DecompressionStream, counting
// the bytes that arrive for the progress bar. A service worker keeps them for offline use; on a
// first visit the page hands it what it already has, so nothing is downloaded twice.

// Resolves with { files: { name: bytes }, listing, copies } for every file page-files.json lists,
// unpacked and named without ".gz"; onProgress(received, total) as the compressed bytes arrive.
// `listing` is page-files.json; `copies` the responses as they came (name -> Response), for the
// offline copy.
export async function loadFiles(onProgress) {
  const response = await fetchOk('page-files.json');
  const copies = new Map([['page-files.json', response.clone()]]);
  const listing = await response.json();
  const total = Object.values(listing.files).reduce((a, b) => a + b, 0);
  let received = 0;
  onProgress(0, total);
  const get = async (name) => {
    const r = await fetchOk(name);
    copies.set(name, r.clone());
    const counted = r.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        received += chunk.byteLength;
        onProgress(Math.min(received, total), total);
        controller.enqueue(chunk);
      },
    }));
    const unpacked = name.endsWith('.gz') ? counted.pipeThrough(new DecompressionStream('gzip')) : counted;
    return [name.replace(/\.gz$/, ''), new Uint8Array(await new Response(unpacked).arrayBuffer())];
  };
  const files = Object.fromEntries(await Promise.all(Object.keys(listing.files).map(get)));
  return { files, listing, copies };
}

async function fetchOk(url) {
  const r = await fetch(url);
  if (!r.ok) throw new Error(`${url}: ${r.status} ${r.statusText}`);
  return r;
}

// Runs an unpacked classic script (a module's Emscripten glue, which defines its create function).
export function runScript(bytes) {
  const url = URL.createObjectURL(new Blob([bytes], { type: 'text/javascript' }));
  return new Promise((resolve, reject) => {
    const s = document.createElement('script');
    s.src = url;
    s.onload = () => {
      URL.revokeObjectURL(url);
      resolve();
    };
    s.onerror = () => reject(new Error('a module could not be started'));
    document.head.append(s);
  });
}

// After one visit the page works offline; a new build's worker replaces the old one and its cache.
// On a first visit (no worker yet) the cache is filled first with the copies the page has: its
// own fetches, and the page's files from the browser's HTTP cache (never from the network); each
// must be this build's, by its SHA-256. The worker then fetches only the files still missing.
export async function keepForOffline(listing, copies) {
  if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return null;
  if (!navigator.serviceWorker.controller) {
    await fillCache(listing, copies).catch((e) => console.warn('the worker will fetch the page again:', e.message));
  }
  // Asked at every later load, so a new build's worker is fetched even when the browser would wait
  // (a first registration fetches it anyway).
  try {
    const earlier = await navigator.serviceWorker.getRegistration();
    const registration = await navigator.serviceWorker.register('sw.js');
    if (earlier) await registration.update();
    return registration;
  } catch (e) {
    console.warn('no offline copy:', e.message);
    return null;
  }
}

async function fillCache({ build, kept }, copies) {
  const cache = await caches.open(`brim-${build}`);
  const page = location.href.replace(/#.*/, '');
  // Only what the browser has fetched for this page is asked of its cache (others would be misses).
  const loaded = new Set([page, ...performance.getEntriesByType('resource').map((e) => e.name)]);
  const fromBrowser = (name) => {
    const url = name === 'index.html' ? page : new URL(name, location.href).href;
    return loaded.has(url) ? fetch(url, { cache: 'only-if-cached', mode: 'same-origin' }).catch(() => null) : null;
  };
  const keep = async (name, response, sha256) => {
    if (!response?.ok) return;
    const bytes = await response.arrayBuffer();
    if (sha256 && hex(await crypto.subtle.digest('SHA-256', bytes)) !== sha256) return;
    await cache.put(name, new Response(bytes, { headers: response.headers }));
  };
  await Promise.all([
    keep('page-files.json', copies.get('page-files.json')),
    ...Object.entries(kept).map(async ([name, sha256]) =>
      keep(name, copies.get(name) ?? (await fromBrowser(name)), sha256)),
  ]);
}

function hex(digest) {
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}
