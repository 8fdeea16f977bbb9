// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the files of a .zip archive (stored or deflated entries) in the
// browser: VorurZip.read(arrayBuffer, limits) resolves to [{path, bytes}] or
// rejects with an Error whose message says what is wrong with the archive.
"use strict";

var VorurZip = (function () {
  var END_SIGNATURE = 0x06054b50;
  var CENTRAL_SIGNATURE = 0x02014b50;
  var LOCAL_SIGNATURE = 0x04034b50;
  var END_SIZE = 22;
  var MAX_COMMENT = 65535;
  var STORED = 0;
  var DEFLATED = 8;

  var crcTable = null;
  function crc32(bytes) {
    if (!crcTable) {
      crcTable = new Uint32Array(256);
      for (var n = 0; n < 256; n++) {
        var c = n;
        for (var k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
        crcTable[n] = c >>> 0;
      }
    }
    var crc = 0xffffffff;
    for (var i = 0; i < bytes.length; i++) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  function fail(text) {
    return new Error(text);
  }

  function findEnd(view) {
    var last = view.byteLength - END_SIZE;
    var first = Math.max(0, last - MAX_COMMENT);
    for (var i = last; i >= first; i--) {
      if (view.getUint32(i, true) === END_SIGNATURE) return i;
    }
    return -1;
  }

  function decodeName(bytes, utf8) {
    if (utf8) return new TextDecoder("utf-8").decode(bytes);
    // Names without the UTF-8 flag: ASCII as it is, other bytes kept as
    // Latin-1 so that they still make a distinct name.
    var s = "";
    for (var i = 0; i < bytes.length; i++) s += String.fromCharCode(bytes[i]);
    return s;
  }

  // Unpacks a deflated entry that says it holds `size` bytes; null when it
  // holds more: the unpacking stops there, so that a small archive that
  // unpacks to far more than it says cannot fill the memory.
  async function inflate(data, size) {
    if (typeof DecompressionStream !== "function") {
      throw fail("this browser cannot unpack a .zip; open the folder instead");
    }
    var stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
    var reader = stream.getReader();
    var out = new Uint8Array(size);
    var got = 0;
    for (;;) {
      var step = await reader.read();
      if (step.done) break;
      if (got + step.value.length > size) {
        reader.cancel().catch(function () {});
        return null;
      }
      out.set(step.value, got);
      got += step.value.length;
    }
    return got === size ? out : null;
  }

  // What macOS's Finder adds beside a folder it packs: the __MACOSX/ folder
  // and the ._ files of each file's extra attributes. Not part of the disk.
  function macMetadata(name) {
    var parts = name.split("/");
    return parts[0] === "__MACOSX" || parts[parts.length - 1].startsWith("._");
  }

  // limits: {maxFiles, maxBytes} for the unpacked contents.
  async function read(buffer, limits) {
    var view = new DataView(buffer);
    var bytes = new Uint8Array(buffer);
    var notZip = fail("this file is not a .zip archive");
    if (buffer.byteLength < END_SIZE) throw notZip;
    var end = findEnd(view);
    if (end < 0) throw notZip;
    var count = view.getUint16(end + 10, true);
    var dirSize = view.getUint32(end + 12, true);
    var dirOffset = view.getUint32(end + 16, true);
    if (count === 0xffff || dirOffset === 0xffffffff) throw fail("this .zip is too large (ZIP64)");
    if (dirOffset + dirSize > end) throw fail("this .zip is damaged (its directory is cut off)");
    if (count > limits.maxFiles) throw fail("this .zip holds too many files for a game disk");
    var files = [];
    var total = 0;
    var p = dirOffset;
    for (var i = 0; i < count; i++) {
      if (p + 46 > end || view.getUint32(p, true) !== CENTRAL_SIGNATURE) {
        throw fail("this .zip is damaged (its directory is cut off)");
      }
      var flags = view.getUint16(p + 8, true);
      var method = view.getUint16(p + 10, true);
      var crc = view.getUint32(p + 16, true);
      var packed = view.getUint32(p + 20, true);
      var size = view.getUint32(p + 24, true);
      var nameLength = view.getUint16(p + 28, true);
      var extraLength = view.getUint16(p + 30, true);
      var commentLength = view.getUint16(p + 32, true);
      var local = view.getUint32(p + 42, true);
      var name = decodeName(bytes.subarray(p + 46, p + 46 + nameLength), (flags & 0x800) !== 0);
      p += 46 + nameLength + extraLength + commentLength;
      if (name.endsWith("/")) continue;  // a folder
      if (macMetadata(name)) continue;
      if (flags & 1) throw fail("this .zip is encrypted: " + name);
      if (method !== STORED && method !== DEFLATED) {
        throw fail("this .zip packs " + name + " in a way the page cannot unpack");
      }
      total += size;
      if (total > limits.maxBytes) throw fail("this .zip is too large for a game disk");
      if (local + 30 > buffer.byteLength || view.getUint32(local, true) !== LOCAL_SIGNATURE) {
        throw fail("this .zip is damaged at " + name);
      }
      var start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
      if (start + packed > buffer.byteLength) throw fail("this .zip is cut off at " + name);
      var data = bytes.subarray(start, start + packed);
      var out;
      if (method === STORED) {
        out = data.slice();
      } else {
        try {
          out = await inflate(data, size);
        } catch (e) {
          if (e.message && e.message.indexOf("cannot unpack") >= 0) throw e;
          throw fail("this .zip is damaged at " + name);
        }
      }
      if (!out || out.length !== size || crc32(out) !== crc) {
        throw fail("this .zip is damaged at " + name);
      }
      files.push({ path: name, bytes: out });
    }
    return files;
  }

  return { read: read, crc32: crc32 };
})();
