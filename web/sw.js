// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page working offline: every file of the page is fetched from the
// network when it can be (so a new version shows at once) and kept; when the
// network is gone the kept copy answers. The shelf's list and the files of
// each disk played from it are kept the same way, as they are fetched.
"use strict";

var CACHE = "vorur-page";
var FILES = ["./", "index.html", "style.css", "messages.js", "zip.js", "page.js", "vorur.js",
             "vorur.wasm", "vorur.data", "manifest.webmanifest", "icon.svg", "icon-192.png",
             "icon-512.png"];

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
