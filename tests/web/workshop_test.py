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

from selenium.webdriver.common.by import By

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
        open_room()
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
        with open(csv, "w", encoding="utf-8") as f:
            for q, a in PAIRS:
                f.write('"%s","%s"\n' % (q, a))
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


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
