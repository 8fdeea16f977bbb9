// SPDX-License-Identifier: GPL-3.0-or-later
// The teachers' workshop, the page's second room: a disk opened as the
// player opens one (or a new one), its games listed as the player lists
// them, each edited in a form with the board a pupil first sees beside it,
// and the disk saved as a .zip or into the folder it came from. The tool's
// core does the work in a Worker (worker.js); this file is the room.
"use strict";

var VorurWorkshop = (function () {
  var PREVIEW_DELAY_MS = 60;  // after the last keystroke
  var ROWS = 25;
  var QUESTION_LIMIT = 40, ANSWER_LIMIT = 12, NAME_LIMIT = 35;
  // The vowel points the player's board can show, as their niqqud.
  var MARKS = [
    ["\u05B7", tl("Patah")], ["\u05B8", tl("Kamats")], ["\u05B2", tl("Hataf patah")], ["\u05B6", tl("Segol")],
    ["\u05B5", tl("Tsere")], ["\u05B1", tl("Hataf segol")], ["\u05B0", tl("Sheva")], ["\u05B4", tl("Hirik")],
    ["\u05B3", tl("Hataf kamats")], ["\u05BB", tl("Kubuts")], ["\u05B9", tl("Holam")], ["\u05BC", tl("Dagesh")],
  ];

  var page = null, worker = null, root = null;
  var nextId = 1, pending = {};
  var disk = null;      // {name, games, changed, handle}
  var editing = null;   // the game in the form: {number} (0 for a new game)
  var lastField = null;
  var previewTimer = 0, typedAt = 0;
  var stats = { previews: [], saves: [], opened: 0 };
  var $ = function (id) { return document.getElementById(id); };
  function t() { return page.t.apply(null, arguments); }
  // Marks a text of the room for the page's catalogue; t() translates it
  // where it is shown.
  function tl(text) { return text; }

  // --- the Worker -----------------------------------------------------------------

  function ask(request, files, want) {
    return new Promise(function (resolve) {
      var id = nextId++;
      pending[id] = resolve;
      worker.postMessage({ id: id, request: request, files: files || [], want: want || [] });
    });
  }
  function startWorker() {
    worker = new Worker("workshop/worker.js");
    worker.onmessage = function (e) {
      var resolve = pending[e.data.id];
      delete pending[e.data.id];
      if (resolve) resolve(e.data);
    };
    return setLanguage();
  }
  var toolTables = {};
  function setLanguage() {
    var lang = page.language();
    if (lang === "en") return ask({ op: "language", table: {} });
    var table = toolTables[lang] ? Promise.resolve(toolTables[lang])
      : fetch("workshop/tool-messages-" + lang + ".json").then(function (r) { return r.json(); });
    return table.then(function (tab) {
      toolTables[lang] = tab;
      return ask({ op: "language", table: tab });
    });
  }

  // --- the room's controls ------------------------------------------------------------

  function el(tag, attrs, children) {
    var e = document.createElement(tag);
    Object.keys(attrs || {}).forEach(function (k) {
      if (k === "text") e.dataset.en = attrs[k], e.textContent = t(attrs[k]);
      else if (k === "title" || k === "aria-label") e.dataset["en" + k.replace("-", "")] = attrs[k], e.setAttribute(k, t(attrs[k]));
      else if (k === "on") Object.keys(attrs.on).forEach(function (n) { e.addEventListener(n, attrs.on[n]); });
      else e.setAttribute(k, attrs[k]);
    });
    (children || []).forEach(function (c) { e.appendChild(c); });
    return e;
  }
  function button(id, text, on, title) {
    var a = { id: id, type: "button", text: text, on: { click: on } };
    if (title) a.title = title;
    return el("button", a);
  }
  function fileInput(id, text, accept, on, folder) {
    var input = el("input", { id: id, type: "file", "aria-label": text });
    if (accept) input.accept = accept;
    if (folder) { input.webkitdirectory = true; input.multiple = true; }
    input.addEventListener("change", function () { on(input.files); input.value = ""; });
    return el("label", { class: "button" }, [el("span", { text: text }), input]);
  }

  function build() {
    root = $("workshop");
    root.appendChild(el("h2", { id: "ws-title", text: tl("Making games") }));
    root.appendChild(el("div", { class: "ws-bar" }, [
      fileInput("ws-open-folder", tl("Open folder"), "", function (f) { openFileList(f); }, true),
      fileInput("ws-open-zip", tl("Open .zip"), ".zip,application/zip", function (f) { if (f.length) openZip(f[0]); }),
      button("ws-open-kept", tl("The disk kept in this browser"), openKept),
      button("ws-open-sample", tl("The sample disk"), openSample),
      button("ws-new-disk", tl("A new, empty disk"), newDisk),
      button("ws-save-folder", tl("Save into the folder"), saveToFolder),
      button("ws-download", tl("Download as .zip"), download),
    ]));
    if (window.showDirectoryPicker) {
      root.querySelector(".ws-bar").insertBefore(
        button("ws-pick-folder", tl("Open folder to save into"), pickFolder,
               tl("Open a folder that the workshop saves back into")), $("ws-open-sample"));
    }
    root.appendChild(el("div", { id: "ws-message", role: "status", hidden: "" }));
    var list = el("section", { id: "ws-list", class: "ws-panel", "aria-labelledby": "ws-list-title" }, [
      el("h3", { id: "ws-list-title", text: tl("The games of the disk") }),
      el("p", { id: "ws-disk-name" }),
      el("ol", { id: "ws-games" }),
      el("h4", { text: tl("Out of the game list (dormant)") }),
      el("ul", { id: "ws-dormant" }),
      button("ws-new-game", tl("New game"), function () { edit(null); }),
      fileInput("ws-import", tl("Import CSV or TOML"), ".csv,.toml,.txt,text/csv", importFile),
    ]);
    var form = el("section", { id: "ws-form", class: "ws-panel", hidden: "", "aria-labelledby": "ws-form-title" });
    form.appendChild(el("h3", { id: "ws-form-title", text: tl("The game") }));
    form.appendChild(field("ws-name", tl("Name"), NAME_LIMIT));
    form.appendChild(field("ws-description", tl("Description"), NAME_LIMIT));
    form.appendChild(el("div", { id: "ws-name-problems", class: "ws-problems" }));
    var palette = el("div", { id: "ws-palette", role: "toolbar", "aria-label": tl("Vowel points") });
    MARKS.forEach(function (m) {
      var b = el("button", { type: "button", class: "ws-mark", title: m[1], "aria-label": m[1],
                             on: { mousedown: function (e) { e.preventDefault(); }, click: function () { insertMark(m[0]); } } });
      b.textContent = "\u05D0" + m[0];
      palette.appendChild(b);
    });
    form.appendChild(palette);
    var table = el("table", { id: "ws-rows" });
    var head = el("tr", {}, [el("th", { text: "#" }), el("th", { text: tl("Question") }),
                             el("th", { text: tl("Answer") }), el("th", { text: tl("Problems") })]);
    table.appendChild(el("thead", {}, [head]));
    var body = el("tbody");
    for (var i = 0; i < ROWS; i++) body.appendChild(row(i));
    table.appendChild(body);
    form.appendChild(table);
    form.appendChild(el("div", { class: "ws-bar" }, [
      button("ws-put", tl("Put it on the disk"), putGame),
      button("ws-try", tl("Try it"), tryIt, tl("Play the disk with this game now, before saving")),
      button("ws-cancel", tl("Back to the list"), function () { showForm(false); }),
    ]));
    var preview = el("section", { id: "ws-preview", class: "ws-panel", hidden: "" }, [
      el("h3", { text: tl("The board the pupil sees first") }),
      el("canvas", { id: "ws-board", width: "320", height: "200", "aria-label": tl("The board the pupil sees first") }),
      el("p", { id: "ws-board-note" }),
    ]);
    var cards = el("section", { id: "ws-cards", class: "ws-panel", hidden: "", "aria-labelledby": "ws-cards-title" }, [
      el("h3", { id: "ws-cards-title", text: tl("Bingo cards") }),
      el("p", { id: "ws-cards-game" }),
      choice("ws-cards-count", tl("Cards"), el("input", { id: "ws-cards-count", type: "number", min: "1", max: "500", value: "30" })),
      choice("ws-cards-size", tl("Squares a side"), el("select", { id: "ws-cards-size" })),
      choice("ws-cards-free", tl("The middle square free"), el("input", { id: "ws-cards-free", type: "checkbox",
                                                                       on: { change: function () { offerSizes(false); } } })),
      choice("ws-cards-paper", tl("Paper"), options("ws-cards-paper", [["a4", "A4"], ["letter", "Letter"]])),
      choice("ws-cards-per-page", tl("Cards a page"), options("ws-cards-per-page", [["1", "1"], ["2", "2"], ["4", "4"]])),
      choice("ws-cards-seed", tl("Seed (empty: a new set)"), el("input", { id: "ws-cards-seed", type: "number", min: "0", max: "4294967295" })),
      el("div", { class: "ws-bar" }, [
        button("ws-cards-print", tl("Print"), function () { printCards(true); }),
        button("ws-cards-back", tl("Back to the list"), function () { $("ws-cards").hidden = true; $("ws-list").hidden = false; }),
      ]),
    ]);
    var picture = el("section", { id: "ws-picture", class: "ws-panel", "aria-labelledby": "ws-picture-title" }, [
      el("h3", { id: "ws-picture-title", text: tl("A picture for the CGA screen") }),
      fileInput("ws-picture-file", tl("Choose a picture"), "image/*", function (f) { if (f.length) choosePicture(f[0]); }),
      choice("ws-picture-dither", tl("Dithering"), el("input", { id: "ws-picture-dither", type: "checkbox",
                                                               on: { change: function () { convertPicture(); } } })),
      el("div", { class: "ws-side" }, [
        el("figure", {}, [el("canvas", { id: "ws-picture-original", width: "320", height: "200" }),
                          el("figcaption", { text: tl("The picture") })]),
        el("figure", {}, [el("canvas", { id: "ws-picture-cga", width: "320", height: "200" }),
                          el("figcaption", { text: tl("On the CGA screen, the slide's tiles numbered") })]),
      ]),
      el("p", { id: "ws-picture-note" }),
      el("ul", { id: "ws-picture-merged" }),
      el("div", { class: "ws-bar" }, [
        button("ws-use-slide", tl("The slide of the game in the form"), function () { usePicture("slide"); }),
        button("ws-use-title", tl("The disk's title picture"), function () { usePicture("title"); }),
        button("ws-use-splash", tl("The disk's opening picture"), function () { usePicture("splash"); }),
      ]),
    ]);
    root.appendChild(el("div", { class: "ws-main" }, [list, form, preview, cards, picture]));
    document.body.appendChild(el("div", { id: "ws-print", "aria-hidden": "true" }));
    root.addEventListener("input", function (e) {
      if (e.target.closest("#ws-form")) changedForm();
    });
    root.addEventListener("focusin", function (e) {
      if (e.target.matches("#ws-form input")) lastField = e.target;
    });
    window.addEventListener("beforeunload", function (e) {
      if (unsaved()) { e.preventDefault(); e.returnValue = ""; }
    });
  }

  function choice(id, label, control) {
    return el("label", { class: "ws-field", for: id }, [el("span", { text: label }), control]);
  }
  function options(id, list) {
    var sel = el("select", { id: id });
    list.forEach(function (o) { var op = el("option", { value: o[0] }); op.textContent = o[1]; sel.appendChild(op); });
    return sel;
  }
  function counter(input, limit) {
    return el("span", { class: "ws-count", "data-for": input.id, "data-limit": String(limit) });
  }
  function field(id, label, limit) {
    var input = el("input", { id: id, type: "text", dir: "rtl", autocomplete: "off", lang: "he" });
    return el("label", { class: "ws-field" }, [el("span", { text: label }), input, counter(input, limit)]);
  }
  function row(i) {
    var q = el("input", { id: "ws-q" + (i + 1), type: "text", dir: "rtl", lang: "he", autocomplete: "off",
                          "aria-label": tl("Question"), "data-row": String(i) });
    var a = el("input", { id: "ws-a" + (i + 1), type: "text", dir: "rtl", lang: "he", autocomplete: "off",
                          "aria-label": tl("Answer"), "data-row": String(i) });
    q.addEventListener("paste", pasteRows);
    a.addEventListener("paste", pasteRows);
    var n = el("td");
    n.textContent = String(i + 1);
    return el("tr", { "data-row": String(i) }, [
      n, el("td", {}, [q, counter(q, QUESTION_LIMIT)]), el("td", {}, [a, counter(a, ANSWER_LIMIT)]),
      el("td", { id: "ws-p" + (i + 1), class: "ws-problems" })]);
  }

  function translate() {
    if (!root) return;
    root.querySelectorAll("[data-en]").forEach(function (e) { e.textContent = t(e.dataset.en); });
    root.querySelectorAll("[data-entitle]").forEach(function (e) { e.title = t(e.dataset.entitle); });
    root.querySelectorAll("[data-enarialabel]").forEach(function (e) {
      e.setAttribute("aria-label", t(e.dataset.enarialabel));
    });
    if (worker) setLanguage().then(function () { if (disk) refresh(); });
  }

  function say(text, info) {
    var m = $("ws-message");
    m.textContent = text;
    m.className = info ? "info" : "";
    m.hidden = !text;
  }

  // --- the disk ---------------------------------------------------------------------

  function unsaved() { return !!(disk && disk.changed); }
  function askToDrop() {
    return !unsaved() || window.confirm(t("The disk {1} has changes that are not saved. Leave them?", disk.name));
  }

  function showDisk(answer, name) {
    if (!answer.ok) {
      say(answer.error || problemsText(answer.diagnostics));
      return false;
    }
    if (name !== undefined) disk = { name: name, handle: null };
    disk.games = answer.games;
    disk.changed = answer.changed;
    page.state.workshop = { disk: disk.name, games: disk.games, changed: disk.changed, stats: stats };
    $("ws-disk-name").textContent = disk.name + (disk.changed ? " " + t("(not saved)") : "");
    var ol = $("ws-games"), ul = $("ws-dormant");
    ol.textContent = "";
    ul.textContent = "";
    var listed = disk.games.filter(function (g) { return g.row; });
    disk.games.forEach(function (g) {
      var li = el("li", { "data-number": String(g.number), draggable: g.row ? "true" : "false" });
      var name = el("span", { class: "ws-game-name" });
      name.textContent = g.name;
      var about = el("span", { class: "ws-game-about" });
      about.textContent = g.description + (g.damaged ? " — " + g.damaged : "");
      li.appendChild(name);
      li.appendChild(about);
      var tools = el("span", { class: "ws-game-tools" });
      function add(text, on, label) {
        var b = el("button", { type: "button", text: text, "aria-label": label || text, on: { click: on } });
        tools.appendChild(b);
      }
      add(tl("Edit"), function () { loadGame(g.number); });
      add(tl("Cards"), function () { showCards(g); });
      add(tl("Rename"), function () { renameInPlace(li, g); });
      if (g.row) {
        add("▲", function () { move(g.number, g.row - 1); }, tl("Up"));
        add("▼", function () { move(g.number, g.row + 1); }, tl("Down"));
        add(tl("Make dormant"), function () { move(g.number, 0); });
      } else {
        add(tl("List again"), function () { move(g.number, listed.length + 1); });
      }
      add(tl("Remove"), function () {
        if (window.confirm(t("Remove game {1} \"{2}\" from the disk?", g.number, g.name))) {
          ask({ op: "remove", number: g.number }).then(function (r) { showDisk(r.answer); });
        }
      });
      li.appendChild(tools);
      li.addEventListener("dragstart", function (e) { e.dataTransfer.setData("text/plain", String(g.number)); });
      li.addEventListener("dragover", function (e) { e.preventDefault(); });
      li.addEventListener("drop", function (e) {
        e.preventDefault();
        e.stopPropagation();
        var n = Number(e.dataTransfer.getData("text/plain"));
        if (n && g.row) move(n, g.row);
      });
      (g.row ? ol : ul).appendChild(li);
    });
    $("ws-save-folder").hidden = !disk.handle;
    return true;
  }
  // The name and description edited in the list: only the catalogue changes.
  function renameInPlace(li, g) {
    var name = el("input", { type: "text", dir: "rtl", lang: "he", class: "ws-rename-name", "aria-label": tl("Name") });
    var about = el("input", { type: "text", dir: "rtl", lang: "he", class: "ws-rename-about", "aria-label": tl("Description") });
    name.value = g.name;
    about.value = g.description;
    var problems = el("span", { class: "ws-problems" });
    var save = el("button", { type: "button", class: "ws-rename-save", text: tl("Save the name"), on: { click: function () {
      ask({ op: "rename", number: g.number, name: name.value, description: about.value }).then(function (r) {
        if (!r.answer.ok) { problems.textContent = r.answer.error || problemsText(r.answer.diagnostics); return; }
        showDisk(r.answer);
      });
    } } });
    li.textContent = "";
    [name, about, save, problems].forEach(function (e) { li.appendChild(e); });
    name.focus();
  }
  function refresh() { return ask({ op: "list" }).then(function (r) { showDisk(r.answer); }); }
  function move(number, row) {
    if (row < 0) return;
    ask({ op: "move", number: number, row: row }).then(function (r) {
      if (!r.answer.ok) say(r.answer.error); else { say(""); showDisk(r.answer); }
    });
  }

  // Files [{path, bytes}] of a disk: the catalogue's folder found as the
  // player finds it (a common first folder taken away).
  function diskRoot(files) {
    var has = function (prefix) {
      return ["HBNAM.DAT", "HBINDX.DAT"].every(function (n) {
        return files.some(function (f) { return f.path.toUpperCase() === prefix + n; });
      });
    };
    if (has("")) return files;
    var first = files.length ? files[0].path.split("/")[0] + "/" : "";
    if (first.length > 1 && files.every(function (f) { return f.path.indexOf(first) === 0; }) &&
        has(first.toUpperCase())) {
      return files.map(function (f) { return { path: f.path.substring(first.length), bytes: f.bytes }; });
    }
    return files;
  }
  function openFiles(name, files, handle) {
    if (!askToDrop()) return Promise.resolve(false);
    var started = performance.now();
    return ask({ op: "open" }, diskRoot(files)).then(function (r) {
      if (!showDisk(r.answer, name)) return false;
      disk.handle = handle || null;
      $("ws-save-folder").hidden = !disk.handle;
      stats.opened = performance.now() - started;
      say(t("Working on {1}", name), true);
      showForm(false);
      return true;
    });
  }
  function readFile(f) { return f.arrayBuffer().then(function (b) { return new Uint8Array(b); }); }
  function openFileList(list) {
    var files = Array.prototype.slice.call(list);
    if (!files.length) return;
    var name = (files[0].webkitRelativePath || files[0].name).split("/")[0];
    Promise.all(files.map(function (f) {
      return readFile(f).then(function (b) { return { path: f.webkitRelativePath || f.name, bytes: b }; });
    })).then(function (out) { openFiles(name, out); });
  }
  function openZip(file) {
    file.arrayBuffer().then(page.readZip).then(function (files) {
      return openFiles(file.name.replace(/\.zip$/i, ""), files);
    }).catch(function (e) { say(file.name + ": " + e.message); });
  }
  function openKept() {
    page.kept().then(function (kept) {
      if (!kept || !kept.files) { say(t("This browser keeps no disk")); return; }
      openFiles(kept.name, kept.files);
    });
  }
  function openSample() {
    var files = page.sampleFiles();
    if (!files) { say(t("The player is still loading: open {1} again in a moment", t("The sample disk"))); return; }
    openFiles(t("The sample games"), files);
  }
  function newDisk() {
    if (!askToDrop()) return;
    ask({ op: "new" }).then(function (r) {
      if (showDisk(r.answer, t("New disk"))) { say(t("A new, empty disk: add its games"), true); edit(null); }
    });
  }
  // A folder through the File System Access API: read now, written back on save.
  async function readHandle(dir, prefix, out) {
    for await (var entry of dir.values()) {
      if (entry.kind === "file") {
        out.push({ path: prefix + entry.name, bytes: await readFile(await entry.getFile()) });
      } else {
        await readHandle(entry, prefix + entry.name + "/", out);
      }
      if (out.length > page.limits.maxFiles) throw new Error(t("{1} is too large for a game disk", dir.name));
    }
    return out;
  }
  function openHandle(handle) {
    return readHandle(handle, "", []).then(function (files) { return openFiles(handle.name, files, handle); })
      .catch(function (e) { say(t("The folder could not be read: {1}", e.message || e)); return false; });
  }
  function pickFolder() {
    window.showDirectoryPicker({ mode: "readwrite" }).then(openHandle).catch(function () {});
  }

  // --- the form ---------------------------------------------------------------------

  function showForm(on) {
    $("ws-form").hidden = !on;
    $("ws-preview").hidden = !on;
    $("ws-list").hidden = on;
  }
  function formValue() {
    var rows = [];
    for (var i = 1; i <= ROWS; i++) rows.push({ question: $("ws-q" + i).value, answer: $("ws-a" + i).value });
    var form = { name: $("ws-name").value, description: $("ws-description").value, rows: rows,
                 number: editing ? editing.number : 0 };
    if (editing && editing.slide) form.slide = editing.slide;
    return form;
  }
  function fill(form) {
    $("ws-name").value = form.name || "";
    $("ws-description").value = form.description || "";
    for (var i = 1; i <= ROWS; i++) {
      var r = (form.rows || [])[i - 1] || {};
      $("ws-q" + i).value = r.question || "";
      $("ws-a" + i).value = r.answer || "";
    }
  }
  function edit(form) {
    if (!disk) { say(t("Open a disk first, or start a new one")); return; }
    editing = { number: form && form.number ? form.number : 0, slide: form && form.slide ? form.slide : null };
    $("ws-form").classList.toggle("picture-game", !!editing.slide);
    fill(form || {});
    showForm(true);
    $("ws-name").focus();
    changedForm();
  }
  function loadGame(number) {
    ask({ op: "game", number: number }).then(function (r) {
      if (!r.answer.ok) { say(r.answer.error); return; }
      edit(r.answer.form);
    });
  }

  // Characters as the format counts them: vowel points are not characters.
  function length(text) { return text.normalize("NFC").replace(/\p{M}/gu, "").length; }
  function counts() {
    root.querySelectorAll(".ws-count").forEach(function (c) {
      var n = length($(c.dataset.for).value), limit = Number(c.dataset.limit);
      c.textContent = n + "/" + limit;
      c.classList.toggle("over", n > limit);
    });
  }

  function changedForm() {
    counts();
    typedAt = performance.now();
    clearTimeout(previewTimer);
    stats.busy = true;
    previewTimer = setTimeout(preview, PREVIEW_DELAY_MS);
  }
  function problemsText(list) {
    return (list || []).map(function (d) {
      var where = d.where ? d.where.replace(/^import\//, "") + ": " : "";
      return (d.error ? "✖ " : "⚠ ") + where + d.text;
    }).join("\n");
  }
  function showProblems(answer) {
    var byLine = {};
    (answer.diagnostics || []).forEach(function (d) { (byLine[d.line] = byLine[d.line] || []).push(d); });
    var lines = answer.lines || { name: 1, description: 2, firstRow: 10 };
    $("ws-name-problems").textContent = problemsText((byLine[lines.name] || []).concat(
      byLine[lines.description] || [], byLine[0] || []));
    for (var i = 1; i <= ROWS; i++) {
      var p = byLine[lines.firstRow + i - 1] || [];
      var cell = $("ws-p" + i);
      cell.textContent = problemsText(p);
      cell.closest("tr").classList.toggle("faulty", p.some(function (d) { return d.error; }));
    }
  }
  var previewBusy = false, previewAgain = false;
  function preview() {
    if (previewBusy) { previewAgain = true; return; }
    previewBusy = true;
    var asked = typedAt;
    ask({ op: "preview", form: formValue() }).then(function (r) {
      previewBusy = false;
      showProblems(r.answer);
      var note = $("ws-board-note");
      if (r.frame) {
        var c = $("ws-board").getContext("2d");
        c.putImageData(new ImageData(new Uint8ClampedArray(r.frame.buffer), r.answer.width, r.answer.height), 0, 0);
        note.textContent = t("A {1} x {1} board", r.answer.board);
        stats.previews.push(performance.now() - asked);
        stats.previewed = (stats.previewed || 0) + 1;
      } else {
        note.textContent = t("The board is drawn when the game has no errors");
      }
      if (previewAgain) { previewAgain = false; preview(); } else stats.busy = false;
    });
  }
  function insertMark(mark) {
    var f = lastField || $("ws-q1");
    var at = f.selectionStart == null ? f.value.length : f.selectionStart;
    var end = f.selectionEnd == null ? at : f.selectionEnd;
    f.value = f.value.slice(0, at) + mark + f.value.slice(end);
    f.focus();
    f.setSelectionRange(at + mark.length, at + mark.length);
    changedForm();
  }
  // A block copied from a spreadsheet: rows by lines, question and answer by tabs.
  function pasteRows(e) {
    var text = (e.clipboardData || window.clipboardData).getData("text");
    if (!/[\t\n]/.test(text)) return;
    e.preventDefault();
    var first = Number(e.target.dataset.row);
    var lines = text.replace(/\r\n?/g, "\n").replace(/\n$/, "").split("\n");
    var answerFirst = e.target.id.indexOf("ws-a") === 0;
    lines.forEach(function (line, k) {
      var i = first + k + 1;
      if (i > ROWS) return;
      var cells = line.split("\t");
      if (answerFirst) { $("ws-a" + i).value = cells[0]; return; }
      $("ws-q" + i).value = cells[0];
      if (cells.length > 1) $("ws-a" + i).value = cells[1];
    });
    if (first + lines.length > ROWS) say(t("The block has {1} rows; a game holds {2}: the rest is left out", lines.length, ROWS));
    changedForm();
  }
  function putGame() {
    ask({ op: "save-game", form: formValue(), number: editing.number }).then(function (r) {
      if (!r.answer.ok) {
        if (r.answer.diagnostics) showProblems(r.answer);
        say(r.answer.error || t("The game has errors; nothing was changed on the disk"));
        return;
      }
      editing.number = r.answer.number;
      showDisk(r.answer);
      say(t("Game {1} is on the disk (not saved yet)", r.answer.number), true);
    });
  }
  function importFile(list) {
    var f = list[0];
    if (!f) return;
    readFile(f).then(function (bytes) {
      return ask({ op: "import", name: f.name }, [{ path: f.name, bytes: bytes }]);
    }).then(function (r) {
      var a = r.answer;
      if (!a.ok) { say(problemsText(a.diagnostics)); return; }
      if (a.games.length === 1 && !$("ws-form").hidden) { fill(Object.assign(a.games[0], { number: editing.number })); changedForm(); return; }
      if (a.games.length === 1) { edit(a.games[0]); return; }
      // Several games: each added to the disk as a new game.
      var added = 0;
      var chain = Promise.resolve();
      a.games.forEach(function (g) {
        chain = chain.then(function () { return ask({ op: "save-game", form: g, number: 0 }); }).then(function (s) {
          if (s.answer.ok) { added++; showDisk(s.answer); } else say(s.answer.error || problemsText(s.answer.diagnostics));
        });
      });
      chain.then(function () { if (added) say(t("{1} games added (not saved yet)", added), true); });
    });
  }

  // --- the disk's files: trying, downloading, saving ----------------------------------

  function allFiles() {
    return ask({ op: "changes" }).then(function (r) {
      return ask({ op: "changes" }, [], r.answer.files).then(function (f) {
        return { changes: r.answer, files: f.files };
      });
    });
  }
  function tryIt() {
    var go = function () {
      allFiles().then(function (all) {
        var files = Object.keys(all.files).map(function (n) { return { path: n, bytes: all.files[n] }; });
        var error = page.play(disk.name, files);
        if (error) say(error);
      });
    };
    if ($("ws-form").hidden) { go(); return; }
    ask({ op: "check", form: formValue() }).then(function (r) {
      if (!r.answer.ok) { showProblems(r.answer); say(t("The game has errors; nothing was changed on the disk")); return; }
      putGame();
      setTimeout(go, 0);
    });
  }
  function saved(all) {
    ask({ op: "saved" }).then(function () {
      var files = Object.keys(all.files).map(function (n) { return { path: n, bytes: all.files[n] }; });
      page.keep(disk.name, files);
      return refresh();
    });
  }
  function download() {
    if (!disk) { say(t("Open a disk first, or start a new one")); return; }
    var started = performance.now();
    allFiles().then(function (all) {
      var names = Object.keys(all.files).sort();
      return VorurZipWrite.write(names.map(function (n) { return { path: n, bytes: all.files[n] }; }))
        .then(function (blob) {
          stats.saves.push(performance.now() - started);
          var a = document.createElement("a");
          a.href = URL.createObjectURL(blob);
          a.download = disk.name + ".zip";
          document.body.appendChild(a);
          a.click();
          a.remove();
          setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
          saved(all);
          say(t("{1}.zip is downloaded", disk.name), true);
        });
    });
  }
  // Into the folder the disk came from: new and changed files first, the
  // catalogue's index last, then what the disk no longer holds.
  async function writeInOrder(handle, all) {
    stats.writes = [];
    for (var i = 0; i < all.changes.write.length; i++) {
      var name = all.changes.write[i];
      var parts = name.split("/");
      var dir = handle;
      for (var k = 0; k < parts.length - 1; k++) dir = await dir.getDirectoryHandle(parts[k], { create: true });
      var file = await dir.getFileHandle(parts[parts.length - 1], { create: true });
      var out = await file.createWritable();
      await out.write(all.files[name]);
      await out.close();
      stats.writes.push(name);
    }
    for (var j = 0; j < all.changes.remove.length; j++) {
      await handle.removeEntry(all.changes.remove[j]).catch(function () {});
      stats.writes.push("-" + all.changes.remove[j]);
    }
  }
  function saveToFolder() {
    if (!disk || !disk.handle) return Promise.resolve(false);
    return allFiles().then(function (all) {
      return writeInOrder(disk.handle, all).then(function () {
        saved(all);
        say(t("{1} is saved", disk.name), true);
        return true;
      });
    }).catch(function (e) { say(t("{1} could not be saved ({2})", disk.name, e.message || e)); return false; });
  }


  // --- bingo cards, printed by the browser ------------------------------------------------

  var cardsGame = null;
  // The sizes the game's pairs fill, as the tool's core counts them: without
  // a free centre and with one, and its message when they fill none.
  var cardSizes = { sizes: [], freeCentreSizes: [], note: "" };
  // The size chosen stays while the same game's cards are made again.
  function showCards(g) {
    var same = cardsGame && cardsGame.number === g.number;
    cardsGame = g;
    $("ws-cards-game").textContent = g.name;
    $("ws-list").hidden = true;
    $("ws-cards").hidden = false;
    if (same) return Promise.resolve();
    $("ws-cards-size").textContent = "";
    $("ws-cards-print").disabled = true;
    return ask({ op: "card-sizes", number: g.number }).then(function (r) {
      cardSizes = r.answer.ok ? r.answer : { sizes: [], freeCentreSizes: [], note: r.answer.error };
      page.state.workshop.cardSizes = { game: g.number, sizes: cardSizes.sizes,
                                        freeCentreSizes: cardSizes.freeCentreSizes };
      offerSizes(true);
    });
  }
  // Offers the sizes the game fills with the free centre as it is set: the
  // one chosen while it is still offered, else the largest.
  function offerSizes(largest) {
    var size = $("ws-cards-size");
    var chosen = size.value;
    var sizes = $("ws-cards-free").checked ? cardSizes.freeCentreSizes : cardSizes.sizes;
    size.textContent = "";
    sizes.forEach(function (n) {
      var o = el("option", { value: String(n) });
      o.textContent = n + " x " + n;
      size.appendChild(o);
    });
    var keep = !largest && sizes.indexOf(Number(chosen)) >= 0;
    if (sizes.length) size.value = keep ? chosen : String(sizes[sizes.length - 1]);
    $("ws-cards-print").disabled = sizes.length === 0;
    if (!sizes.length && cardSizes.note) say(cardSizes.note);
  }
  function cell(text, tile) {
    var td = el("td");
    if (text !== null && tile) {
      td.appendChild(tile(text));
      td.className = "tile";
      return td;
    }
    td.textContent = text === null ? "★" : text;
    if (text === null) td.className = "free";
    return td;
  }
  // A picture game's tiles as pictures of their own pixels, each drawn at a
  // whole number of device pixels a pixel and never smoothed: the answer's
  // tile number n as an img (data-tile n) scale times the slide's size.
  function tileMaker(deal, scale) {
    var urls = {};
    var w = deal.tiles.width, h = deal.tiles.height;
    Object.keys(deal.tiles.pixels).forEach(function (n) {
      var hex = deal.tiles.pixels[n];
      var canvas = document.createElement("canvas");
      canvas.width = w;
      canvas.height = h;
      var c = canvas.getContext("2d");
      var img = c.createImageData(w, h);
      for (var i = 0; i < w * h; i++) {
        var p = parseInt(hex.substr(i * 6, 6), 16);
        img.data[i * 4] = p >> 16;
        img.data[i * 4 + 1] = (p >> 8) & 255;
        img.data[i * 4 + 2] = p & 255;
        img.data[i * 4 + 3] = 255;
      }
      c.putImageData(img, 0, 0);
      urls[n] = canvas.toDataURL("image/png");
    });
    return function (n) {
      return el("img", { class: "ws-tile", src: urls[n], alt: String(n), "data-tile": String(n),
                         width: String(w * scale), height: String(h * scale) });
    };
  }
  // The largest whole scale at which a card's row of tiles fits its page's width.
  function tileScale(deal, perPage, width) {
    var room = (perPage === 4 ? 320 : 660) / (deal.size * (width + 4));
    return Math.max(1, Math.floor(room));
  }
  // The deal's cards and sheet laid out as pages for the browser's print.
  function layCards(deal, paper, perPage) {
    var out = $("ws-print");
    out.textContent = "";
    out.className = "paper-" + paper + " per-" + perPage;
    var style = $("ws-print-page") || document.head.appendChild(el("style", { id: "ws-print-page" }));
    style.textContent = "@page { size: " + (paper === "letter" ? "letter" : "A4") + "; margin: 12mm; }";
    var pageDiv = null;
    var tile = deal.picture ? tileMaker(deal, tileScale(deal, perPage, deal.tiles.width)) : null;
    var sheetTile = deal.picture ? tileMaker(deal, 1) : null;
    deal.cards.forEach(function (squares, k) {
      if (k % perPage === 0) pageDiv = out.appendChild(el("div", { class: "ws-sheet-page" }));
      var card = el("div", { class: "ws-card", dir: "rtl", lang: "he" });
      var title = el("h3");
      title.textContent = deal.name;
      card.appendChild(title);
      var table = el("table");
      for (var r = 0; r < deal.size; r++) {
        var tr = el("tr");
        for (var c = 0; c < deal.size; c++) tr.appendChild(cell(squares[r * deal.size + c], tile));
        table.appendChild(tr);
      }
      card.appendChild(table);
      var foot = el("p", { class: "ws-card-foot" });
      foot.textContent = t("Card {1} of {2}, seed {3}", k + 1, deal.cards.length, deal.seed);
      card.appendChild(foot);
      pageDiv.appendChild(card);
    });
    var sheet = out.appendChild(el("div", { class: "ws-sheet-page ws-caller", dir: "rtl", lang: "he" }));
    var h = el("h3");
    h.textContent = t("{1}: the caller's sheet, seed {2}", deal.name, deal.seed);
    sheet.appendChild(h);
    var ol = el("ol");
    deal.sheet.forEach(function (e) {
      var li = el("li");
      li.textContent = e.question + " — " + (deal.picture ? "" : e.answer);
      if (deal.picture) li.appendChild(sheetTile(e.answer));
      ol.appendChild(li);
    });
    sheet.appendChild(ol);
  }
  function printCards(dialog) {
    var seedText = $("ws-cards-seed").value;
    var seed = seedText === "" ? 1 + crypto.getRandomValues(new Uint32Array(1))[0] % 999999 : Number(seedText);
    var request = { op: "cards", number: cardsGame.number, count: Number($("ws-cards-count").value),
                    size: Number($("ws-cards-size").value), freeCentre: $("ws-cards-free").checked, seed: seed };
    return ask(request).then(function (r) {
      if (!r.answer.ok) { say(r.answer.error); return null; }
      $("ws-cards-seed").value = String(r.answer.seed);
      layCards(r.answer, $("ws-cards-paper").value, Number($("ws-cards-per-page").value));
      page.state.workshop.cards = r.answer;
      return document.fonts.ready.then(function () {
        if (dialog) window.print();
        return r.answer;
      });
    });
  }


  // --- pictures for the CGA screen --------------------------------------------------------

  var picture = null;  // {width, height, rgba} as the browser decoded it
  function choosePicture(file) {
    // The pixels as the file holds them: no colour management, no premultiplying.
    return createImageBitmap(file, { colorSpaceConversion: "none", premultiplyAlpha: "none" })
      .then(function (bitmap) {
        var c = $("ws-picture-original");
        c.width = bitmap.width;
        c.height = bitmap.height;
        var g = c.getContext("2d", { colorSpace: "srgb" });
        g.drawImage(bitmap, 0, 0);
        picture = { width: bitmap.width, height: bitmap.height,
                    rgba: new Uint8Array(g.getImageData(0, 0, bitmap.width, bitmap.height).data.buffer) };
        return convertPicture();
      }, function () {
        say(t("{1} is not a picture this browser can open", file.name));
        return null;
      });
  }
  function convertPicture() {
    if (!picture) return Promise.resolve(null);
    var request = { op: "picture", width: picture.width, height: picture.height,
                    dither: $("ws-picture-dither").checked };
    return ask(request, [{ path: "picture.rgba", bytes: picture.rgba }]).then(function (r) {
      var a = r.answer;
      if (!a.ok) { say(a.error); return null; }
      var c = $("ws-picture-cga");
      var g = c.getContext("2d");
      g.putImageData(new ImageData(new Uint8ClampedArray(r.frame.buffer), a.width, a.height), 0, 0);
      // The slide's 25 tiles: the board's squares, numbered as the questions.
      g.strokeStyle = "rgba(255,255,255,0.8)";
      g.fillStyle = "#fff";
      g.font = "9px sans-serif";
      for (var k = 0; k < 25; k++) {
        var x = a.tiles.width * (k % a.tiles.perRow), y = a.tiles.height * Math.floor(k / a.tiles.perRow);
        g.strokeRect(x + 0.5, y + 0.5, a.tiles.width - 1, a.tiles.height - 1);
        g.fillText(String(k + 1), x + 3, y + 10);
      }
      var p = a.palette;
      $("ws-picture-note").textContent = a.notes.concat([t("Palette {1}, intensity {2}, background {3}",
        p.set, p.intensity ? t("on") : t("off"), p.backgroundName)]).join(" · ");
      var ul = $("ws-picture-merged");
      ul.textContent = "";
      a.merged.slice(0, 8).forEach(function (m) {
        var li = el("li");
        var hex = function (c) { return "#" + c.map(function (v) { return v.toString(16).padStart(2, "0"); }).join(""); };
        li.textContent = t("{1}: {2} pixels, now {3}", hex(m.from), m.pixels, m.toName);
        ul.appendChild(li);
      });
      page.state.workshop = Object.assign(page.state.workshop || {}, { picture: a });
      stats.pictureFile = r.picture;
      return { answer: a, file: r.picture };
    });
  }

  // The picture converted last, as the slide of the game in the form (a
  // picture game: its questions answer its tiles) or the disk's title or
  // opening picture.
  function usePicture(as) {
    if (!picture) { say(t("Choose a picture first")); return; }
    if (as === "slide" && (!editing || $("ws-form").hidden)) { say(t("Open a game in the form first")); return; }
    ask({ op: "use-picture", as: as }).then(function (r) {
      if (!r.answer.ok) { say(r.answer.error); return; }
      if (as === "slide") {
        editing.slide = editing.slide || { name: "" };
        $("ws-form").classList.add("picture-game");
        changedForm();
        say(t("The picture is the game's slide: each question answers its tile"), true);
      } else {
        showDisk(r.answer);
        say(t("The picture is on the disk (not saved yet)"), true);
      }
    });
  }

  // --- opening and closing the room --------------------------------------------------------

  var started = null;
  function open(p) {
    page = p;
    if (!started) {
      build();
      var font = new FontFace("Noto Sans Hebrew", "url(workshop/NotoSansHebrew-Regular.ttf)");
      document.fonts.add(font);
      font.load().catch(function () {});
      started = Promise.all([startWorker(), new Promise(function (resolve) {
        var s = document.createElement("script");
        s.src = "workshop/zip_write.js";
        s.onload = resolve;
        document.body.appendChild(s);
      })]);
    }
    root.hidden = false;
    return started.then(function () { page.state.workshopReady = true; });
  }
  function close() {
    if (!askToDrop()) return false;
    root.hidden = true;
    return true;
  }

  // Drops the disk without asking (the page's tests, between runs).
  function forget() { disk = null; }

  return { open: open, close: close, forget: forget, translate: translate, openHandle: openHandle,
           saveToFolder: saveToFolder, edit: edit, stats: stats,
           cards: function (g) { return showCards(g).then(function () { return printCards(false); }); },
           picture: function (file) { return choosePicture(file); } };
})();
