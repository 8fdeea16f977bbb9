// SPDX-License-Identifier: GPL-3.0-or-later
// The class page: the teacher's screen (the link with #teacher=) and the
// pupils' (/?join=CODE), over the class server's WebSocket protocol
// (docs/class-protocol.md). The board and the question are drawn by the
// player's own code (vorur-class.wasm). Names are only ever set as text.
"use strict";
(function () {
  // The page's texts are English in the source and translated from the
  // page's catalogue (po/vorur-page/, messages.js), in the language the
  // player's page would speak (web/language.js).
  const params = new URLSearchParams(location.search);
  const language = VorurLanguage.choose();
  document.documentElement.lang = language;
  document.documentElement.dir = VorurLanguage.rightToLeft(language) ? "rtl" : "ltr";
  function t(text, ...args) {
    const table = (window.VorurMessages || {})[language];
    return ((table && table[text]) || text).replace(/\{(\d)\}/g, (all, n) => (n <= args.length ? String(args[n - 1]) : all));
  }
  const PROTOCOL = 1;
  const W = 320, H = 200;
  const SQUARE_W = 64, SQUARE_H = 36;
  const QUESTION_TOP = 180; // the question line and its points, to the screen's foot
  const FLASH_STEP_MS = 160;
  const RECONNECT_MS = 1000;
  const TEACHER_KEY = "vorur-class-teacher";
  const CLASS_KEY = "vorur-class-code";
  const PUPIL_KEY = "vorur-class-pupil";
  const $ = (id) => document.getElementById(id);

  const state = {
    role: null, connected: false, phase: null, board: null, covered: [], cursor: 1,
    call: -1, answered: false, question: null, results: null, winners: [], pupil: null,
    code: null, pictures: 0, judged: [], errors: [],
  };
  window.vorurClass = state;

  for (const el of document.querySelectorAll("[data-t]")) el.textContent = t(el.textContent.trim());

  // The teacher's token leaves the address bar (which the projector shows)
  // for the tab's own storage; it never travels in a request.
  const hash = new URLSearchParams(location.hash.slice(1));
  if (hash.get("teacher")) {
    sessionStorage.setItem(TEACHER_KEY, hash.get("teacher"));
    history.replaceState(null, "", location.pathname + location.search);
  }
  const teacherToken = sessionStorage.getItem(TEACHER_KEY);
  state.role = teacherToken ? "teacher" : "pupil";

  const show = (id, on) => { $(id).hidden = !on; };
  const bytes = (b64) => Uint8Array.from(atob(b64 || ""), (c) => c.charCodeAt(0));

  // --- the player's drawing --------------------------------------------------
  let M = null;
  const ready = VorurClass().then((m) => { M = m; });

  function withBytes(arrays, fn) {
    const ptrs = arrays.map((a) => { const p = M._malloc(Math.max(1, a.length)); M.HEAPU8.set(a, p); return p; });
    try { return fn(...ptrs.flatMap((p, i) => [p, arrays[i].length])); } finally { ptrs.forEach((p) => M._free(p)); }
  }

  function picture(board, question, covered, cursor, flash, flashColour) {
    const b = board || { size: 0, picture: false, vowels: true, colour_select: 0, colours: [1, 3, 2], squares: [] };
    M._vorur_class_begin(b.size, b.picture ? 1 : 0, b.vowels ? 1 : 0, b.colour_select, ...b.colours);
    b.squares.forEach((s, i) => {
      if (b.picture) withBytes([bytes(s)], (p, n) => M._vorur_class_tile(i + 1, p, n));
      else withBytes([bytes(s.t), bytes(s.v)], (p, n, v, vn) => M._vorur_class_answer(i + 1, p, n, v, vn));
    });
    if (question) withBytes([bytes(question.t), bytes(question.v)], (p, n, v, vn) => M._vorur_class_question(p, n, v, vn));
    let bits = 0;
    (covered || []).forEach((c, i) => { if (c) bits |= 1 << i; });
    const ptr = M._vorur_class_draw(bits, cursor || 0, flash || 0, flashColour || 0);
    state.pictures++;
    return new ImageData(new Uint8ClampedArray(M.HEAPU8.subarray(ptr, ptr + W * H * 4)), W, H);
  }

  function drawBoard(flash, flashColour) {
    if (!M || !state.board) return;
    const q = state.answered || state.phase !== "calling" ? null : state.question;
    $("board").getContext("2d").putImageData(picture(state.board, q, state.covered, state.cursor, flash, flashColour), 0, 0);
  }

  function flashSquare(k) {
    [3, 2, 1].forEach((c, i) => setTimeout(() => drawBoard(k, c), i * FLASH_STEP_MS));
    setTimeout(() => drawBoard(), 3 * FLASH_STEP_MS);
  }

  function drawQuestion(q) {
    const ctx = $("question").getContext("2d");
    if (!M || !q) { ctx.clearRect(0, 0, W, H - QUESTION_TOP); return; }
    const img = picture(null, q, [], 0, 0, 0);
    ctx.putImageData(img, 0, -QUESTION_TOP);
  }

  // --- the connection -----------------------------------------------------------
  let ws = null;
  function send(m) { if (ws && ws.readyState === WebSocket.OPEN) ws.send(JSON.stringify(m)); }
  function connect(hello) {
    ws = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ws");
    ws.onopen = () => { state.connected = true; show("connection", false); const h = hello(); if (h) send(h); };
    ws.onmessage = (e) => { ready.then(() => receive(JSON.parse(e.data))); };
    ws.onclose = () => {
      state.connected = false;
      if (state.stopped) return;
      $("connection").textContent = t("Connecting again…");
      show("connection", true);
      setTimeout(() => connect(hello), RECONNECT_MS);
    };
  }

  function receive(m) {
    (state.role === "teacher" ? teacherReceive : pupilReceive)(m);
  }

  function stop(text) {
    state.stopped = true;
    $("connection").textContent = text;
    show("connection", true);
  }

  // --- the pupil ----------------------------------------------------------------
  function pupilStart() {
    $("join-code").value = params.get("join") || "";
    show("pupil-join", !sessionStorage.getItem(PUPIL_KEY));
    $("join-button").onclick = () => {
      $("join-error").textContent = "";
      send({ type: "join", v: PROTOCOL, code: $("join-code").value.trim(), name: $("join-name").value });
    };
    connect(() => {
      const token = sessionStorage.getItem(PUPIL_KEY);
      return token ? { type: "rejoin", v: PROTOCOL, token } : null;
    });
    const canvas = $("board");
    canvas.addEventListener("click", (e) => {
      const r = canvas.getBoundingClientRect();
      const x = ((e.clientX - r.left) * W) / r.width, y = ((e.clientY - r.top) * H) / r.height;
      const k = squareAt(x, y);
      if (k) { state.cursor = k; answer(k); }
    });
    canvas.addEventListener("keydown", (e) => {
      if (!state.board) return;
      const n = state.board.size;
      let c = (state.cursor - 1) % n, r = Math.floor((state.cursor - 1) / n);
      const moves = { ArrowRight: [1, 0], ArrowLeft: [-1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] };
      if (moves[e.key]) {
        c = (c + moves[e.key][0] + n) % n; r = (r + moves[e.key][1] + n) % n;
        state.cursor = r * n + c + 1; drawBoard(); e.preventDefault();
      } else if (e.key === "Enter" || e.key === " ") {
        answer(state.cursor); e.preventDefault();
      }
    });
  }

  function squareAt(x, y) {
    const n = state.board ? state.board.size : 0;
    const ox = ((5 - n) * SQUARE_W) / 2, oy = ((5 - n) * SQUARE_H) / 2;
    const c = Math.floor((x - ox) / SQUARE_W), r = Math.floor((y - oy) / SQUARE_H);
    return c >= 0 && c < n && r >= 0 && r < n ? r * n + c + 1 : 0;
  }

  function answer(k) {
    drawBoard();
    if (state.phase !== "calling" || state.answered) return;
    send({ type: "answer", call: state.call, square: k });
  }

  function pupilStatus() {
    let s = t("Waiting for the teacher to start");
    if (state.phase === "calling") s = state.answered ? t("Answered: wait for the next question") : t("Choose the square that answers the question");
    if (state.phase === "ended") s = t("The game has ended");
    $("pupil-status").textContent = s;
  }

  function pupilReceive(m) {
    switch (m.type) {
      case "joined":
        sessionStorage.setItem(PUPIL_KEY, m.token);
        state.pupil = m.name; state.code = m.code;
        $("pupil-name").textContent = m.name;
        show("pupil-join", false); show("pupil-play", true);
        break;
      case "board":
        state.board = m; state.covered = m.covered.slice();
        if (state.cursor > m.size * m.size) state.cursor = 1;
        drawBoard();
        break;
      case "call":
        state.phase = m.phase;
        if (m.call !== state.call) state.cursor = state.cursor || 1;
        state.call = m.call; state.question = m.question || null; state.answered = !!m.answered;
        pupilStatus(); drawBoard();
        break;
      case "judged":
        state.judged.push(m);
        if (m.call === state.call) state.answered = true;
        if (m.cover) state.covered[m.cover - 1] = true;
        pupilStatus(); drawBoard();
        if (m.flash) flashSquare(m.flash);
        break;
      case "bingo":
        state.winners.push(m.name);
        $("pupil-bingo").textContent = m.name === state.pupil ? t("Bingo!") : t("Bingo: {1}", m.name);
        show("pupil-bingo", true);
        break;
      case "ended":
        state.phase = "ended"; pupilStatus(); drawBoard();
        if (m.winners.length) {
          $("pupil-bingo").textContent = t("The winners: {1}", m.winners.join(", "));
          show("pupil-bingo", true);
        }
        break;
      case "removed":
        sessionStorage.removeItem(PUPIL_KEY); stop(t("The teacher has removed you from the class"));
        break;
      case "closed":
        sessionStorage.removeItem(PUPIL_KEY); stop(t("The class has closed"));
        break;
      case "error":
        state.errors.push(m.error);
        if (m.error === "no-pupil") {
          sessionStorage.removeItem(PUPIL_KEY); show("pupil-join", true); show("pupil-play", false);
        }
        $("join-error").textContent = { "no-class": t("No class has this code"), name: t("Type your name"),
          full: t("The class is full"), "no-pupil": "" }[m.error] ?? m.error;
        break;
    }
  }

  // --- the teacher -----------------------------------------------------------------
  let disks = [];
  function teacherStart() {
    show("teacher-setup", true);
    connect(() => ({ type: "teacher", v: PROTOCOL, token: teacherToken, class: sessionStorage.getItem(CLASS_KEY) || undefined }));
    $("disk").onchange = fillGames;
    $("game").onchange = fillBoards;
    for (let c = 1; c <= 6; c++) $("time").add(new Option(c === 6 ? t("No limit") : 3 * c + " " + t("minutes"), c));
    $("time").value = "6";
    $("open").onclick = () => send({
      type: "open", disk: Number($("disk").value), game: Number($("game").value),
      board: Number($("board-size").value), time: Number($("time").value), flash: $("flash").checked,
      next_after: Math.max(0, Math.min(600, Number($("next-after").value) || 0)), next_when_all: $("next-all").checked,
    });
    $("start").onclick = () => send({ type: "start" });
    $("next").onclick = () => send({ type: "next" });
    $("question").onclick = () => send({ type: "next" });
    $("end").onclick = () => send({ type: "end" });
    $("play-on").onclick = () => send({ type: "play_on" });
    $("new-class").onclick = () => { send({ type: "close" }); sessionStorage.removeItem(CLASS_KEY); teacherView("setup"); };
    $("save-csv").onclick = saveCsv;
    document.addEventListener("keydown", (e) => {
      if (state.phase === "calling" && !$("teacher-call").hidden && (e.key === "n" || e.key === "ArrowLeft" || e.key === "PageDown")) send({ type: "next" });
    });
  }

  // The time bar runs down between the server's calls.
  function showTime() {
    $("time-bar").value = state.deadline == null ? 1 : Math.max(0, state.deadline - performance.now()) / state.timeMs;
  }
  setInterval(() => { if (state.role === "teacher" && state.phase === "calling") showTime(); }, 500);

  function fillGames() {
    const d = disks[Number($("disk").value)] || { games: [] };
    $("game").replaceChildren(...d.games.map((g) => new Option(g.name, g.number)));
    fillBoards();
  }
  function fillBoards() {
    const d = disks[Number($("disk").value)] || { games: [] };
    const g = d.games.find((x) => x.number === Number($("game").value));
    $("board-size").replaceChildren(...(g ? g.boards : []).map((n) => new Option(n * n + " " + t("squares"), n)));
    if (g) $("board-size").value = String(g.boards[g.boards.length - 1]);
  }

  function teacherView(which) {
    show("teacher-setup", which === "setup");
    show("teacher-lobby", which === "lobby");
    show("teacher-call", which === "call");
    show("teacher-results", which === "results");
    show("teacher-roster", which !== "setup");
  }

  function drawQr(rows) {
    const c = $("qr"), ctx = c.getContext("2d");
    ctx.fillStyle = "#fff"; ctx.fillRect(0, 0, c.width, c.height);
    if (!rows.length) return;
    const quiet = 4, cell = Math.floor(c.width / (rows.length + 2 * quiet));
    ctx.fillStyle = "#000";
    rows.forEach((row, y) => { for (let x = 0; x < row.length; x++) if (row[x] === "1") ctx.fillRect((x + quiet) * cell, (y + quiet) * cell, cell, cell); });
  }

  function teacherReceive(m) {
    switch (m.type) {
      case "welcome":
        disks = m.disks;
        $("disk").replaceChildren(...disks.map((d, i) => new Option(d.name, i)));
        fillGames();
        break;
      case "opened":
        state.code = m.code; state.phase = "lobby"; state.results = null; state.winners = [];
        sessionStorage.setItem(CLASS_KEY, m.code);
        $("code").textContent = m.code;
        $("join-address").textContent = m.join[0] || "";
        $("seed").textContent = String(m.seed);
        drawQr(m.qr);
        teacherView("lobby");
        break;
      case "roster":
        state.roster = m.pupils;
        $("roster").replaceChildren(...m.pupils.map((p) => {
          const li = document.createElement("li");
          li.textContent = p.name + (p.connected ? "" : " …") + " (" + p.right + "/" + p.wrong + ")";
          const b = document.createElement("button");
          b.textContent = t("Remove"); b.className = "remove"; b.onclick = () => send({ type: "remove", pupil: p.id });
          li.append(" ", b);
          return li;
        }));
        break;
      case "call":
        state.phase = m.phase; state.call = m.call; state.question = m.question || null;
        if (m.phase === "ended") break;
        if (m.phase !== "lobby") teacherView("call");
        $("call-count").textContent = m.call + 1 + " / " + m.of;
        $("tally-right").textContent = m.right || 0; $("tally-wrong").textContent = m.wrong || 0;
        state.deadline = m.time_left_ms == null ? null : performance.now() + m.time_left_ms;
        state.timeMs = m.time_ms;
        showTime();
        $("play-on").hidden = m.phase !== "bingo"; $("next").hidden = m.phase === "bingo";
        if (m.phase !== "bingo") show("teacher-bingo", false);
        drawQuestion(state.question);
        break;
      case "tally":
        if (m.call === state.call) { $("tally-right").textContent = m.right; $("tally-wrong").textContent = m.wrong; }
        break;
      case "bingo":
        state.winners.push(m.name);
        $("teacher-bingo").textContent = t("Bingo: {1}", m.name);
        show("teacher-bingo", true); $("play-on").hidden = false; $("next").hidden = true;
        break;
      case "results":
        state.results = m; state.phase = "ended";
        fillTable("results-questions", m.questions.map((q) => [q.question, q.right, q.wrong]));
        fillTable("results-pupils", m.pupils.map((p) => [p.name, p.right, p.wrong]));
        teacherView("results");
        break;
      case "error":
        state.errors.push(m.error);
        if (m.error === "teacher") { sessionStorage.removeItem(TEACHER_KEY); stop(t("This link is not the teacher's")); }
        break;
    }
  }

  function fillTable(id, rows) {
    $(id).tBodies[0].replaceChildren(...rows.map((cells) => {
      const tr = document.createElement("tr");
      for (const c of cells) { const td = document.createElement("td"); td.textContent = String(c); tr.append(td); }
      return tr;
    }));
  }

  // A cell that a spreadsheet would take for a formula starts with '.
  function csvCell(v) {
    let s = String(v);
    if (/^[=+\-@]/.test(s)) s = "'" + s;
    return /[",\n\r]/.test(s) ? '"' + s.replace(/"/g, '""') + '"' : s;
  }
  function resultsCsv() {
    const r = state.results;
    if (!r) return "";
    const lines = [[t("question"), t("right"), t("wrong")]];
    r.questions.forEach((q) => lines.push([q.question, q.right, q.wrong]));
    lines.push([]);
    lines.push([t("pupil"), t("right"), t("wrong"), t("bingo")]);
    r.pupils.forEach((p) => lines.push([p.name, p.right, p.wrong, p.bingo ? t("yes") : ""]));
    return lines.map((l) => l.map(csvCell).join(",")).join("\r\n") + "\r\n";
  }
  state.resultsCsv = resultsCsv;
  function saveCsv() {
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob(["\ufeff" + resultsCsv()], { type: "text/csv;charset=utf-8" }));
    a.download = "class-" + (state.code || "results") + ".csv";
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  }

  if (state.role === "teacher") teacherStart(); else pupilStart();
})();
