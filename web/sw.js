// Keeps a copy of this build of the site so the game opens without a network after the first
// visit. make-site.py fills in the build's version and files; a new build is a new cache, and the
// old one is dropped once the new one is in place. The game server's API is never cached.
'use strict';
var VERSION = '{{VERSION}}';
var CACHE = 'nock-site-' + VERSION;
var FILES = {{FILES_JSON}};
var API_PREFIX = '/game/';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('nock-site-') === 0 && n !== CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  var url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  if (url.pathname.indexOf(API_PREFIX) === 0 || url.pathname === '/game') return;
  if (request.mode === 'navigate') {
    // The page itself: the newest when the network answers, the kept copy when it does not.
    event.respondWith(fetch(request).then(function (response) {
      if (response.ok) {
        var copy = response.clone();
        caches.open(CACHE).then(function (cache) { cache.put('./', copy); });
      }
      return response;
    }).catch(function () {
      return caches.match('./', { cacheName: CACHE }).then(function (hit) { return hit || caches.match('index.html'); });
    }));
    return;
  }
  // Everything else is named by its content's hash: the kept copy is always right.
  event.respondWith(caches.match(request, { cacheName: CACHE }).then(function (hit) {
    return hit || fetch(request);
  }));
});
