// Fetching what the page needs, small: the modules and the sample archive come gzip-compressed
// (as files, so any static server will do) and are unpacked here with DecompressionStream, counting
// the bytes that arrive for the progress bar. A service worker keeps them for offline use.

// Resolves with { name: bytes } of every file page-files.json lists, unpacked and named without
// ".gz"; onProgress(received, total) as the compressed bytes arrive.
export async function loadFiles(onProgress) {
  const listing = await fetchOk('page-files.json');
  const files = (await listing.json()).files;
  const total = Object.values(files).reduce((a, b) => a + b, 0);
  let received = 0;
  onProgress(0, total);
  const get = async (name) => {
    const r = await fetchOk(name);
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
  return Object.fromEntries(await Promise.all(Object.keys(files).map(get)));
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
export function keepForOffline() {
  if (!('serviceWorker' in navigator) || !location.protocol.startsWith('http')) return null;
  // Asked at every load, so a new build's worker is fetched even when the browser would wait.
  return navigator.serviceWorker.register('sw.js')
    .then((registration) => registration.update())
    .catch((e) => console.warn('no offline copy:', e.message));
}
