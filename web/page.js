// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the web player: the canvas, the keys, the sound, the disks
// a teacher opens or the school's shelf holds, the page's language, and the
// settings from the address. The player (vorur.js) calls Module.vorurPage;
// the page hands it events through a queue.
"use strict";

(function () {
  var SAMPLE_DIR = "/games";
  var DISK_ROOT = "/disk";
  // A game disk is a diskette's worth of files: far larger is not one.
  var LIMITS = { maxFiles: 2000, maxBytes: 32 * 1024 * 1024 };
  var DB_NAME = "vorur";
  var DB_STORE = "disks";
  var DB_KEY = "last";
  var CATALOGUE = ["HBNAM.DAT", "HBINDX.DAT"];
  var MOD_SHIFT = 1, MOD_CTRL = 2, MOD_ALT = 4, MOD_CAPS = 8, MOD_NUM = 16;
  var SHELF_DIR = "disks/";

  var params = new URLSearchParams(location.search);
  var $ = function (id) { return document.getElementById(id); };

  // --- the page's language -----------------------------------------------------

  // The page's own texts are English in the source and translated from the
  // project's catalogue (po/vorur-page/, made into messages.js by the build);
  // the program's screens are its own and never translated.
  var language = VorurLanguage.choose();  // web/language.js

  // A page text in the page's language, its {1}, {2}... filled with the
  // arguments that follow it.
  function t(text) {
    var table = (window.VorurMessages || {})[language];
    var out = (table && table[text]) || text;
    var args = arguments;
    return out.replace(/\{(\d)\}/g, function (all, n) {
      return n < args.length ? String(args[n]) : all;
    });
  }

  // The texts written in index.html: the content of the elements marked
  // data-t and every title and aria-label, their English kept to translate
  // them again.
  var TRANSLATED_ATTRIBUTES = { title: "enTitle", "aria-label": "enLabel" };
  function translatePage() {
    document.documentElement.lang = language;
    document.documentElement.dir = VorurLanguage.rightToLeft(language) ? "rtl" : "ltr";
    document.querySelectorAll("[data-t]").forEach(function (el) {
      if (el.dataset.en === undefined) el.dataset.en = el.textContent;
      el.textContent = t(el.dataset.en);
    });
    Object.keys(TRANSLATED_ATTRIBUTES).forEach(function (name) {
      var key = TRANSLATED_ATTRIBUTES[name];
      document.querySelectorAll("[" + name + "]").forEach(function (el) {
        if (el.dataset[key] === undefined) el.dataset[key] = el.getAttribute(name);
        el.setAttribute(name, t(el.dataset[key]));
      });
    });
    $("lang").value = language;
  }
  translatePage();
  var canvas = $("canvas");
  var ctx = canvas.getContext("2d");
  var native = document.createElement("canvas");
  var nativeCtx = native.getContext("2d");

  // --- settings from the address ------------------------------------------

  function directArgs() {
    if (params.has("args")) return params.get("args");
    var names = ["game", "time", "flash", "board"];
    if (!names.every(function (n) { return params.has(n); })) return "";
    return names.map(function (n) { return params.get(n); }).join(" ");
  }

  var testMode = params.has("keys");
  var storedKeyboard = null;
  try { storedKeyboard = localStorage.getItem("vorur-keyboard"); } catch (e) { /* no storage */ }
  var settings = {
    keys: params.get("keys") || "",
    clock: params.get("clock") || "",
    then: params.get("then") || "",
    mouse: params.get("mouse") || "",
    keyboard: params.get("keyboard") || storedKeyboard || "us",
    args: directArgs(),
    disk: "",
  };
  // The disk of the shelf the address names (?disk=NAME).
  var linkedDisk = params.get("disk") || "";
  $("keyboard").value = settings.keyboard === "system" ? "system" : "us";

  // --- messages and states ---------------------------------------------------

  function say(text, info) {
    var m = $("message");
    m.textContent = text;
    m.className = info ? "info" : "";
    m.hidden = !text;
  }

  // What the page shows, for its tests and benchmarks: frames drawn, when the
  // first one and the first that is not all black came (ms since the page
  // began to load), and from a key press to the frame it changed.
  var state = { name: "loading", status: 0, message: "", snaps: {}, frames: 0, firstFrameMs: 0,
                firstPictureMs: 0, lastKeyMs: 0, latencies: [], disk: "", beeps: 0, sounded: 0,
                language: language, shelf: [], shelfDisk: "", screen: "", game: "" };
  window.vorurState = state;

  function setState(name, status, message) {
    state.name = name;
    state.status = status;
    if (name === "error") state.message = message;
    document.body.dataset.state = name;
    $("ended").hidden = name !== "ended" && name !== "script-done";
    if (name === "error") say(message);
  }

  // --- the event queue ---------------------------------------------------------

  var events = [];
  var wake = null;
  function push(event) {
    events.push(event);
    if (wake) {
      var w = wake;
      wake = null;
      w();
    }
  }
  function takeEvent() { return events.length ? events.shift() : null; }
  function waitEvent(timeoutMs) {
    if (events.length) return Promise.resolve();
    return new Promise(function (resolve) {
      var timer = 0;
      var done = function () {
        if (timer) clearTimeout(timer);
        wake = null;
        resolve();
      };
      wake = done;
      if (timeoutMs >= 0) timer = setTimeout(done, timeoutMs);
    });
  }

  // --- the picture ---------------------------------------------------------------

  var view = { fx: 1, fy: 1 };
  function present(rgba, w, h, fx, fy, x, y, vw, vh) {
    if (native.width !== w || native.height !== h) {
      native.width = w;
      native.height = h;
    }
    nativeCtx.putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
    if (canvas.width !== w * fx || canvas.height !== h * fy) {
      canvas.width = w * fx;
      canvas.height = h * fy;
    }
    ctx.imageSmoothingEnabled = false;
    ctx.drawImage(native, 0, 0, w * fx, h * fy);
    var dpr = window.devicePixelRatio || 1;
    if (vw > 0 && vh > 0) {
      canvas.style.left = x / dpr + "px";
      canvas.style.top = y / dpr + "px";
      canvas.style.width = vw / dpr + "px";
      canvas.style.height = vh / dpr + "px";
    }
    view = { w: w, h: h, fx: fx, fy: fy };
    state.frames++;
    var now = performance.now();
    if (!state.firstFrameMs) state.firstFrameMs = now;
    if (!state.firstPictureMs) {
      for (var i = 0; i < rgba.length; i += 4) {
        if (rgba[i] | rgba[i + 1] | rgba[i + 2]) {
          state.firstPictureMs = now;
          break;
        }
      }
    }
    if (state.lastKeyMs) {
      state.latencies.push(now - state.lastKeyMs);
      state.lastKeyMs = 0;
    }
  }

  function reportSize() {
    var r = $("screen").getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    push("size\t" + Math.round(r.width * dpr) + "\t" + Math.round(r.height * dpr));
  }
  new ResizeObserver(reportSize).observe($("screen"));

  // The screenshot: the picture as shown, at the 4:3 shape (at least 640 x 480).
  function screenshot() {
    var r = canvas.getBoundingClientRect();
    var dpr = window.devicePixelRatio || 1;
    var w = Math.max(640, Math.ceil(r.width * dpr / 4) * 4);
    var h = w * 3 / 4;
    var out = document.createElement("canvas");
    out.width = w;
    out.height = h;
    var c = out.getContext("2d");
    c.imageSmoothingEnabled = true;
    c.imageSmoothingQuality = "high";
    c.drawImage(canvas, 0, 0, w, h);
    var d = new Date();
    var two = function (n) { return String(n).padStart(2, "0"); };
    var name = "vorur-" + d.getFullYear() + two(d.getMonth() + 1) + two(d.getDate()) + "-" +
               two(d.getHours()) + two(d.getMinutes()) + two(d.getSeconds()) + ".png";
    out.toBlob(function (blob) {
      var a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
    }, "image/png");
  }

  // --- sound ---------------------------------------------------------------------

  var audio = null;
  var muted = false;
  try { muted = localStorage.getItem("vorur-mute") === "1"; } catch (e) { /* no storage */ }
  function showMute() {
    $("mute").textContent = muted ? t("Sound off") : t("Sound on");
    $("mute").setAttribute("aria-pressed", String(muted));
  }
  showMute();
  // Browsers let a page make sound only after the user has done something.
  function startAudio() {
    if (audio || typeof AudioContext !== "function") return;
    try { audio = new AudioContext(); } catch (e) { audio = null; }
  }
  function soundRate() { return audio ? audio.sampleRate : 48000; }
  function play(samples, rate) {
    state.beeps++;
    if (muted || !audio) return;
    state.sounded++;
    if (audio.state === "suspended") audio.resume();
    var buffer = audio.createBuffer(1, samples.length, rate);
    var data = buffer.getChannelData(0);
    for (var i = 0; i < samples.length; i++) data[i] = samples[i] / 32768;
    var source = audio.createBufferSource();
    source.buffer = buffer;
    source.connect(audio.destination);
    source.start();
  }

  // --- keys ------------------------------------------------------------------------

  // Keys the page keeps for itself; every other key goes to the program and
  // the browser's own action for it (help, focus, back, scrolling) is stopped.
  function pageKey(e) {
    if (e.metaKey) return true;
    if (e.ctrlKey && !e.altKey && e.code !== "KeyT" && e.code !== "KeyY") return true;
    return false;
  }

  function mods(e) {
    var altGraph = e.getModifierState && e.getModifierState("AltGraph");
    var bits = 0;
    if (e.shiftKey) bits |= MOD_SHIFT;
    if (e.ctrlKey && !altGraph) bits |= MOD_CTRL;
    if (e.altKey && !altGraph) bits |= MOD_ALT;
    if (e.getModifierState && e.getModifierState("CapsLock")) bits |= MOD_CAPS;
    if (e.getModifierState && e.getModifierState("NumLock")) bits |= MOD_NUM;
    return bits;
  }

  function sendKey(code, bits, key) {
    state.lastKeyMs = performance.now();
    push("key\t" + code + "\t" + bits + "\t" + key);
  }

  window.addEventListener("keydown", function (e) {
    // The workshop's keys are its own: it types into its fields.
    if (room === "make") return;
    startAudio();
    if (e.code === "F11") {
      e.preventDefault();
      toggleFullscreen();
      return;
    }
    if (pageKey(e)) return;
    // Tab moves between the page's controls (the program reads no Tab);
    // a focused control keeps its keys, and Esc on it goes back to the game.
    if (e.code === "Tab") return;
    var target = e.target;
    if (target && target.closest && target.closest("button, input, select, a, label")) {
      if (e.code !== "Escape") return;
      e.preventDefault();
      canvas.focus();
      return;
    }
    e.preventDefault();
    sendKey(e.code, mods(e), e.key || "");
  });
  window.addEventListener("pointerdown", startAudio);

  // --- the pointer -------------------------------------------------------------------

  // The mouse, a finger or a pen on the screen area (the picture and its
  // bars): where it is and its presses go to the player in the area's CSS
  // pixels; the player maps them through the bars and the scaling. A tap is
  // a press. The pointer shows as a hand where the player says a click does
  // something, and hides while keys are typed and after a few seconds still.
  var POINTER_STILL_MS = 3000;
  var WHEEL_NOTCH_PX = 100;
  var screenArea = $("screen");
  var pointerShape = "";
  var pointerHidden = false;
  var stillTimer = 0;
  var wheelPx = 0;
  function showPointer(hidden) {
    pointerHidden = hidden;
    screenArea.style.cursor = hidden ? "none" : pointerShape;
  }
  function setCursor(hand) {
    pointerShape = hand ? "pointer" : "";
    if (!pointerHidden) screenArea.style.cursor = pointerShape;
  }
  function sendPointer(kind, e) {
    var r = screenArea.getBoundingClientRect();
    push("pointer\t" + kind + "\t" + (e.clientX - r.left) + "\t" + (e.clientY - r.top) + "\t" +
         r.width + "\t" + r.height);
  }
  screenArea.style.touchAction = "manipulation";
  screenArea.addEventListener("pointermove", function (e) {
    if (e.pointerType === "mouse" || e.pointerType === "pen") {
      showPointer(false);
      clearTimeout(stillTimer);
      stillTimer = setTimeout(function () { showPointer(true); }, POINTER_STILL_MS);
    }
    sendPointer("move", e);
  });
  screenArea.addEventListener("pointerdown", function (e) {
    if (e.target.closest("button, a, input")) return;
    if (e.button !== 0 && e.button !== 2) return;
    e.preventDefault();
    startAudio();
    sendPointer(e.button === 2 ? "down2" : "down", e);
  });
  screenArea.addEventListener("pointerleave", function () { push("pointer\tleave\t\t\t\t"); });
  screenArea.addEventListener("contextmenu", function (e) { e.preventDefault(); });
  screenArea.addEventListener("wheel", function (e) {
    e.preventDefault();
    var px = e.deltaY * (e.deltaMode === 1 ? 33 : e.deltaMode === 2 ? 800 : 1);
    // The sum of the deltas gives whole notches; away from the user is up.
    if (wheelPx * px < 0) wheelPx = 0;
    wheelPx += px;
    var notches = Math.trunc(wheelPx / WHEEL_NOTCH_PX);
    if (notches !== 0) {
      wheelPx -= notches * WHEEL_NOTCH_PX;
      push("wheel\t" + (-notches));
    }
  }, { passive: false });
  window.addEventListener("keydown", function () { showPointer(true); }, true);

  // The on-screen keys: a tap is that key's press.
  var keybar = $("keybar");
  keybar.addEventListener("pointerdown", function (e) {
    var b = e.target.closest("button[data-code]");
    if (!b) return;
    e.preventDefault();
    startAudio();
    sendKey(b.dataset.code, 0, b.dataset.key || "");
  });
  keybar.addEventListener("click", function (e) {
    // A keyboard's Enter or Space on a focused key of the bar.
    if (e.detail === 0) {
      var b = e.target.closest("button[data-code]");
      if (b) sendKey(b.dataset.code, 0, b.dataset.key || "");
    }
  });
  var coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
  keybar.hidden = !(coarse || params.get("keybar") === "1");
  $("keybar-toggle").addEventListener("click", function () {
    keybar.hidden = !keybar.hidden;
    reportSize();
  });

  $("keyboard").addEventListener("change", function () {
    var v = $("keyboard").value;
    try { localStorage.setItem("vorur-keyboard", v); } catch (e) { /* no storage */ }
    push("keyboard\t" + v);
    canvas.focus();
  });
  $("mute").addEventListener("click", function () {
    muted = !muted;
    try { localStorage.setItem("vorur-mute", muted ? "1" : "0"); } catch (e) { /* no storage */ }
    showMute();
  });
  $("shot").addEventListener("click", screenshot);
  $("again").addEventListener("click", function () { push("again"); });

  // --- full screen ---------------------------------------------------------------

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
      return;
    }
    var el = document.documentElement;
    if (!el.requestFullscreen) return;
    el.requestFullscreen().then(function () {
      // Esc is the program's leave key: the browser keeps it only when held.
      if (navigator.keyboard && navigator.keyboard.lock) {
        navigator.keyboard.lock(["Escape", "F11"]).catch(function () {});
      }
    }).catch(function () {});
  }
  $("full").addEventListener("click", toggleFullscreen);
  function showHelp() {
    $("help").textContent = navigator.keyboard && navigator.keyboard.lock
        ? t("In full screen, hold Esc to leave it (Esc alone goes to the game); F11 also leaves.")
        : t("In full screen, Esc or F11 leaves full screen.");
  }
  showHelp();
  // The page's bar and its note are hidden in full screen: how to leave it
  // shows over the picture for a few seconds.
  var FULL_NOTE_MS = 4000;
  var fullNoteTimer = 0;
  document.addEventListener("fullscreenchange", function () {
    var note = $("full-note");
    clearTimeout(fullNoteTimer);
    note.hidden = !document.fullscreenElement;
    if (document.fullscreenElement) {
      note.textContent = $("help").textContent;
      fullNoteTimer = setTimeout(function () { note.hidden = true; }, FULL_NOTE_MS);
    } else if (navigator.keyboard && navigator.keyboard.unlock) {
      navigator.keyboard.unlock();
    }
    reportSize();
  });

  // A click on a button of the bar gives the keys back to the game; a
  // keyboard's Enter or Space on it leaves the focus there for the next Tab.
  document.querySelectorAll("#bar button").forEach(function (b) {
    b.addEventListener("click", function (e) { if (e.detail !== 0) canvas.focus(); });
  });
  canvas.addEventListener("pointerdown", function () { canvas.focus(); });
  canvas.focus({ preventScroll: true });

  // --- disks -------------------------------------------------------------------------

  var diskNumber = 0;

  function fs() { return Module.FS; }

  function removeTree(path) {
    var FS = fs();
    var names;
    try { names = FS.readdir(path); } catch (e) { return; }
    names.forEach(function (n) {
      if (n === "." || n === "..") return;
      var p = path + "/" + n;
      if (FS.isDir(FS.stat(p).mode)) removeTree(p); else FS.unlink(p);
    });
    FS.rmdir(path);
  }

  // The files of a disk: [{path, bytes}] with paths relative to the disk's
  // top (a common first folder, as a folder chooser or a zip of a folder
  // gives, is taken away when the catalogue lies inside it).
  function diskRoot(files) {
    var has = function (prefix) {
      return CATALOGUE.every(function (name) {
        return files.some(function (f) { return f.path.toUpperCase() === prefix + name; });
      });
    };
    if (has("")) return "";
    var first = files.length ? files[0].path.split("/")[0] + "/" : "";
    if (first.length > 1 &&
        files.every(function (f) { return f.path.startsWith(first); }) && has(first.toUpperCase())) {
      return first;
    }
    return null;
  }

  function cleanPath(path) {
    var parts = path.replace(/\\/g, "/").split("/").filter(function (p) { return p !== "" && p !== "."; });
    if (parts.some(function (p) { return p === ".."; })) return null;
    return parts.join("/");
  }

  // Writes a disk into the player's memory and starts again on it. Returns
  // an error text, or "" when the disk was opened.
  function openDisk(name, files, keep) {
    if (!Module.FS) return t("The player is still loading: open {1} again in a moment", name);
    var list = [];
    var total = 0;
    for (var i = 0; i < files.length; i++) {
      var p = cleanPath(files[i].path);
      if (p === null) return t("{1}: a file name leads outside the disk ({2})", name, files[i].path);
      if (p === "") continue;
      total += files[i].bytes.length;
      list.push({ path: p, bytes: files[i].bytes });
    }
    if (list.length > LIMITS.maxFiles || total > LIMITS.maxBytes) {
      return t("{1} is too large for a game disk", name);
    }
    var root = diskRoot(list);
    if (root === null) {
      return t("{1} holds no game catalogue (HBNAM.DAT and HBINDX.DAT): it is not a game disk", name);
    }
    var FS = fs();
    var dir = DISK_ROOT + "/" + (++diskNumber);
    try {
      FS.mkdirTree(dir);
      list.forEach(function (f) {
        if (!f.path.startsWith(root)) return;
        var rel = f.path.substring(root.length);
        var slash = rel.lastIndexOf("/");
        if (slash > 0) FS.mkdirTree(dir + "/" + rel.substring(0, slash));
        FS.writeFile(dir + "/" + rel, f.bytes);
      });
    } catch (e) {
      removeTree(dir);
      return t("{1} could not be opened ({2})", name, e);
    }
    // Disks opened before the one now playing are no longer needed.
    (FS.readdir(DISK_ROOT) || []).forEach(function (n) {
      var p = DISK_ROOT + "/" + n;
      if (n !== "." && n !== ".." && p !== dir && p !== state.disk) removeTree(p);
    });
    state.disk = dir;
    state.shelfDisk = "";
    if (keep) keepDisk(name, list);
    $("forget").hidden = !keep;
    $("name").textContent = "Vorur — " + name;
    push("open\t" + dir);
    return "";
  }

  function opened(error, name) {
    if (error) say(error); else say(t("Playing {1}", name), true);
  }

  function readFile(file) {
    return file.arrayBuffer().then(function (b) { return new Uint8Array(b); });
  }

  async function openFileList(fileList) {
    var files = Array.prototype.slice.call(fileList);
    if (!files.length) return;
    var first = files[0].webkitRelativePath || files[0].name;
    var name = first.split("/")[0] || "disk";
    var total = files.reduce(function (n, f) { return n + f.size; }, 0);
    if (files.length > LIMITS.maxFiles || total > LIMITS.maxBytes) {
      say(t("{1} is too large for a game disk", name));
      return;
    }
    var list = [];
    for (var i = 0; i < files.length; i++) {
      list.push({ path: files[i].webkitRelativePath || files[i].name,
                  bytes: await readFile(files[i]) });
    }
    opened(openDisk(name, list, true), name);
  }

  async function openZip(file) {
    if (file.size > LIMITS.maxBytes) {
      say(t("{1} is too large for a game disk", file.name));
      return;
    }
    try {
      var files = await VorurZip.read(await file.arrayBuffer(), LIMITS);
      opened(openDisk(file.name, files, true), file.name);
    } catch (e) {
      say(file.name + ": " + e.message);
    }
  }

  $("open-folder").addEventListener("change", function (e) {
    openFileList(e.target.files).catch(function (err) { say(t("The folder could not be read: {1}", err)); });
    e.target.value = "";
  });
  $("open-zip").addEventListener("change", function (e) {
    if (e.target.files.length) openZip(e.target.files[0]);
    e.target.value = "";
  });

  // Dropping a folder or a .zip onto the page.
  function readEntries(reader) {
    return new Promise(function (resolve, reject) { reader.readEntries(resolve, reject); });
  }
  async function entryFiles(entry, prefix, out, budget) {
    if (entry.isFile) {
      var file = await new Promise(function (resolve, reject) { entry.file(resolve, reject); });
      budget.files++;
      budget.bytes += file.size;
      if (budget.files > LIMITS.maxFiles || budget.bytes > LIMITS.maxBytes) throw new Error("too large");
      out.push({ path: prefix + entry.name, bytes: await readFile(file) });
      return;
    }
    var reader = entry.createReader();
    for (;;) {
      var batch = await readEntries(reader);
      if (!batch.length) break;
      for (var i = 0; i < batch.length; i++) {
        await entryFiles(batch[i], prefix + entry.name + "/", out, budget);
      }
    }
  }

  var screen = $("screen");
  var dragDepth = 0;
  window.addEventListener("dragenter", function (e) {
    e.preventDefault();
    dragDepth++;
    $("drop-hint").hidden = false;
  });
  window.addEventListener("dragleave", function () {
    if (--dragDepth <= 0) {
      dragDepth = 0;
      $("drop-hint").hidden = true;
    }
  });
  window.addEventListener("dragover", function (e) { e.preventDefault(); });
  window.addEventListener("drop", async function (e) {
    e.preventDefault();
    dragDepth = 0;
    $("drop-hint").hidden = true;
    var items = e.dataTransfer.items;
    var entry = items && items.length && items[0].webkitGetAsEntry ? items[0].webkitGetAsEntry() : null;
    if (entry && entry.isDirectory) {
      var out = [];
      try {
        await entryFiles(entry, "", out, { files: 0, bytes: 0 });
      } catch (err) {
        say(String(err).indexOf("too large") >= 0 ? t("{1} is too large for a game disk", entry.name)
                                                  : t("{1} could not be read", entry.name));
        return;
      }
      opened(openDisk(entry.name, out, true), entry.name);
      return;
    }
    var file = e.dataTransfer.files[0];
    if (file) openZip(file);
  });
  void screen;

  // --- the last disk, kept in the browser -----------------------------------------

  function db() {
    return new Promise(function (resolve, reject) {
      if (!window.indexedDB) {
        reject(new Error("no IndexedDB"));
        return;
      }
      var req = indexedDB.open(DB_NAME, 1);
      req.onupgradeneeded = function () { req.result.createObjectStore(DB_STORE); };
      req.onsuccess = function () { resolve(req.result); };
      req.onerror = function () { reject(req.error); };
    });
  }
  function dbDo(mode, work) {
    return db().then(function (d) {
      return new Promise(function (resolve, reject) {
        var tx = d.transaction(DB_STORE, mode);
        var req = work(tx.objectStore(DB_STORE));
        tx.oncomplete = function () { resolve(req && req.result); d.close(); };
        tx.onerror = function () { reject(tx.error); d.close(); };
      });
    });
  }
  function keepDisk(name, files) {
    dbDo("readwrite", function (s) { return s.put({ name: name, files: files }, DB_KEY); })
      .catch(function () {
        say(t("Playing {1} (this browser could not keep it for the next visit)", name), true);
      });
  }
  function forgetDisk() {
    return dbDo("readwrite", function (s) { return s.delete(DB_KEY); }).catch(function () {});
  }
  $("forget").addEventListener("click", function () {
    forgetDisk().then(function () {
      $("forget").hidden = true;
      $("name").textContent = "Vorur";
      state.disk = "";
      state.shelfDisk = "";
      say(t("The disk is forgotten; playing the sample games"), true);
      push("open\t" + SAMPLE_DIR);
    });
  });

  // A disk opened before the player starts is where it starts: no "open"
  // event is needed.
  function startOnOpenedDisk() {
    var rest = events.filter(function (e) { return e.indexOf("open\t") !== 0; });
    events.length = 0;
    Array.prototype.push.apply(events, rest);
    settings.disk = state.disk;
  }

  // Before the player starts: the disk of the last visit, unless the address
  // runs a test script. Resolves to whether there was one.
  function restoreDisk() {
    if (testMode) return Promise.resolve(false);
    return dbDo("readonly", function (s) { return s.get(DB_KEY); }).then(function (kept) {
      if (!kept || !kept.files) return false;
      var error = openDisk(kept.name, kept.files, false);
      if (error) return false;
      startOnOpenedDisk();
      $("forget").hidden = false;
      say(t("Playing {1} (kept from the last visit)", kept.name), true);
      return true;
    }).catch(function () { return false; });
  }

  // --- the school's shelf -------------------------------------------------------------

  // disks/shelf.json beside the page (vorur-make shelf writes it): the
  // school's disks, each {id, name, description, files, damaged}. A disk's
  // files are fetched when it is chosen, and kept by the service worker.
  var shelf = { sample: true, disks: [] };
  function shelfEntry(d) {
    return d && typeof d.id === "string" && d.id && Array.isArray(d.files) &&
           d.files.every(function (f) { return typeof f === "string" && cleanPath(f) === f; });
  }
  function loadShelf() {
    if (location.protocol.indexOf("http") !== 0) return Promise.resolve();
    return fetch(SHELF_DIR + "shelf.json", { cache: "no-cache" }).then(function (r) {
      return r.ok ? r.json() : null;
    }).then(function (list) {
      if (list && Array.isArray(list.disks)) {
        shelf = { sample: list.sample !== false, disks: list.disks.filter(shelfEntry) };
      }
    }).catch(function () {}).then(showShelf);
  }

  function shelfButton(label, about, chosen, choose) {
    var li = document.createElement("li");
    var b = document.createElement("button");
    b.type = "button";
    b.className = "disk";
    var name = document.createElement("span");
    name.className = "disk-name";
    name.textContent = label;
    b.appendChild(name);
    if (about) {
      var more = document.createElement("span");
      more.className = "disk-about";
      more.textContent = about;
      b.appendChild(more);
    }
    if (chosen) b.setAttribute("aria-current", "true");
    b.addEventListener("click", function (e) {
      choose();
      if (e.detail !== 0) canvas.focus();
    });
    li.appendChild(b);
    return li;
  }

  function showShelf() {
    var list = $("shelf-list");
    list.textContent = "";
    state.shelf = shelf.disks.map(function (d) { return d.id; });
    $("shelf").hidden = !shelf.disks.length && !$("shelf").dataset.asked;
    if (shelf.sample) {
      list.appendChild(shelfButton(t("The sample games"), "", !state.disk, function () {
        state.disk = "";
        state.shelfDisk = "";
        $("name").textContent = "Vorur";
        say(t("Playing the sample games"), true);
        push("open\t" + SAMPLE_DIR);
        showShelf();
      }));
    }
    shelf.disks.forEach(function (d) {
      var about = d.description || "";
      if (d.damaged) about = t("Damaged: {1}", d.damaged);
      list.appendChild(shelfButton(d.name || d.id, about, state.shelfDisk === d.id, function () {
        chooseShelfDisk(d);
      }));
    });
  }

  function fetchDisk(entry) {
    var base = SHELF_DIR + encodeURIComponent(entry.id) + "/";
    return Promise.all(entry.files.map(function (f) {
      return fetch(base + f.split("/").map(encodeURIComponent).join("/")).then(function (r) {
        if (!r.ok) throw new Error(f + ": " + r.status);
        return r.arrayBuffer();
      }).then(function (b) { return { path: f, bytes: new Uint8Array(b) }; });
    }));
  }

  // Plays a disk of the shelf from its title. Resolves to whether it opened.
  async function chooseShelfDisk(entry) {
    var name = entry.name || entry.id;
    var files;
    try {
      files = await fetchDisk(entry);
    } catch (e) {
      say(t("{1} could not be loaded ({2})", name, e.message));
      return false;
    }
    var error = openDisk(name, files, false);
    if (error) {
      say(error);
      return false;
    }
    state.shelfDisk = entry.id;
    say(entry.damaged ? t("Playing {1}, which is damaged: {2}", name, entry.damaged)
                      : t("Playing {1}", name), true);
    showShelf();
    return true;
  }

  // The disk an address names (?disk=NAME), before the player starts; a
  // name the shelf lacks is said, with the shelf, and its game is not
  // started on another disk.
  function openLinkedDisk() {
    var entry = shelf.disks.filter(function (d) { return d.id === linkedDisk; })[0];
    if (!entry) {
      settings.args = "";
      $("shelf").dataset.asked = "1";
      showShelf();
      say(shelf.disks.length ? t("There is no disk \"{1}\" on this page's shelf: choose one of its disks", linkedDisk)
                             : t("There is no disk \"{1}\" on this page's shelf, which holds none", linkedDisk));
      return Promise.resolve();
    }
    return chooseShelfDisk(entry).then(function (opened) {
      if (opened) startOnOpenedDisk(); else settings.args = "";
    });
  }

  // Where the player starts: the disk the address names, else the disk of
  // the last visit, else the sample games (or, when the shelf leaves them
  // out, its first disk).
  var shelfLoaded = loadShelf();  // while the player loads
  function firstDisk() {
    return shelfLoaded.then(function () {
      if (linkedDisk) return openLinkedDisk();
      return restoreDisk().then(function (restored) {
        if (restored || shelf.sample || !shelf.disks.length || testMode) return;
        return chooseShelfDisk(shelf.disks[0]).then(function (opened) {
          if (opened) startOnOpenedDisk();
        });
      });
    });
  }

  // --- what the screen shows, in words ------------------------------------------------

  // The program reports each screen it reaches; the live text beside the
  // canvas says it for a screen reader.
  var gameName = "";
  var screenText = "";
  function describeScreen(kind, text) {
    switch (kind) {
      case "title": return t("The title screen. Press a key.");
      case "splash": return t("The opening picture. Press a key.");
      case "drive-menu": return t("The menu: where are the games?");
      case "game-list": return t("The list of games. Choose one with the arrows and Enter.");
      case "settings": return t("The settings of {1}: the time, flashing and the board.", text);
      case "board": return t("The board of {1}.", text);
      case "question": return t("{1}. The question: {2}", gameName, text);
      case "bingo": return t("Bingo in {1}. The game has ended; press a key.", text);
      case "time-up": return t("The time is up. The game has ended; press a key.");
    }
    return "";
  }
  function reportScreen(kind, text, args) {
    state.screen = kind;
    screenText = text;
    if (kind === "board") {
      gameName = text;
      state.game = args;
    } else if (kind !== "question" && kind !== "bingo" && kind !== "time-up") {
      state.game = "";
    }
    $("screen-text").textContent = describeScreen(kind, text);
  }

  // --- a link to this game ---------------------------------------------------------------

  // The page's address with the disk of the shelf being played and the game
  // on the board (direct mode), for a teacher to post.
  function gameLink() {
    var p = new URLSearchParams();
    if (state.shelfDisk) p.set("disk", state.shelfDisk);
    if (state.game) {
      var a = state.game.split(" ");
      p.set("game", a[0]);
      p.set("time", a[1]);
      p.set("flash", a[2]);
      p.set("board", a[3]);
    }
    var query = p.toString();
    return location.origin + location.pathname + (query ? "?" + query : "");
  }
  $("link").hidden = location.protocol.indexOf("http") !== 0;
  $("link").addEventListener("click", function () {
    if (state.disk && !state.shelfDisk) {
      say(t("A disk opened from this computer is not on the page's shelf: a link cannot open it"));
      return;
    }
    var link = gameLink();
    var box = $("link-text");
    box.value = link;
    $("link-box").hidden = false;
    box.focus();
    box.select();
    var copied = navigator.clipboard && navigator.clipboard.writeText
                 ? navigator.clipboard.writeText(link) : Promise.reject(new Error("no clipboard"));
    copied.then(function () { say(t("The link is copied: paste it on the class page"), true); },
                function () { say(t("Copy the link from the box below the bar"), true); });
  });

  // --- installing ------------------------------------------------------------------------

  // Browsers offer to install the page (manifest.webmanifest) on a secure
  // address only: https, or this machine's own.
  var installPrompt = null;
  window.addEventListener("beforeinstallprompt", function (e) {
    e.preventDefault();
    installPrompt = e;
    $("install").hidden = false;
  });
  $("install").addEventListener("click", function () {
    if (!installPrompt) return;
    installPrompt.prompt();
    installPrompt = null;
    $("install").hidden = true;
  });
  $("install-note").hidden = window.isSecureContext || location.protocol !== "http:";

  // --- the language control ---------------------------------------------------------------

  $("lang").addEventListener("change", function () {
    language = $("lang").value;
    state.language = language;
    VorurLanguage.keep(language);
    translatePage();
    showMute();
    showHelp();
    showShelf();
    $("room").textContent = room === "make" ? t("Play") : t("Make games");
    if (window.VorurWorkshop) window.VorurWorkshop.translate();
    $("screen-text").textContent = describeScreen(state.screen, screenText);
  });

  // --- the rooms: playing, and the teachers' workshop --------------------------------

  // The workshop (web/workshop/) is loaded when its room first opens, so that
  // a pupil's visit does not fetch it; the player goes on waiting meanwhile.
  var room = "play";
  var workshopLoaded = null;
  function loadWorkshop() {
    if (!workshopLoaded) {
      workshopLoaded = new Promise(function (resolve, reject) {
        var css = document.createElement("link");
        css.rel = "stylesheet";
        css.href = "workshop/workshop.css";
        document.head.appendChild(css);
        var script = document.createElement("script");
        script.src = "workshop/workshop.js";
        script.onload = function () { resolve(window.VorurWorkshop); };
        script.onerror = function () { workshopLoaded = null; reject(new Error("workshop.js")); };
        document.body.appendChild(script);
      });
    }
    return workshopLoaded;
  }
  function showRoom(name) {
    room = name;
    document.body.dataset.room = name;
    $("room").textContent = name === "make" ? t("Play") : t("Make games");
    $("screen").hidden = name === "make";
    if (name === "play") {
      keybar.hidden = keybarWanted;
      reportSize();
      canvas.focus();
    } else {
      keybarWanted = keybar.hidden;
      keybar.hidden = true;
    }
  }
  var keybarWanted = keybar.hidden;
  function openWorkshop() {
    var started = performance.now();
    return loadWorkshop().then(function (w) {
      showRoom("make");
      return w.open(page).then(function () { state.workshopMs = performance.now() - started; });
    }).catch(function (e) { say(t("The workshop could not be loaded ({1})", e.message || e)); });
  }
  // What the workshop uses of the page.
  var page = {
    t: function () { return t.apply(null, arguments); },
    language: function () { return language; },
    // Plays a disk of the workshop (files in memory) in the player's room.
    play: function (name, files) {
      var error = openDisk(name, files, false);
      if (error) return error;
      showRoom("play");
      say(t("Playing {1}", name), true);
      return "";
    },
    keep: function (name, files) { keepDisk(name, files); },
    kept: function () {
      return dbDo("readonly", function (s) { return s.get(DB_KEY); }).catch(function () { return null; });
    },
    readZip: function (buffer) { return VorurZip.read(buffer, LIMITS); },
    // The sample games the player carries, as files; null while it loads.
    sampleFiles: function () {
      if (!Module.FS) return null;
      return Module.FS.readdir(SAMPLE_DIR).filter(function (n) {
        return n !== "." && n !== ".." && Module.FS.isFile(Module.FS.stat(SAMPLE_DIR + "/" + n).mode);
      }).map(function (n) { return { path: n, bytes: Module.FS.readFile(SAMPLE_DIR + "/" + n) }; });
    },
    limits: LIMITS,
    close: function () { showRoom("play"); },
    state: state,
  };
  $("room").addEventListener("click", function () {
    if (room === "play") {
      openWorkshop();
    } else {
      loadWorkshop().then(function (w) { if (w.close()) showRoom("play"); });
    }
  });
  // The workshop's Worker needs the page served (http or https), not a file.
  $("room").hidden = location.protocol.indexOf("http") !== 0;
  if (params.get("room") === "make" && !$("room").hidden) openWorkshop();

  // --- the player's module ----------------------------------------------------------

  window.Module = {
    vorurPage: {
      setting: function (name) { return settings[name] || ""; },
      present: present,
      soundRate: soundRate,
      play: play,
      setCursor: setCursor,
      setTitle: function (name) { document.title = name ? "Vorur - " + name : "Vorur"; },
      reportScreen: reportScreen,
      setState: setState,
      keepSnapshot: function (name) { state.snaps[name] = native.toDataURL("image/png"); },
      takeEvent: takeEvent,
      waitEvent: waitEvent,
    },
    preRun: [function () {
      Module.addRunDependency("vorur-disk");
      firstDisk().then(function () {
        reportSize();
        Module.removeRunDependency("vorur-disk");
      });
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function (what) { setState("error", 1, t("The player stopped: {1}", what)); },
  };

  if ("serviceWorker" in navigator && location.protocol.indexOf("http") === 0 &&
      !params.has("nosw")) {
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("vorur: no offline copy: " + e);
    });
  }
})();
