// SPDX-License-Identifier: GPL-3.0-or-later
// The page around the web player: the canvas, the keys, the sound, the disks
// a teacher opens, and the settings from the address. The player (vorur.js)
// calls Module.vorurPage; the page hands it events through a queue.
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
  var ESC_HOLD_NOTE = "In full screen, hold Esc to leave it (Esc alone goes to the game); F11 also leaves.";
  var ESC_PLAIN_NOTE = "In full screen, Esc or F11 leaves full screen.";

  var params = new URLSearchParams(location.search);
  var $ = function (id) { return document.getElementById(id); };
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
                firstPictureMs: 0, lastKeyMs: 0, latencies: [], disk: "", beeps: 0, sounded: 0 };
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
    $("mute").textContent = muted ? "Sound off" : "Sound on";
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
    startAudio();
    if (e.code === "F11") {
      e.preventDefault();
      toggleFullscreen();
      return;
    }
    if (pageKey(e)) return;
    var t = e.target;
    if (t && (t.tagName === "SELECT" || t.tagName === "INPUT") && e.code !== "Escape") return;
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
    $("keyboard").blur();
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
  $("help").textContent = navigator.keyboard && navigator.keyboard.lock ? ESC_HOLD_NOTE
                                                                        : ESC_PLAIN_NOTE;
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

  // Buttons keep no focus, so that Enter and Space reach the program.
  document.querySelectorAll("#bar button").forEach(function (b) {
    b.addEventListener("click", function () { b.blur(); });
  });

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
    if (!Module.FS) return "The player is still loading: open " + name + " again in a moment";
    var list = [];
    var total = 0;
    for (var i = 0; i < files.length; i++) {
      var p = cleanPath(files[i].path);
      if (p === null) return name + ": a file name leads outside the disk (" + files[i].path + ")";
      if (p === "") continue;
      total += files[i].bytes.length;
      list.push({ path: p, bytes: files[i].bytes });
    }
    if (list.length > LIMITS.maxFiles || total > LIMITS.maxBytes) {
      return name + " is too large for a game disk";
    }
    var root = diskRoot(list);
    if (root === null) {
      return name + " holds no game catalogue (HBNAM.DAT and HBINDX.DAT): it is not a game disk";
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
      return name + " could not be opened (" + e + ")";
    }
    // Disks opened before the one now playing are no longer needed.
    (FS.readdir(DISK_ROOT) || []).forEach(function (n) {
      var p = DISK_ROOT + "/" + n;
      if (n !== "." && n !== ".." && p !== dir && p !== state.disk) removeTree(p);
    });
    state.disk = dir;
    if (keep) keepDisk(name, list);
    $("forget").hidden = false;
    $("name").textContent = "Vorur — " + name;
    push("open\t" + dir);
    return "";
  }

  function opened(error, name) {
    if (error) say(error); else say("Playing " + name, true);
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
      say(name + " is too large for a game disk");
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
      say(file.name + " is too large for a game disk");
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
    openFileList(e.target.files).catch(function (err) { say("The folder could not be read: " + err); });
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
        say(entry.name + (String(err).indexOf("too large") >= 0 ? " is too large for a game disk"
                                                                : " could not be read"));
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
        say("Playing " + name + " (this browser could not keep it for the next visit)", true);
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
      say("The disk is forgotten; playing the sample games", true);
      push("open\t" + SAMPLE_DIR);
    });
  });

  // Before the player starts: the disk of the last visit, unless the address
  // runs a test script.
  function restoreDisk() {
    if (testMode) return Promise.resolve();
    return dbDo("readonly", function (s) { return s.get(DB_KEY); }).then(function (kept) {
      if (!kept || !kept.files) return;
      var error = openDisk(kept.name, kept.files, false);
      // The player starts on it: no "open" event needed.
      var rest = events.filter(function (e) { return e.indexOf("open\t") !== 0; });
      events.length = 0;
      Array.prototype.push.apply(events, rest);
      if (error) return;
      settings.disk = state.disk;
      say("Playing " + kept.name + " (kept from the last visit)", true);
    }).catch(function () {});
  }

  // --- the player's module ----------------------------------------------------------

  window.Module = {
    vorurPage: {
      setting: function (name) { return settings[name] || ""; },
      present: present,
      soundRate: soundRate,
      play: play,
      setCursor: setCursor,
      setTitle: function (name) { document.title = name ? "Vorur - " + name : "Vorur"; },
      setState: setState,
      keepSnapshot: function (name) { state.snaps[name] = native.toDataURL("image/png"); },
      takeEvent: takeEvent,
      waitEvent: waitEvent,
    },
    preRun: [function () {
      Module.addRunDependency("vorur-disk");
      restoreDisk().then(function () {
        reportSize();
        Module.removeRunDependency("vorur-disk");
      });
    }],
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); },
    onAbort: function (what) { setState("error", 1, "The player stopped: " + what); },
  };

  if ("serviceWorker" in navigator && location.protocol.indexOf("http") === 0 &&
      !params.has("nosw")) {
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("vorur: no offline copy: " + e);
    });
  }
})();
