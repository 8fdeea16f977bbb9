#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The teachers' workshop (the page's second room) in headless Chromium,
against the native vorur-make: a game typed into the grid (pointed Hebrew by
DevTools' Input.insertText) and added to an old disk opened as a .zip gives,
downloaded, the files `vorur-make add` makes of the same words; a
spreadsheet's block pasted fills the rows; the preview follows an edit; a
save into an origin-private folder writes the catalogue's index last; the
room opened by ?room=make under a Hebrew browser is Hebrew, right to left;
bad input gets the tool's message and loses nothing. The browser set-up is
the page tests' (page_test.py); one browser session, one server.

usage: workshop_test.py NATIVE_BUILD WEB_BUILD   (e.g. build/ci build/web)
"""
import base64
import csv
import re
import unicodedata
import importlib.util
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import warnings
import zipfile

from PIL import Image
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("page_test", os.path.join(HERE, "page_test.py"))
pt = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(pt)

WORK = tempfile.mkdtemp(prefix="vorur-workshop-test-")
DOWNLOADS = os.path.join(WORK, "downloads")
server = None
base = ""

# The words of the new game, as a teacher types them: pointed Hebrew, a
# Latin word and digits.
GAME_NAME = "פירות"
GAME_ABOUT = "מה אוכלים?"
PAIRS = [
    ("צָהֹב וְאָרֹךְ", "בָּנָנָה"),
    ("אָדֹם וְעָגֹל", "תַּפּוּחַ"),
    ("כָּתֹם, כְּמוֹ שְׁמוֹ", "תַּפּוּז"),
    ("יְרֻקָּה מִבַּחוּץ, אֲדֻמָּה מִבִּפְנִים", "אֲבַטִּיחַ"),
    ("קְטַנִּים וְסְגֻלִּים", "עֲנָבִים"),
    ("צָהֹב וְחָמוּץ", "לִימוֹן"),
    ("יֵש לוֹ כֶּתֶר", "אֲנָנָס"),
    ("Apple בְּאַנְגְּלִית", "תַּפּוּחַ 2"),
    ("אֲדֻמָּה וּקְטַנָּה", "תּוּת"),
]


def driver():
    return pt.driver


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, timeout=60, **kw)


def zip_of(folder, path):
    with zipfile.ZipFile(path, "w") as z:
        for name in sorted(os.listdir(folder)):
            z.write(os.path.join(folder, name), name)


def files_of(folder):
    return {n: open(os.path.join(folder, n), "rb").read() for n in os.listdir(folder)}


def unzip(path):
    with zipfile.ZipFile(path) as z:
        return {n: z.read(n) for n in z.namelist()}


def open_room(lang="en"):
    driver().get(base + "?room=make&nosw=1&lang=" + lang)
    pt.wait_for("return window.vorurState && vorurState.workshopReady", "the workshop")


def wait_answer(what, script):
    return pt.wait_for(script, what)


def insert_text(element, text):
    """Types text into the focused element as an input method does (niqqud exactly)."""
    element.click()
    driver().execute_script("arguments[0].focus(); arguments[0].select();", element)
    driver().execute_cdp_cmd("Input.insertText", {"text": text})


def workshop():
    return driver().execute_script("return vorurState.workshop")


def give_file(input_id, path):
    driver().find_element(By.ID, input_id).send_keys(path)


def downloaded(name, timeout=pt.WAIT_S):
    path = os.path.join(DOWNLOADS, name)
    deadline = time.time() + timeout
    while time.time() < deadline:
        if os.path.exists(path) and not os.path.exists(path + ".crdownload"):
            return path
        time.sleep(0.05)
    raise AssertionError(name + " was not downloaded")


def strip_bidi(text):
    return "".join(c for c in text if not ("\u200e" <= c <= "\u200f" or "\u202a" <= c <= "\u202e"
                                           or "\u2066" <= c <= "\u2069"))


def letters(text):
    """The characters of a text without blanks, in one order (NFD, sorted)."""
    return "".join(sorted(c for c in unicodedata.normalize("NFD", strip_bidi(text)) if not c.isspace()))


def pdf_pages(path):
    """The text of each page of a PDF, NFC, without direction marks, one line a text."""
    out = []
    pages = int(re.search(r"Pages:\s+(\d+)", run(["pdfinfo", path]).stdout).group(1))
    for p in range(1, pages + 1):
        text = run(["pdftotext", "-f", str(p), "-l", str(p), path, "-"]).stdout
        out.append([unicodedata.normalize("NFC", strip_bidi(l)).strip()
                    for l in text.splitlines() if strip_bidi(l).strip()])
    return out


def native_board(disk, board):
    """The board the native player shows first, as vorur-make preview takes it."""
    rgb, w, h = pt.native_snap("Space Space", ["1", "6", "n", board], disk=disk)
    return Image.frombytes("RGB", (w, h), rgb)


def canvas_image(canvas_id):
    data = driver().execute_script(
        "return document.getElementById(arguments[0]).toDataURL('image/png')", canvas_id)
    return Image.open(io.BytesIO(base64.b64decode(data.split(",", 1)[1]))).convert("RGB")


def write_csv(path, pairs):
    with open(path, "w", encoding="utf-8") as f:
        for q, a in pairs:
            f.write('"%s","%s"\n' % (q, a))


def csv_library(pairs, name, about, folder):
    """The library vorur-make build makes of a CSV game (number 1, place 1)."""
    csv = os.path.join(WORK, "game.csv")
    write_csv(csv, pairs)
    shutil.rmtree(folder, ignore_errors=True)
    r = run([pt.VORUR_MAKE, "build", csv, "-o", folder, "--name", name, "--description", about])
    assert r.returncode == 0, r.stderr
    return folder


def write_shapes_source(questions):
    """The source of game 6, a picture game on WORK/tiles.png with these questions."""
    source = os.path.join(WORK, "shapes.toml")
    with open(source, "w", encoding="utf-8") as f:
        f.write('[[game]]\nnumber = 6\nname = "צורות"\ndescription = "מה בתמונה?"\n'
                "questions = [%s]\n\n[game.slide]\npicture = \"tiles.png\"\n"
                'name = "SLIDE6.SLG"\n' % ", ".join('"%s"' % q for q in questions))
    return source


def setUpModule():
    global server, base
    warnings.simplefilter("ignore", ResourceWarning)
    os.makedirs(DOWNLOADS)
    pt.WORK = WORK
    server, base = pt.serve(pt.BUILT_SITE)
    pt.start_browser()
    driver().execute_cdp_cmd("Browser.setDownloadBehavior",
                             {"behavior": "allow", "downloadPath": DOWNLOADS})


def tearDownModule():
    if pt.driver is not None:
        pt.driver.quit()
    if server is not None:
        server.terminate()
        server.wait()
    shutil.rmtree(WORK, ignore_errors=True)


class WorkshopTest(unittest.TestCase):
    def setUp(self):
        for f in os.listdir(DOWNLOADS):
            os.remove(os.path.join(DOWNLOADS, f))

    def open_zip_disk(self, folder, name):
        path = os.path.join(WORK, name + ".zip")
        zip_of(folder, path)
        give_file("ws-open-zip", path)
        return wait_answer("the disk " + name,
                           "var w = vorurState.workshop; return w && w.disk === %s && w.games"
                           % json.dumps(name))

    def type_game(self, name, about, pairs):
        driver().find_element(By.ID, "ws-new-game").click()
        insert_text(driver().find_element(By.ID, "ws-name"), name)
        insert_text(driver().find_element(By.ID, "ws-description"), about)
        for i, (q, a) in enumerate(pairs, 1):
            insert_text(driver().find_element(By.ID, "ws-q%d" % i), q)
            insert_text(driver().find_element(By.ID, "ws-a%d" % i), a)

    def test_a_game_typed_and_added_to_an_old_disk_is_what_vorur_make_add_makes(self):
        # A pupil's visit fetches nothing of the workshop; the room fetches it when it opens.
        driver().get(base + "?nosw=1&lang=en")
        pt.wait_for("return window.vorurState && vorurState.name === 'running'", "the player")
        fetched = "return performance.getEntriesByType('resource').map(function (e) { return e.name; })" \
                  ".filter(function (n) { return n.indexOf('/workshop/') >= 0; })"
        self.assertEqual(driver().execute_script(fetched), [])
        driver().find_element(By.ID, "room").click()
        pt.wait_for("return vorurState.workshopReady", "the workshop")
        names = " ".join(driver().execute_script(fetched))
        # (the module itself is fetched by the Worker, out of the page's list)
        for part in ["workshop.js", "worker.js", "NotoSansHebrew-Regular.ttf"]:
            self.assertIn(part, names)
        old = os.path.join(WORK, "old")
        shutil.copytree(pt.GAMES, old)
        before = files_of(old)
        games = self.open_zip_disk(old, "old")
        self.assertEqual([g["number"] for g in games if g["row"]], [1, 2, 3, 4, 5])
        self.type_game(GAME_NAME, GAME_ABOUT, PAIRS)
        driver().find_element(By.ID, "ws-put").click()
        wait_answer("the game on the disk", "return vorurState.workshop.changed && "
                    "vorurState.workshop.games.length === 6")
        driver().find_element(By.ID, "ws-download").click()
        page_files = unzip(downloaded("old.zip"))
        # The same words as a CSV for vorur-make add, on a copy of the same disk.
        native = os.path.join(WORK, "native")
        shutil.copytree(pt.GAMES, native)
        csv = os.path.join(WORK, "fruit.csv")
        write_csv(csv, PAIRS)
        r = run([pt.VORUR_MAKE, "add", csv, native, "--name", GAME_NAME, "--description",
                 GAME_ABOUT])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(sorted(page_files), sorted(os.listdir(native)))
        for name, data in files_of(native).items():
            self.assertEqual(page_files[name], data, name + " differs from vorur-make add's")
        # The disk's own files are the old ones, byte for byte.
        for name in before:
            if name not in ("HBNAM.DAT", "HBINDX.DAT"):
                self.assertEqual(page_files[name], before[name], name)
        self.assertFalse(workshop()["changed"])
        # The disk kept in the browser is the saved one.
        kept = driver().execute_async_script("""
            var done = arguments[arguments.length - 1];
            var req = indexedDB.open('vorur', 1);
            req.onsuccess = function () {
              var get = req.result.transaction('disks').objectStore('disks').get('last');
              get.onsuccess = function () {
                var k = get.result;
                done(k ? [k.name, k.files.map(function (f) { return f.path; })] : null);
              };
            };""")
        self.assertEqual(kept[0], "old")
        self.assertIn("ZUdud6.dat", kept[1])

    def test_a_csv_imported_fills_the_form(self):
        open_room()
        self.open_zip_disk(pt.GAMES, "import")
        driver().find_element(By.ID, "ws-new-game").click()
        give_file("ws-import", os.path.join(HERE, "core", "words.csv"))
        pt.wait_for("return document.getElementById('ws-q1').value", "the imported rows")
        # words.csv is in the Windows Hebrew code page, as older spreadsheets save.
        with open(os.path.join(HERE, "core", "words.csv"), encoding="cp1255") as f:
            rows = [r for r in csv.reader(f) if r]
        if rows and rows[0][0] in ("question", "שאלה"):
            rows = rows[1:]
        self.assertEqual([r for r in self.rows() if r != ["", ""]], [r[:2] for r in rows])

    def paste(self, element_id, text):
        driver().execute_script(
            "var dt = new DataTransfer(); dt.setData('text/plain', arguments[1]);"
            "document.getElementById(arguments[0]).dispatchEvent("
            "new ClipboardEvent('paste', {clipboardData: dt, bubbles: true, cancelable: true}));",
            element_id, text)

    def rows(self):
        return driver().execute_script(
            "var out = []; for (var i = 1; i <= 25; i++) out.push([document.getElementById('ws-q' + i).value,"
            " document.getElementById('ws-a' + i).value]); return out;")

    def previewed(self, after):
        """Waits for a preview after the count given, the form's last change drawn."""
        return pt.wait_for("var s = VorurWorkshop.stats; return !s.busy && s.previewed > %d && s.previewed"
                           % after, "a new preview")

    def game_button(self, number, label):
        buttons = driver().find_elements(By.CSS_SELECTOR, '#workshop li[data-number="%d"] button' % number)
        [b for b in buttons if b.text == label or b.get_attribute("aria-label") == label][0].click()

    def listed(self):
        return [(g["number"], g["row"], g["name"], g["description"]) for g in workshop()["games"]]

    def test_the_lists_edits_are_vorur_make_move_rename_and_remove(self):
        open_room()
        self.open_zip_disk(pt.GAMES, "edits")
        native = os.path.join(WORK, "native-edits")
        shutil.copytree(pt.GAMES, native)
        make = lambda *a: self.assertEqual(run([pt.VORUR_MAKE] + list(a)).returncode, 0, a)

        def after(what):
            before = json.dumps(self.listed())
            what()
            pt.wait_for("return JSON.stringify(vorurState.workshop.games.map(function (g) {"
                        " return [g.number, g.row, g.name, g.description]; })) !== %s"
                        % json.dumps(before), "the list changed")

        after(lambda: self.game_button(3, "Up"))
        make("move", native, "3", "2")
        after(lambda: self.game_button(1, "Make dormant"))
        make("move", native, "1", "0")
        self.assertEqual([g for g in self.listed() if g[1] == 0][0][0], 1)
        after(lambda: self.game_button(1, "List again"))
        make("move", native, "1", "5")
        self.game_button(2, "Rename")
        insert_text(driver().find_element(By.CSS_SELECTOR, ".ws-rename-name"), "שֵׁם חָדָש")
        insert_text(driver().find_element(By.CSS_SELECTOR, ".ws-rename-about"), "תיאור")
        after(lambda: driver().find_element(By.CSS_SELECTOR, ".ws-rename-save").click())
        make("rename", native, "2", "שֵׁם חָדָש", "--description", "תיאור")
        driver().execute_script("window.confirm = function () { return true; }")
        after(lambda: self.game_button(4, "Remove"))
        make("remove", native, "4")
        driver().find_element(By.ID, "ws-download").click()
        page_files = unzip(downloaded("edits.zip"))
        self.assertEqual(page_files, files_of(native))

    def test_try_it_plays_the_disk_in_memory_and_leaving_asks_first(self):
        open_room()
        self.open_zip_disk(pt.GAMES, "try")
        self.type_game(GAME_NAME, GAME_ABOUT, PAIRS)
        driver().find_element(By.ID, "ws-put").click()
        pt.wait_for("return vorurState.workshop.changed", "the game on the disk")
        # Unsaved changes: leaving the room asks, and a no stays.
        driver().execute_script("window.confirm = function () { window.asked = true; return false; }")
        driver().find_element(By.ID, "room").click()
        pt.wait_for("return window.asked", "the question")
        self.assertEqual(driver().execute_script("return document.body.dataset.room"), "make")
        driver().find_element(By.ID, "ws-try").click()
        pt.wait_for("return document.body.dataset.room === 'play' && vorurState.disk", "the player room")
        # The player plays the disk in memory (the new game is on it), nothing saved.
        pt.wait_for("return vorurState.screen", "the player on the disk")
        self.assertIn("ZUdud6.dat", driver().execute_script("return Module.FS.readdir(vorurState.disk)"))
        self.assertTrue(workshop()["changed"], "trying it saves nothing")
        # Leave without the page's question for the next test.
        driver().execute_script("window.confirm = function () { return true; };"
                                "vorurState.workshop.changed = false; VorurWorkshop.forget();")

    def test_a_pasted_block_fills_the_rows_and_the_preview_is_the_players_board(self):
        open_room()
        driver().find_element(By.ID, "ws-new-disk").click()
        pt.wait_for("return vorurState.workshop && vorurState.workshop.disk", "a new disk")
        insert_text(driver().find_element(By.ID, "ws-name"), GAME_NAME)
        insert_text(driver().find_element(By.ID, "ws-description"), GAME_ABOUT)
        block = "\r\n".join(q + "\t" + a for q, a in PAIRS) + "\r\n"
        self.paste("ws-q1", block)
        rows = self.rows()
        self.assertEqual(rows[:len(PAIRS)], [list(p) for p in PAIRS])
        # A mark of the palette goes in at the cursor.
        driver().execute_script("var q = document.getElementById('ws-q25'); q.value = 'אב';"
                                "q.focus(); q.setSelectionRange(1, 1);")
        driver().find_element(By.CSS_SELECTOR, ".ws-mark[title='Patah']").click()
        self.assertEqual(driver().find_element(By.ID, "ws-q25").get_attribute("value"), "א\u05b7ב")
        driver().execute_script("var q = document.getElementById('ws-q25'); q.value = '';"
                                "q.dispatchEvent(new Event('input', {bubbles: true}));")
        self.assertEqual(rows[len(PAIRS)], ["", ""])
        count = self.previewed(0)
        lib = csv_library(PAIRS, GAME_NAME, GAME_ABOUT, os.path.join(WORK, "lib"))
        board = native_board(lib, "1")
        self.assertEqual(canvas_image("ws-board").tobytes(), board.tobytes(),
                         "the preview is the player's own board of the game")
        # An answer edited: the preview follows.
        edited = list(PAIRS)
        edited[0] = (PAIRS[0][0], "מַנְגּוֹ")
        insert_text(driver().find_element(By.ID, "ws-a1"), edited[0][1])
        count = self.previewed(count)
        lib = csv_library(edited, GAME_NAME, GAME_ABOUT, os.path.join(WORK, "lib"))
        after = native_board(lib, "1")
        self.assertNotEqual(after.tobytes(), board.tobytes())
        self.assertEqual(canvas_image("ws-board").tobytes(), after.tobytes())
        # A row too long for the board is said beside it, as build says it.
        insert_text(driver().find_element(By.ID, "ws-a2"), "תשובה ארוכה מאוד מאוד")
        problems = pt.wait_for("return document.getElementById('ws-p2').textContent", "row 2's problems")
        self.assertIn("12", problems)
        self.assertEqual(driver().find_element(By.ID, "ws-p1").text, "")

    def test_the_room_under_a_hebrew_browser_is_hebrew_right_to_left(self):
        pt.browser_language("he-IL,he")
        try:
            driver().get(base + "?room=make&nosw=1")
            pt.wait_for("return window.vorurState && vorurState.workshopReady", "the workshop")
            self.assertEqual(driver().find_element(By.ID, "ws-title").text, "הכנת משחקים")
            self.assertEqual(driver().execute_script("return document.documentElement.dir"), "rtl")
            self.assertEqual(driver().find_element(By.ID, "ws-new-game").text, "משחק חדש")
            self.assertEqual(driver().find_element(By.ID, "room").text, "משחק")
            self.assertFalse(driver().find_element(By.ID, "screen").is_displayed())
            # The tool's own messages come in Hebrew too.
            driver().find_element(By.ID, "ws-open-sample").click()
            pt.wait_for("return vorurState.workshop && vorurState.workshop.games.length", "the sample disk")
            driver().execute_script("VorurWorkshop.edit({name: 'א', rows: [{question: 'שאלה', answer: 'תשובה ארוכה מאוד מאוד'}]})")
            text = pt.wait_for("return document.getElementById('ws-p1').textContent", "row 1's problems")
            self.assertRegex(text, "[\u05d0-\u05ea]")
        finally:
            pt.browser_language(pt.ENGLISH)

    def test_a_save_into_an_origin_private_folder_writes_in_order_and_only_what_checks(self):
        open_room()
        files = {n: base64.b64encode(b).decode() for n, b in files_of(pt.GAMES).items()}
        driver().execute_async_script("""
            var files = arguments[0], done = arguments[arguments.length - 1];
            (async function () {
              var root = await navigator.storage.getDirectory();
              await root.removeEntry('disk', {recursive: true}).catch(function () {});
              var dir = await root.getDirectoryHandle('disk', {create: true});
              for (var name in files) {
                var w = await (await dir.getFileHandle(name, {create: true})).createWritable();
                await w.write(Uint8Array.from(atob(files[name]), function (c) { return c.charCodeAt(0); }));
                await w.close();
              }
              done(await VorurWorkshop.openHandle(dir));
            })();""", files)
        self.assertFalse(driver().find_element(By.ID, "ws-save-folder").get_attribute("hidden"))
        # A game with a fault is refused: nothing changes, nothing is written.
        self.type_game(GAME_NAME, GAME_ABOUT, PAIRS[:2] + [("שאלה", "תשובה ארוכה מאוד מאוד")])
        driver().find_element(By.ID, "ws-put").click()
        pt.wait_for("return document.getElementById('ws-message').textContent", "the refusal")
        self.assertFalse(workshop()["changed"])
        self.assertTrue(driver().execute_async_script(
            "VorurWorkshop.saveToFolder().then(arguments[arguments.length - 1])"))
        self.assertEqual(driver().execute_script("return VorurWorkshop.stats.writes"), [])
        # The good game: new files first, the names file, the index last.
        insert_text(driver().find_element(By.ID, "ws-q3"), PAIRS[2][0])
        insert_text(driver().find_element(By.ID, "ws-a3"), PAIRS[2][1])
        for i, (q, a) in enumerate(PAIRS[3:], 4):
            insert_text(driver().find_element(By.ID, "ws-q%d" % i), q)
            insert_text(driver().find_element(By.ID, "ws-a%d" % i), a)
        driver().find_element(By.ID, "ws-put").click()
        pt.wait_for("return vorurState.workshop.changed", "the game on the disk")
        self.assertTrue(driver().execute_async_script(
            "VorurWorkshop.saveToFolder().then(arguments[arguments.length - 1])"))
        self.assertEqual(driver().execute_script("return VorurWorkshop.stats.writes"),
                         ["ZUdud6.dat", "HBNAM.DAT", "HBINDX.DAT"])
        saved = driver().execute_async_script("""
            var done = arguments[arguments.length - 1];
            (async function () {
              var dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('disk');
              var out = {};
              for await (var e of dir.values()) {
                var b = new Uint8Array(await (await e.getFile()).arrayBuffer());
                out[e.name] = btoa(String.fromCharCode.apply(null, b));
              }
              done(out);
            })();""")
        native = os.path.join(WORK, "native-opfs")
        shutil.copytree(pt.GAMES, native)
        csv = os.path.join(WORK, "fruit.csv")
        write_csv(csv, PAIRS)
        r = run([pt.VORUR_MAKE, "add", csv, native, "--name", GAME_NAME, "--description", GAME_ABOUT])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual({n: base64.b64decode(b) for n, b in saved.items()}, files_of(native))
        self.assertFalse(workshop()["changed"])

    def test_bad_input_gets_the_tools_message_and_loses_nothing(self):
        open_room()
        good = self.open_zip_disk(pt.GAMES, "good")
        message = lambda: driver().find_element(By.ID, "ws-message").text
        # A damaged .zip, and a disk whose index is cut short.
        cut = os.path.join(WORK, "cut.zip")
        zip_of(pt.GAMES, cut)
        data = open(cut, "rb").read()
        open(cut, "wb").write(data[:len(data) // 2])
        give_file("ws-open-zip", cut)
        pt.wait_for("return document.getElementById('ws-message').textContent.indexOf('cut.zip') >= 0", "the zip's fault")
        short = os.path.join(WORK, "short")
        shutil.copytree(pt.GAMES, short)
        with open(os.path.join(short, "HBINDX.DAT"), "r+b") as f:
            f.truncate(100)
        zip_of(short, os.path.join(WORK, "short.zip"))
        give_file("ws-open-zip", os.path.join(WORK, "short.zip"))
        pt.wait_for("return document.getElementById('ws-message').textContent.indexOf('HBINDX.DAT') >= 0",
                    "the tool's message")
        self.assertIn("holds no catalogue the player can read", message())
        self.assertEqual(workshop()["games"], good)
        self.assertEqual(workshop()["disk"], "good")
        # A CSV with faults: its problems are said and the form keeps its rows.
        driver().find_element(By.ID, "ws-new-game").click()
        insert_text(driver().find_element(By.ID, "ws-q1"), "שאלה")
        bad_csv = os.path.join(WORK, "bad.csv")
        with open(bad_csv, "w", encoding="utf-8") as f:
            f.write('"one","two","three"\n"unclosed\n')
        give_file("ws-import", bad_csv)
        pt.wait_for("return document.getElementById('ws-message').textContent.indexOf('bad.csv') >= 0",
                    "the CSV's faults")
        self.assertEqual(self.rows()[0][0], "שאלה")
        # A block longer than a game: 25 rows taken, the rest said.
        self.paste("ws-q1", "\n".join("ש%d\tת%d" % (i, i) for i in range(30)))
        self.assertEqual(self.rows()[24], ["ש24", "ת24"])
        self.assertIn("30", message())
        # A picture that is not one.
        notpng = os.path.join(WORK, "not.png")
        open(notpng, "wb").write(b"this is no picture")
        give_file("ws-picture-file", notpng)
        pt.wait_for("return document.getElementById('ws-message').textContent.indexOf('not.png') >= 0",
                    "the picture's fault")
        self.assertEqual(workshop()["games"], good)
        self.assertFalse(workshop()["changed"])

    def test_a_picture_converts_as_vorur_make_picture_converts_it(self):
        open_room()
        for name, size, fit in [("photo.png", (320, 200), []), ("wide.png", (400, 150), ["--fit"])]:
            img = Image.new("RGB", size)
            img.putdata([((x * 7) % 256, (y * 5) % 256, ((x + y) * 3) % 256)
                         for y in range(size[1]) for x in range(size[0])])
            path = os.path.join(WORK, name)
            img.save(path)  # no colour chunks: the bytes are the pixels
            for dither in [False, True]:
                driver().execute_script("document.getElementById('ws-picture-dither').checked = %s" % (
                    "true" if dither else "false"))
                driver().execute_script("VorurWorkshop.stats.pictureFile = null")
                give_file("ws-picture-file", path)
                got = pt.wait_for("var f = VorurWorkshop.stats.pictureFile; return f && "
                                  "btoa(String.fromCharCode.apply(null, f))", "the converted picture")
                out = os.path.join(WORK, "out.SLG")
                r = run([pt.VORUR_MAKE, "picture", path, out] + fit +
                        (["--dither"] if dither else []))
                self.assertEqual(r.returncode, 0, r.stderr)
                self.assertEqual(base64.b64decode(got), open(out, "rb").read(), (name, dither))
            notes = workshop()["picture"]["notes"]
            self.assertEqual(bool(notes), bool(fit))

    def test_a_picture_game_made_in_the_page_is_what_vorur_make_add_makes(self):
        open_room()
        self.open_zip_disk(pt.GAMES, "pictures")
        questions = ["רִבּוּעַ %d" % n for n in range(1, 10)]
        self.type_game("צורות", "מה בתמונה?", [(q, "") for q in questions])
        give_file("ws-picture-file", os.path.join(HERE, "core", "tiles.png"))
        pt.wait_for("return VorurWorkshop.stats.pictureFile", "the converted picture")
        driver().find_element(By.ID, "ws-use-slide").click()
        count = self.previewed(0)
        self.assertTrue(count)
        driver().find_element(By.ID, "ws-put").click()
        pt.wait_for("return vorurState.workshop.changed && vorurState.workshop.games.length === 6",
                    "the picture game on the disk")
        driver().find_element(By.ID, "ws-download").click()
        page_files = unzip(downloaded("pictures.zip"))
        native = os.path.join(WORK, "native-pictures")
        shutil.copytree(pt.GAMES, native)
        shutil.copy(os.path.join(HERE, "core", "tiles.png"), os.path.join(WORK, "tiles.png"))
        source = write_shapes_source(questions)
        r = run([pt.VORUR_MAKE, "add", source, native])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("SLIDE6.SLG", page_files)
        self.assertEqual(page_files, files_of(native))

    def test_cards_printed_from_the_page_are_vorur_make_cards_of_the_same_seed(self):
        open_room()
        games = self.open_zip_disk(pt.GAMES, "cards")
        driver().execute_script("document.getElementById('ws-cards-seed').value = '42';"
                                "document.getElementById('ws-cards-count').value = '3';")
        deal = driver().execute_async_script(
            "VorurWorkshop.cards(arguments[0]).then(arguments[arguments.length - 1])", games[0])
        self.assertEqual(deal["seed"], 42)
        pdf = driver().execute_cdp_cmd("Page.printToPDF", {"printBackground": False})
        ours = os.path.join(WORK, "page.pdf")
        open(ours, "wb").write(base64.b64decode(pdf["data"]))
        theirs = os.path.join(WORK, "native.pdf")
        r = run([pt.VORUR_MAKE, "cards", pt.GAMES, "1", "--seed", "42", "--cards", "3", "-o", theirs])
        self.assertEqual(r.returncode, 0, r.stderr)
        # The two renderers' text comes out in different orders within a
        # right-to-left line (and Chromium's with blanks between marks): a
        # text is compared by the characters it holds.
        mine, native = pdf_pages(ours), pdf_pages(theirs)
        self.assertEqual(len(mine), len(native))
        answers = {letters(a) for card in deal["cards"] for a in card if a}
        for k in range(3):
            ours_k = {letters(l) for l in mine[k]} & answers
            theirs_k = {letters(l) for l in native[k]} & answers
            self.assertEqual(len(theirs_k), 25)
            self.assertEqual(ours_k, theirs_k, "card %d" % (k + 1))
        sheet = [letters(e["question"] + e["answer"]) for e in deal["sheet"]]
        self.assertEqual([letters(re.sub(r"[0-9.—]", "", l)) for l in mine[3] if "—" in l], sheet)
        lines = native[3]
        theirs_sheet = [letters(lines[i + 1] + lines[i + 2]) for i, l in enumerate(lines)
                        if re.fullmatch(r"\.?\d+\.?", l) and i + 2 < len(lines)]
        self.assertEqual(theirs_sheet, sheet)

    def test_the_card_sizes_offered_are_those_vorur_make_cards_accepts(self):
        open_room()
        disk = os.path.join(WORK, "card-sizes")
        shutil.rmtree(disk, ignore_errors=True)
        shutil.copytree(pt.GAMES, disk)
        source = os.path.join(WORK, "card-sizes.toml")
        with open(source, "w", encoding="utf-8") as f:
            for number, pairs in [(7, 12), (8, 8), (9, 5)]:
                f.write('[[game]]\nnumber = %d\nname = "זוגות %d"\npairs = [%s]\n\n' % (
                    number, pairs, ", ".join('["שאלה %d", "%d"]' % (k, k) for k in range(1, pairs + 1))))
        r = run([pt.VORUR_MAKE, "add", source, disk])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.open_zip_disk(disk, "card-sizes")
        free = driver().find_element(By.ID, "ws-cards-free")
        out = os.path.join(WORK, "sizes.pdf")
        # The sample's first game, and games of 12, 8 and 5 pairs: the sizes
        # they fill without a free centre and with one.
        for number, want in [(1, ([3, 4, 5], [3, 5])), (7, ([3], [3])), (8, ([], [3])), (9, ([], []))]:
            with self.subTest(game=number):
                self.game_button(number, "Cards")
                pt.wait_for("var s = vorurState.workshop.cardSizes; return s && s.game === %d" % number,
                            "the card sizes of game %d" % number)
                offered = []
                for centre in (False, True):
                    if free.is_selected() != centre:
                        free.click()
                    sizes = [int(o.get_attribute("value")) for o in
                             Select(driver().find_element(By.ID, "ws-cards-size")).options]
                    offered.append(sizes)
                    print_button = driver().find_element(By.ID, "ws-cards-print")
                    self.assertEqual(print_button.is_enabled(), bool(sizes))
                    # vorur-make cards makes exactly these sizes and refuses the others.
                    for size in (3, 4, 5):
                        r = run([pt.VORUR_MAKE, "cards", disk, str(number), "--cards", "1", "--size",
                                 str(size), "-o", out] + (["--free-centre"] if centre else []))
                        self.assertEqual(r.returncode == 0, size in sizes,
                                         "size %d, free centre %s: %s" % (size, centre, r.stderr))
                self.assertEqual(tuple(offered), want)
                free.click()
                if not want[0]:
                    self.assertIn("%d pairs with a question" % (8 if number == 8 else 5),
                                  driver().find_element(By.ID, "ws-message").text)
                driver().find_element(By.ID, "ws-cards-back").click()
        # The size chosen stays while the free centre allows it, else the largest.
        self.game_button(1, "Cards")
        pt.wait_for("var s = vorurState.workshop.cardSizes; return s && s.game === 1", "game 1's sizes")
        size = Select(driver().find_element(By.ID, "ws-cards-size"))
        self.assertEqual(size.first_selected_option.get_attribute("value"), "5")
        for chosen, after in [("3", "3"), ("4", "5")]:
            size.select_by_value(chosen)
            free.click()
            self.assertEqual(size.first_selected_option.get_attribute("value"), after)
            free.click()
        driver().find_element(By.ID, "ws-cards-back").click()

    def test_the_title_and_opening_pictures_are_what_vorur_make_picture_writes(self):
        open_room()
        self.open_zip_disk(pt.GAMES, "title")
        native = files_of(pt.GAMES)
        for button, name, seed in [("ws-use-title", "Vorur.slg", 3), ("ws-use-splash", "Vorur.slb", 11)]:
            img = Image.new("RGB", (320, 200))
            img.putdata([((x * seed) % 256, (y * 3 + seed) % 256, ((x ^ y) * 5) % 256)
                         for y in range(200) for x in range(320)])
            path = os.path.join(WORK, name + ".png")
            img.save(path)
            driver().execute_script("VorurWorkshop.stats.pictureFile = null")
            give_file("ws-picture-file", path)
            pt.wait_for("return VorurWorkshop.stats.pictureFile", "the converted picture")
            driver().execute_script("vorurState.workshop.changed = false")
            driver().find_element(By.ID, button).click()
            pt.wait_for("return vorurState.workshop.changed", "the picture on the disk")
            out = os.path.join(WORK, name)
            r = run([pt.VORUR_MAKE, "picture", path, out])
            self.assertEqual(r.returncode, 0, r.stderr)
            native[name] = open(out, "rb").read()
            self.assertNotEqual(native[name], files_of(pt.GAMES)[name])
        driver().find_element(By.ID, "ws-download").click()
        self.assertEqual(unzip(downloaded("title.zip")), native)

    def test_a_game_dragged_onto_another_takes_its_row_as_vorur_make_move(self):
        open_room()
        self.open_zip_disk(pt.GAMES, "drag")
        native = os.path.join(WORK, "native-drag")
        shutil.rmtree(native, ignore_errors=True)
        shutil.copytree(pt.GAMES, native)
        before = [(g["number"], g["row"]) for g in workshop()["games"]]
        # The browser's drag and drop as its events: game 4 picked up, let go on game 2.
        driver().execute_script(
            "var from = document.querySelector('li[data-number=\"4\"]'),"
            " to = document.querySelector('li[data-number=\"2\"]'), dt = new DataTransfer();"
            "from.dispatchEvent(new DragEvent('dragstart', {bubbles: true, dataTransfer: dt}));"
            "to.dispatchEvent(new DragEvent('dragover', {bubbles: true, cancelable: true, dataTransfer: dt}));"
            "to.dispatchEvent(new DragEvent('drop', {bubbles: true, cancelable: true, dataTransfer: dt}));")
        pt.wait_for("return vorurState.workshop.changed", "the game moved")
        self.assertNotEqual([(g["number"], g["row"]) for g in workshop()["games"]], before)
        r = run([pt.VORUR_MAKE, "move", native, "4", "2"])
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual([g for g in workshop()["games"] if g["number"] == 4][0]["row"], 2)
        driver().find_element(By.ID, "ws-download").click()
        self.assertEqual(unzip(downloaded("drag.zip")), files_of(native))

    def test_picture_cards_printed_from_the_page_carry_vorur_make_cards_tiles(self):
        open_room()
        disk = os.path.join(WORK, "picture-cards")
        shutil.rmtree(disk, ignore_errors=True)
        shutil.copytree(pt.GAMES, disk)
        # A picture in four of the CGA's colours whose 25 tiles all differ:
        # tile n's first five bands are white where n's bits are set.
        colours = [(0, 0, 0), (85, 255, 255), (255, 85, 255), (255, 255, 255)]
        img = Image.new("RGB", (320, 200))
        img.putdata([colours[2] if y >= 180 else colours[1] if (x % 64) // 8 >= 5 else
                     colours[3] if ((y // 36 * 5 + x // 64 + 1) >> ((x % 64) // 8)) & 1 else
                     colours[0] for y in range(200) for x in range(320)])
        img.save(os.path.join(WORK, "tiles.png"))
        questions = ["צוּרָה %s" % c for c in "אבגדהוזחטיכל"]
        source = write_shapes_source(questions)
        r = run([pt.VORUR_MAKE, "add", source, disk])
        self.assertEqual(r.returncode, 0, r.stderr)
        games = self.open_zip_disk(disk, "picture-cards")
        game = next(g for g in games if g["number"] == 6)
        driver().execute_script("document.getElementById('ws-cards-seed').value = '7';"
                                "document.getElementById('ws-cards-count').value = '3';")
        deal = driver().execute_async_script(
            "VorurWorkshop.cards(arguments[0]).then(arguments[arguments.length - 1])", game)
        self.assertTrue(deal["picture"])
        self.assertEqual((deal["seed"], deal["size"], len(deal["cards"])), (7, 3, 3))
        pdf = driver().execute_cdp_cmd("Page.printToPDF", {"printBackground": False})
        ours = os.path.join(WORK, "page-pictures.pdf")
        open(ours, "wb").write(base64.b64decode(pdf["data"]))
        theirs = os.path.join(WORK, "native-pictures.pdf")
        r = run([pt.VORUR_MAKE, "cards", disk, "6", "--seed", "7", "--cards", "3", "-o", theirs])
        self.assertEqual(r.returncode, 0, r.stderr)
        # Each tile the page holds, by its number, as the pixels of its picture.
        w, h = deal["tiles"]["width"], deal["tiles"]["height"]
        by_pixels = {}
        for n, hexes in deal["tiles"]["pixels"].items():
            by_pixels.setdefault(bytes.fromhex(hexes), []).append(int(n))
        self.assertEqual(len(by_pixels), 12, "the slide's tiles differ")

        def tiles_of(pdf_path, page):
            """The tile numbers of the pictures a PDF's page draws, in their order."""
            folder = os.path.join(WORK, "images")
            shutil.rmtree(folder, ignore_errors=True)
            os.makedirs(folder)
            run(["pdfimages", "-png", "-f", str(page), "-l", str(page), pdf_path,
                 os.path.join(folder, "i")])
            out = []
            for name in sorted(os.listdir(folder)):
                img = Image.open(os.path.join(folder, name)).convert("RGB")
                self.assertEqual(img.size, (w, h), "a tile drawn from its own pixels")
                out.append(by_pixels[img.tobytes()])
            return out

        for k, card in enumerate(deal["cards"]):
            # The squares row by row, each from the right in both.
            expected = [[n] for n in card]
            self.assertEqual(tiles_of(theirs, k + 1), expected, "vorur-make's card %d" % (k + 1))
            self.assertEqual(tiles_of(ours, k + 1), expected, "the page's card %d" % (k + 1))
        # Printed whole: each tile a whole number of pixels a pixel, never smoothed.
        scales = driver().execute_script(
            "return Array.prototype.map.call(document.querySelectorAll('#ws-print .ws-card img'),"
            " function (i) { return [i.width / i.naturalWidth, i.height / i.naturalHeight,"
            " getComputedStyle(i).imageRendering]; })")
        self.assertEqual(len(scales), 27)
        for sx, sy, rendering in scales:
            self.assertEqual(sx, sy)
            self.assertEqual(sx, int(sx))
            self.assertEqual(rendering, "pixelated")
        mine, native = pdf_pages(ours), pdf_pages(theirs)
        self.assertEqual(len(mine), len(native))
        self.assertIn("7", " ".join(mine[0]))
        # The caller's sheet: the same questions in the same order, each beside its tile.
        sheet = [letters(e["question"]) for e in deal["sheet"]]
        self.assertEqual(sorted(sheet), sorted(letters(q) for q in questions))
        self.assertEqual([letters(re.sub(r"[0-9.—]", "", l)) for l in mine[-1] if "—" in l], sheet)
        lines = native[-1]
        theirs_sheet = [letters(lines[i + 1]) for i, l in enumerate(lines)
                        if re.fullmatch(r"\.?\d+\.?", l) and i + 1 < len(lines)]
        self.assertEqual(theirs_sheet, sheet)
        self.assertEqual(tiles_of(ours, len(mine)), [[e["answer"]] for e in deal["sheet"]])
        self.assertEqual(tiles_of(theirs, len(native)), [[e["answer"]] for e in deal["sheet"]])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
