// Offline play: the page's files are kept in a cache named after this build, served from it
// first, and the caches of older builds are dropped once this one is in charge.
const CACHE = "schoolrun-@BUILD@";
const FILES = ["./", "index.html", "page.js", "schoolrun.js", "schoolrun.wasm", "schoolrun.data",
               "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith("schoolrun-") && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  const url = new URL(event.request.url);
  // Headless runs carry their script in the address; the page itself is the same file.
  const key = url.origin === location.origin && url.pathname.endsWith("/") ? new Request(url.pathname) : event.request;
  event.respondWith(caches.match(key, { ignoreSearch: true }).then((hit) => hit || fetch(event.request)));
});
