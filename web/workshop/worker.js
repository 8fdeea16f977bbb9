// SPDX-License-Identifier: GPL-3.0-or-later
// The workshop's Worker: the tool's core in a module of its own
// (vorur-workshop.js). A message {id, request, files, want} puts the files
// ([{path, bytes}]) into the module, sends the request and answers
// {id, answer, files: {name: bytes}, frame, picture} with the files of the
// disk named in want, after a preview the board's pixels, after a picture's
// conversion its CGA pixels and its screen-image file.
"use strict";

var ready = new Promise(function (resolve) {
  self.Module = { onRuntimeInitialized: resolve, print: function () {}, printErr: function () {} };
});
importScripts("vorur-workshop.js");

function call(request) {
  var text = JSON.stringify(request);
  var size = Module.lengthBytesUTF8(text) + 1;
  var p = Module._malloc(size);
  Module.stringToUTF8(text, p, size);
  var out = Module._ws_call(p);
  Module._free(p);
  var answer = JSON.parse(Module.UTF8ToString(out));
  Module._free(out);
  return answer;
}

function put(file) {
  var name = Module.lengthBytesUTF8(file.path) + 1;
  var np = Module._malloc(name);
  Module.stringToUTF8(file.path, np, name);
  var bp = Module._malloc(Math.max(1, file.bytes.length));
  Module.HEAPU8.set(file.bytes, bp);
  Module._ws_put_file(np, bp, file.bytes.length);
  Module._free(np);
  Module._free(bp);
}

function fileBytes(name) {
  var size = Module.lengthBytesUTF8(name) + 1;
  var p = Module._malloc(size);
  Module.stringToUTF8(name, p, size);
  var n = Module._ws_file_size(p);
  var data = n > 0 ? Module._ws_file_data(p) : 0;
  Module._free(p);
  if (n < 0) return null;
  return n ? Module.HEAPU8.slice(data, data + n) : new Uint8Array(0);
}

self.onmessage = function (e) {
  var m = e.data;
  ready.then(function () {
    (m.files || []).forEach(put);
    var answer = call(m.request);
    var reply = { id: m.id, answer: answer, files: {} };
    (m.want || []).forEach(function (name) { reply.files[name] = fileBytes(name); });
    var transfer = [];
    if ((m.request.op === "preview" || m.request.op === "picture") && answer.width) {
      var n = answer.width * answer.height * 4;
      reply.frame = Module.HEAPU8.slice(Module._ws_frame(), Module._ws_frame() + n);
      transfer.push(reply.frame.buffer);
    }
    if (m.request.op === "picture" && answer.ok) {
      reply.picture = Module.HEAPU8.slice(Module._ws_picture_data(), Module._ws_picture_data() + answer.size);
    }
    self.postMessage(reply, transfer);
  }).catch(function (err) {
    self.postMessage({ id: m.id, answer: { ok: false, error: String(err) }, files: {} });
  });
};
