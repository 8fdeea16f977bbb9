// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a .zip of a disk's files in the browser: each file deflated by the
// browser's own CompressionStream ("deflate-raw"), or stored where that
// does not make it smaller, with the format's local and central headers and
// the CRC-32 of the page's reader (zip.js). Names are UTF-8 (flagged), times
// a fixed date, so that the same files give the same archive.
// VorurZipWrite.write([{path, bytes}]) resolves to a Blob.
"use strict";

var VorurZipWrite = (function () {
  var STORED = 0, DEFLATED = 8;
  var UTF8_FLAG = 0x800;
  var VERSION = 20;
  var DOS_TIME = 0, DOS_DATE = (2000 - 1980) << 9 | 1 << 5 | 1;  // 2000-01-01 00:00

  async function deflate(bytes) {
    if (typeof CompressionStream !== "function") return null;
    var stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream("deflate-raw"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  function header(size) { var b = new Uint8Array(size); return { bytes: b, view: new DataView(b.buffer) }; }

  async function write(files) {
    var parts = [], central = [], offset = 0;
    var encoder = new TextEncoder();
    for (var i = 0; i < files.length; i++) {
      var f = files[i];
      var name = encoder.encode(f.path);
      var crc = VorurZip.crc32(f.bytes);
      var packed = await deflate(f.bytes);
      var method = packed && packed.length < f.bytes.length ? DEFLATED : STORED;
      var data = method === DEFLATED ? packed : f.bytes;
      var local = header(30);
      local.view.setUint32(0, 0x04034b50, true);
      local.view.setUint16(4, VERSION, true);
      local.view.setUint16(6, UTF8_FLAG, true);
      local.view.setUint16(8, method, true);
      local.view.setUint16(10, DOS_TIME, true);
      local.view.setUint16(12, DOS_DATE, true);
      local.view.setUint32(14, crc, true);
      local.view.setUint32(18, data.length, true);
      local.view.setUint32(22, f.bytes.length, true);
      local.view.setUint16(26, name.length, true);
      parts.push(local.bytes, name, data);
      var c = header(46);
      c.view.setUint32(0, 0x02014b50, true);
      c.view.setUint16(4, VERSION, true);
      c.view.setUint16(6, VERSION, true);
      c.view.setUint16(8, UTF8_FLAG, true);
      c.view.setUint16(10, method, true);
      c.view.setUint16(12, DOS_TIME, true);
      c.view.setUint16(14, DOS_DATE, true);
      c.view.setUint32(16, crc, true);
      c.view.setUint32(20, data.length, true);
      c.view.setUint32(24, f.bytes.length, true);
      c.view.setUint16(28, name.length, true);
      c.view.setUint32(42, offset, true);
      central.push(c.bytes, name);
      offset += 30 + name.length + data.length;
    }
    var dirSize = central.reduce(function (n, b) { return n + b.length; }, 0);
    var end = header(22);
    end.view.setUint32(0, 0x06054b50, true);
    end.view.setUint16(8, files.length, true);
    end.view.setUint16(10, files.length, true);
    end.view.setUint32(12, dirSize, true);
    end.view.setUint32(16, offset, true);
    return new Blob(parts.concat(central, [end.bytes]), { type: "application/zip" });
  }

  return { write: write };
})();
