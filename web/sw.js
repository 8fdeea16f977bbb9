// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the page working offline and starting without the network: the
// page's own files are answered from the copy kept for this version of the
// page, without asking the network. The build writes into VERSION a digest
// of those files, so that a new version of the page is a new worker: the
// browser finds it in the background at a visit (it compares this file with
// the server's) and fetches the new version's files while the old version
// goes on; the new version shows at a visit once every page of the
// old one is closed, never half of one and half of the other. Everything
// else of the site (the shelf's list and the files of each disk played from
// it, which a teacher changes; the workshop's files) is asked of the network
// first and kept, for when the network is gone.
"use strict";

var VERSION = "@PAGE_VERSION@";
var CACHE = "vorur-page-" + VERSION;
var SHELF_CACHE = "vorur-shelf";
var FILES = ["./", "index.html", "style.css", "messages.js", "language.js", "zip.js", "page.js", "vorur.js",
             "vorur.wasm", "vorur.data", "manifest.webmanifest", "icon.svg", "icon-192.png",
             "icon-512.png"];
// The cache of the worker before versions, which kept everything together.
var OLD_CACHE = "vorur-page";

// The page's own file a request asks for ("./" for the page itself), or "".
function pageFile(url) {
  var scope = new URL(self.registration.scope);
  var u = new URL(url);
  if (u.origin !== scope.origin || u.pathname.indexOf(scope.pathname) !== 0) return "";
  var name = u.pathname.slice(scope.pathname.length) || "./";
  return FILES.indexOf(name) >= 0 ? name : "";
}

self.addEventListener("install", function (event) {
  // Revalidated, not taken blindly from the HTTP cache: the files of this version.
  var requests = FILES.map(function (f) { return new Request(f, { cache: "no-cache" }); });
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(requests); }));
});

// The shelf's disks kept by the worker before versions move to the shelf's
// cache; the other versions' files go.
function keepOldShelf() {
  return caches.has(OLD_CACHE).then(function (had) {
    if (!had) return null;
    return caches.open(OLD_CACHE).then(function (old) {
      return old.keys().then(function (requests) {
        return caches.open(SHELF_CACHE).then(function (shelf) {
          return Promise.all(requests.filter(function (r) { return !pageFile(r.url); })
            .map(function (r) {
              return old.match(r).then(function (response) { return shelf.put(r, response); });
            }));
        });
      });
    });
  });
}

self.addEventListener("activate", function (event) {
  event.waitUntil(keepOldShelf().then(function () { return caches.keys(); }).then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== CACHE && n !== SHELF_CACHE; })
      .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

function networkFirst(request) {
  return fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(SHELF_CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || Response.error();
    });
  });
}

// Looked up by the file's name alone: the page's address carries its
// parameters (?disk=, ?keys=), which are the page's, not the file's.
function keptFirst(request, name) {
  return caches.open(CACHE).then(function (cache) {
    return cache.match(name).then(function (kept) {
      if (kept) return kept;
      // Not kept (the browser cleared the cache): the network, kept again.
      return fetch(request).then(function (response) {
        if (response.ok && !new URL(request.url).search) cache.put(name, response.clone());
        return response;
      });
    });
  });
}

self.addEventListener("fetch", function (event) {
  var request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  var name = pageFile(request.url);
  event.respondWith(name ? keptFirst(request, name) : networkFirst(request));
});
