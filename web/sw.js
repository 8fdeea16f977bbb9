// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page working offline: every file of the page is fetched from the
// network when it can be (so a new version shows at once) and kept; when the
// network is gone the kept copy answers.
"use strict";

var CACHE = "vorur-page";
var FILES = ["./", "index.html", "style.css", "zip.js", "page.js", "vorur.js", "vorur.wasm",
             "vorur.data"];

self.addEventListener("install", function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
                    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  }));
});
