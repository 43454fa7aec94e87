// Keeps the page's files, so that after one visit the game plays offline. The network
// comes first, so that a new build is what a player gets whenever it can be reached; the
// files kept are the fallback, refreshed by every load that reaches it.
const kCache = 'tumkins-@PROJECT_VERSION@';
const kFiles = [@TUMKINS_OFFLINE_FILES@];

// The page has just loaded these files: they are taken from the browser's HTTP cache
// rather than downloaded a second time, and only what it lacks (the font, where the
// browser has its own) comes from the network.
self.addEventListener('install', (event) => {
  const requests = kFiles.map((file) => new Request(file, { cache: 'force-cache' }));
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== kCache).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(kCache).then((cache) => cache.put(request, copy)));
    }
    return response;
  }, () => caches.open(kCache).then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((kept) => kept || Response.error())));
});
