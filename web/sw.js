// The page's service worker: keeps one build's files (BUILD.files, each with its SHA-256) in a
// cache named after their hashes, and serves them from there before the network. A new build
// installs beside the old one, only once every file it downloaded matches its hash, and takes
// over when no page of the old build is open any more (the next launch); the old cache goes
// then. So a page never gets files of two builds. The saved progress (IndexedDB) is not
// touched. The files of BUILD.later (the installed app's icons) are left out of the install,
// which a first visit waits for, and kept when the page asks (web/offline.js: once installed,
// or once the player is idle). web/publish.mjs writes BUILD in front of this file.
/* global BUILD */
const scope = new URL(self.registration.scope);

function hex(buffer) {
  return [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0')).join('');
}

// The build's name of a request's file: index.html for the page itself, whatever its query.
function fileOf(request) {
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' || name === '') return 'index.html';
  return Object.hasOwn(BUILD.files, name) ? name : null;
}

async function download(cache, name) {
  const response = await fetch(new URL(name, scope), { cache: 'no-cache' });
  if (!response.ok) throw new Error(`${name}: HTTP ${response.status}`);
  const body = await response.arrayBuffer();
  const digest = hex(await crypto.subtle.digest('SHA-256', body));
  if (digest !== BUILD.files[name]) throw new Error(`${name} is not the file of build ${BUILD.cache}`);
  const type = response.headers.get('Content-Type') ?? 'application/octet-stream';
  await cache.put(new URL(name, scope), new Response(body, { headers: { 'Content-Type': type } }));
}

self.addEventListener('install', (event) => {
  event.waitUntil(
    (async () => {
      const cache = await caches.open(BUILD.cache);
      try {
        const now = Object.keys(BUILD.files).filter((name) => !BUILD.later.includes(name));
        await Promise.all(now.map((name) => download(cache, name)));
      } catch (error) {
        console.warn(`knockball: build ${BUILD.cache} not installed: ${error.message}`);
        await caches.delete(BUILD.cache); // a half build is never kept
        throw error;
      }
    })(),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys())
        if (name.startsWith('knockball-') && name !== BUILD.cache) await caches.delete(name);
      await self.clients.claim();
    })(),
  );
});

// The files left for later, those not kept yet; a failed one is asked for again next time.
async function keepLater() {
  const cache = await caches.open(BUILD.cache);
  for (const name of BUILD.later)
    if (!(await cache.match(new URL(name, scope))))
      await download(cache, name).catch((error) => console.warn(`knockball: ${error.message}`));
}

self.addEventListener('message', (event) => {
  if (event.data === 'keep-later') event.waitUntil(keepLater());
});

self.addEventListener('fetch', (event) => {
  const name = event.request.method === 'GET' ? fileOf(event.request) : null;
  if (!name) return;
  event.respondWith(
    (async () => {
      const cache = await caches.open(BUILD.cache);
      return (await cache.match(new URL(name, scope))) ?? fetch(event.request);
    })(),
  );
});
