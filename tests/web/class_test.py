#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Class play in headless Chromium: one teacher and three pupils' tabs on a
vorur-class server on 127.0.0.1, a game from joining to a bingo and its
results; each pupil's board pixel-equal to the native player's picture of the
same deal (vorur --headless --deal); a rejoin after a dropped connection; a
name that is markup shown as text; the results' CSV with its cells guarded;
the pages' language, by the browser's or by ?lang=.

usage: class_test.py NATIVE_BUILD WEB_BUILD   (e.g. build/ci build/web)
"""
import base64
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

from PIL import Image
from selenium.common.exceptions import JavascriptException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import Select

from chromium import browser_language, start_chromium

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NATIVE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "ci")
WEB = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(ROOT, "build", "web")
VORUR = os.path.join(NATIVE, "src", "host", "vorur")
SERVER = os.path.join(NATIVE, "tools", "class", "vorur-class")
GAMES = os.path.join(NATIVE, "data", "games")
SITE = os.path.join(WEB, "site")
WORK = tempfile.mkdtemp(prefix="vorur-class-test-")
WAIT_S = 20
RECORD = 54          # a game file's record: question (1 + 40 bytes), answer (1 + 12)
SQUARE_W, SQUARE_H = 64, 36
HEBREW = "he-IL,he"  # the browser of a class in Israel

server = None
driver = None
teacher_link = ""


def wait_for(script, what, *args, timeout=WAIT_S):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            value = driver.execute_script(script, *args)
        except JavascriptException:
            value = None
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def game_answers(number):
    """Answer bytes of each pair of a game file, by question number."""
    name = next(f for f in os.listdir(GAMES) if f.lower() == "zudud%d.dat" % number)
    with open(os.path.join(GAMES, name), "rb") as f:
        data = f.read()
    answers = {}
    for q in range(1, 26):
        r = data[(q - 1) * RECORD:q * RECORD]
        answers.setdefault(bytes(r[42:42 + r[41]]), []).append(q)
    return answers


def native_board(deal, n):
    png = os.path.join(WORK, "native.png")
    if os.path.exists(png):
        os.remove(png)
    # Game 1 of the list in direct mode (board 1, 2, 3: 3 x 3 to 5 x 5), past
    # the title and the help screen, once the board is drawn.
    subprocess.run([VORUR, "--headless", "--dir", GAMES, "--deal", ",".join(map(str, deal)),
                    "--keys", "Enter wait=3 Enter wait=10", "--snap", png, "1", "6", "y", str(n - 2)],
                   cwd=WORK, check=False, capture_output=True)
    with Image.open(png) as im:
        return im.convert("RGB")


def canvas_rgb(canvas_id):
    data = driver.execute_script(
        "const c = document.getElementById(arguments[0]);"
        "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "let s = ''; for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i+1], d[i+2]);"
        "return btoa(s);", canvas_id)
    return Image.frombytes("RGB", (320, 200), base64.b64decode(data))


def setUpModule():
    global server, driver, teacher_link
    server = subprocess.Popen([SERVER, "--disk", GAMES, "--site", SITE, "--listen", "127.0.0.1",
                               "--port", "0", "--no-browser"], stdout=subprocess.PIPE, text=True)
    lines = []
    while True:
        line = server.stdout.readline().strip()
        if not line:
            raise AssertionError("vorur-class printed no teacher's link: %s" % lines)
        lines.append(line)
        if "#teacher=" in line:
            break
    teacher_link = lines[-1]
    assert all(l.startswith("http://") for l in lines), lines
    driver = start_chromium(os.path.join(WORK, "profile"), WAIT_S, HEBREW)


def tearDownModule():
    if driver is not None:
        driver.quit()
    if server is not None:
        server.send_signal(signal.SIGTERM)
        assert server.wait(10) == 0, "vorur-class ends with status 0 on SIGTERM"
    shutil.rmtree(WORK, ignore_errors=True)


class ClassPlay(unittest.TestCase):
    def test_a_class_from_joining_to_a_bingo_and_its_results(self):
        base = teacher_link.split("#")[0]
        driver.get(teacher_link)
        teacher = driver.current_window_handle
        self.assertNotIn("teacher=", driver.current_url, "the token leaves the address bar")
        wait_for("return document.getElementById('game').options.length > 0", "the game list")
        game = Select(driver.find_element(By.ID, "game"))
        game.select_by_index(0)
        number = int(game.first_selected_option.get_attribute("value"))
        Select(driver.find_element(By.ID, "board-size")).select_by_value("3")
        driver.find_element(By.ID, "open").click()
        code = wait_for("return document.getElementById('code').textContent", "the join code")
        wait_for("return vorurClass.code", "the class")

        names = ["Dana", "<b>Noa</b>", "=HYPERLINK(1)"]
        pupils = []
        for i, name in enumerate(names):
            driver.switch_to.new_window("tab")
            # Hebrew in a Hebrew browser, English with ?lang=en.
            english = i == 2
            driver.get(base + "?join=" + code + ("&lang=en" if english else ""))
            self.assertEqual(driver.find_element(By.ID, "join-button").text,
                             "Join" if english else "הצטרפות")
            self.assertEqual(driver.find_element(By.ID, "join-code").get_attribute("value"), code)
            driver.find_element(By.ID, "join-name").send_keys(name)
            driver.find_element(By.ID, "join-button").click()
            wait_for("return vorurClass.board && vorurClass.pictures > 0", "a pupil's board")
            pupils.append(driver.current_window_handle)
        self.assertEqual(driver.find_element(By.ID, "pupil-name").text, names[-1])

        # Each board is the player's own picture of that deal.
        answers = game_answers(number)
        boards = []
        for h in pupils:
            driver.switch_to.window(h)
            squares = driver.execute_script("return vorurClass.board.squares")
            deal = [answers[base64.b64decode(s["t"])][0] for s in squares]
            boards.append(deal)
            page = canvas_rgb("board")
            native = native_board(deal, 3)
            ox, oy = SQUARE_W, SQUARE_H
            box = (ox, oy, ox + 3 * SQUARE_W, oy + 3 * SQUARE_H)
            self.assertEqual(page.crop(box).tobytes(), native.crop(box).tobytes(),
                             "a pupil's board and the player's picture of deal %s" % deal)
        self.assertGreater(len({tuple(b) for b in boards}), 1, "pupils get their own deals")

        driver.switch_to.window(teacher)
        wait_for("return document.getElementById('roster').children.length == 3", "the roster")
        roster = driver.find_element(By.ID, "roster").text
        self.assertIn("<b>Noa</b>", roster, "a name is shown as text, never as markup")
        driver.find_element(By.ID, "start").click()

        # Dana answers every call by clicking the right square; the others
        # answer square 1 (right or wrong) until Dana has a line.
        dana = pupils[0]
        for _ in range(30):
            driver.switch_to.window(teacher)
            call = wait_for("return vorurClass.phase == 'calling' && vorurClass.question && vorurClass.call + 1",
                            "a call") - 1
            if driver.execute_script("return vorurClass.winners.length"):
                break
            driver.switch_to.window(dana)
            wait_for("return vorurClass.call == arguments[0]", "the call on a pupil's board", call)
            q = driver.execute_script("return vorurClass.question")
            k = self.right_square(number, q, boards[0], answers)
            if k:
                self.click_square(k, 3)
                wait_for("return vorurClass.judged.some(j => j.call == arguments[0])", "judged", call)
            for h in pupils[1:]:
                driver.switch_to.window(h)
                wait_for("return vorurClass.call == arguments[0]", "the call", call)
                self.click_square(1, 3)
            driver.switch_to.window(teacher)
            if wait_for("return [vorurClass.phase]", "phase")[0] == "bingo" or \
                    driver.execute_script("return vorurClass.winners.length"):
                break
            driver.find_element(By.ID, "next").click()
            wait_for("return vorurClass.call != arguments[0] || vorurClass.phase != 'calling'", "the next call", call)
        driver.switch_to.window(teacher)
        wait_for("return vorurClass.winners.length", "the bingo")
        self.assertIn("Dana", driver.find_element(By.ID, "teacher-bingo").text)
        for h in pupils[1:]:
            driver.switch_to.window(h)
            wait_for("return vorurClass.winners.includes('Dana')", "the bingo on every screen")

        # A dropped connection: the pupil's tab reloads and rejoins its board.
        driver.switch_to.window(pupils[1])
        before = driver.execute_script("return [vorurClass.board.squares, vorurClass.covered]")
        driver.refresh()
        wait_for("return vorurClass.board && vorurClass.pictures > 0", "the board after a rejoin")
        after = driver.execute_script("return [vorurClass.board.squares, vorurClass.covered]")
        self.assertEqual(before, after)
        self.assertTrue(driver.find_element(By.ID, "pupil-join").get_attribute("hidden"))

        driver.switch_to.window(teacher)
        driver.find_element(By.ID, "end").click()
        wait_for("return vorurClass.results", "the results")
        csv = driver.execute_script("return vorurClass.resultsCsv()")
        self.assertIn("'=HYPERLINK(1)", csv, "a cell a spreadsheet would run is guarded")
        self.assertIn("Dana,", csv)
        rows = driver.find_elements(By.CSS_SELECTOR, "#results-pupils tbody tr")
        self.assertEqual(len(rows), 3)

    def test_the_pages_speak_the_browsers_language_or_the_one_asked_for(self):
        base = teacher_link.split("#")[0]
        english = {"lang": "en", "dir": "ltr", "join": "Join"}
        hebrew = {"lang": "he", "dir": "rtl", "join": "הצטרפות"}
        driver.switch_to.new_window("tab")
        try:
            for accept, query, want, what in [
                    ("en-US,en", "", english, "an English browser"),
                    ("fr-FR,en-GB", "", english, "English after another"),
                    ("fr-FR,de", "", hebrew, "no language the pages have"),
                    ("iw", "", hebrew, "Hebrew by its old code"),
                    ("en-US,en", "?lang=he", hebrew, "?lang=he"),
                    (HEBREW, "?lang=en", english, "?lang=en"),
                    ("en-US,en", "?lang=fr", english, "?lang= a language the pages lack")]:
                with self.subTest(what):
                    browser_language(driver, accept)
                    driver.get(base + query)
                    got = driver.execute_script(
                        "return {lang: document.documentElement.lang, dir: document.documentElement.dir,"
                        " join: document.getElementById('join-button').textContent};")
                    self.assertEqual(got, want, what)
        finally:
            browser_language(driver, HEBREW)
            driver.close()
            driver.switch_to.window(driver.window_handles[0])

    def right_square(self, number, question, deal, answers):
        """The square of a deal that answers the called question (0: none)."""
        name = next(f for f in os.listdir(GAMES) if f.lower() == "zudud%d.dat" % number)
        with open(os.path.join(GAMES, name), "rb") as f:
            data = f.read()
        text = base64.b64decode(question["t"])
        for k, q in enumerate(deal, 1):
            r = data[(q - 1) * RECORD:q * RECORD]
            if bytes(r[1:1 + r[0]]) == text:
                return k
        return 0

    def click_square(self, k, n):
        canvas = driver.find_element(By.ID, "board")
        w, h = canvas.size["width"], canvas.size["height"]
        ox, oy = (5 - n) * SQUARE_W / 2, (5 - n) * SQUARE_H / 2
        x = ox + SQUARE_W * ((k - 1) % n + 0.5)
        y = oy + SQUARE_H * ((k - 1) // n + 0.5)
        driver.execute_script(
            "const c = document.getElementById('board'); const r = c.getBoundingClientRect();"
            "c.dispatchEvent(new MouseEvent('click', {bubbles: true, clientX: r.left + arguments[0] * r.width / 320,"
            " clientY: r.top + arguments[1] * r.height / 200}));", x, y)
        del w, h


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)
