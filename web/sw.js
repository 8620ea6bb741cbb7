// The page's service worker: keeps every file of one build in a cache named after the build, so the
// game starts and plays with no network once it has been opened. A new build has a new version here,
// so the browser installs this worker afresh, which fetches the new files and drops the old cache.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = `faretown-${VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Revalidated with the server, so nothing comes from the previous build; the files the page
    // has just loaded are answered "not modified" and not sent twice.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith("faretown-") && name !== CACHE) await caches.delete(name);
    }
    await self.clients.claim();
  })());
});

// The build's files come from its cache; anything else (or a file the cache lost) from the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page is "./" whatever its query. Only a load of the page itself is answered with it: opening
    // the icon or the manifest must show that file, not start a second game over the same save.
    // Accept-Encoding, which the server varies on, does not matter to a body already decoded.
    const url = new URL(request.url);
    const isPage = request.mode === "navigate" && url.pathname === new URL(self.registration.scope).pathname;
    const key = isPage ? "./" : request;
    const hit = await cache.match(key, { ignoreSearch: true, ignoreVary: true });
    return hit ?? fetch(request);
  })());
});
