#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web player's page in headless Chromium, against the native player.

Pictures are compared pixel for pixel with the native headless --snap of the
same key script and clock (the page's test mode, ?keys=&clock=); real key
presses and taps on the on-screen keys play whole games; disks are given to
the page's folder and .zip inputs, or put on its shelf by vorur-make shelf.
The page's language, its install criteria and its accessibility (axe-core
from npm, installed from tests/web/package-lock.json into the web build) are
checked too. One browser session (its language English unless a test says
otherwise), one 127.0.0.1 server of a copy of the site with a shelf of three
disks, stopped by its pid.

usage: page_test.py NATIVE_BUILD WEB_BUILD   (e.g. build/ci build/web)
"""
import base64
import importlib.machinery
import importlib.util
import io
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time
import tomllib
import unittest
import urllib.parse
import urllib.request
import warnings
import zipfile
import zlib

from PIL import Image
from selenium.common.exceptions import JavascriptException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions import interaction
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.pointer_input import PointerInput
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

import chromium
from chromium import start_chromium

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
NATIVE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "ci")
WEB = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(ROOT, "build", "web")
VORUR = os.path.join(NATIVE, "src", "host", "vorur")
VORUR_MAKE = os.path.join(NATIVE, "tools", "vorur-make")
GAMES = os.path.join(NATIVE, "data", "games")
BUILT_SITE = os.path.join(WEB, "site")
SINGLE = os.path.join(WEB, "single", "vorur.html")
WORK = tempfile.mkdtemp(prefix="vorur-page-test-")
SITE = os.path.join(WORK, "site")
SHELF_SOURCE = os.path.join(WORK, "shelf")
NPM_DIR = os.path.join(WEB, "npm")
WAIT_S = 20
# The shelf's disks: the sample library's copy (its name from a NAME.toml),
# a teacher's disk and a damaged one.
SHELF_DISKS = ["colours", "teacher", "broken"]
COLOURS_NAME = "צבעים וצורות"
COLOURS_ABOUT = "משחקי הדוגמה של בית הספר"
ENGLISH = "en-US,en"

server = None
driver = None
base_url = ""


def load_screenshots_module():
    """scripts/screenshots, whose play_to_bingo finds a game's winning keys."""
    path = os.path.join(ROOT, "scripts", "screenshots")
    loader = importlib.machinery.SourceFileLoader("screenshots", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("screenshots", loader))
    saved = sys.argv
    sys.argv = [path, NATIVE]
    try:
        loader.exec_module(module)
    finally:
        sys.argv = saved
    module.VORUR = VORUR
    module.GAMES = GAMES
    module.WORK = WORK
    return module


def native_snap(keys, args=(), clock="10:00:00", disk=GAMES):
    """The native headless player's picture (RGB bytes, width, height)."""
    png = os.path.join(WORK, "native.png")
    if os.path.exists(png):
        os.remove(png)
    cmd = [VORUR, "--headless", "--dir", disk, "--clock", clock, "--keys", keys, "--snap", png]
    subprocess.run(cmd + list(args), cwd=WORK, check=False, capture_output=True)
    with Image.open(png) as im:
        rgb = im.convert("RGB")
        return rgb.tobytes(), rgb.width, rgb.height


def native_beeps(keys, args=(), clock="10:00:00", disk=GAMES):
    """The bells the native headless player sounds for a script."""
    dump = os.path.join(WORK, "native.json")
    cmd = [VORUR, "--headless", "--dir", disk, "--clock", clock, "--keys", keys, "--dump", dump]
    subprocess.run(cmd + list(args), cwd=WORK, check=False, capture_output=True)
    with open(dump, encoding="utf-8") as f:
        return json.load(f)["beeps"]


def page_url(**params):
    return base_url + "?" + urllib.parse.urlencode(params, quote_via=urllib.parse.quote)


def wait_for(script, what, timeout=WAIT_S):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            value = driver.execute_script(script)
        except JavascriptException:
            value = None
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what + "; page state: " + str(
        driver.execute_script("return window.vorurState && [vorurState.name, vorurState.message]")))


def wait_state(*names):
    wanted = list(names)
    return wait_for("return window.vorurState && %s.indexOf(vorurState.name) >= 0 && vorurState.name"
                    % wanted, "state " + "/".join(names))


def frames():
    return driver.execute_script("return vorurState.frames")


def settle(before=None, quiet_s=0.3, change_s=2):
    """Waits until the page has drawn something after `before` frames (a key
    that changes nothing on the screen draws nothing: then at most change_s)
    and then draws nothing new for a while."""
    if before is not None:
        deadline = time.time() + change_s
        while frames() <= before and time.time() < deadline:
            time.sleep(0.02)
    last = frames()
    quiet_since = time.time()
    while time.time() - quiet_since < quiet_s:
        time.sleep(0.05)
        now = frames()
        if now != last:
            last = now
            quiet_since = time.time()


# The picture on the canvas at the screen's own resolution: the centre of each
# enlarged pixel (the canvas holds the picture enlarged by whole pixels).
CANVAS_PIXELS = """
const c = document.getElementById('canvas');
const w = arguments[0], h = arguments[1];
if (c.width % w || c.height % h) return null;
const fx = c.width / w, fy = c.height / h;
const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
const out = new Uint8Array(w * h * 3);
for (let y = 0; y < h; y++) for (let x = 0; x < w; x++) {
  const i = ((y * fy + (fy >> 1)) * c.width + x * fx + (fx >> 1)) * 4, o = (y * w + x) * 3;
  out[o] = data[i]; out[o + 1] = data[i + 1]; out[o + 2] = data[i + 2];
}
let s = ''; for (let i = 0; i < out.length; i += 8192) s += String.fromCharCode.apply(null, out.subarray(i, i + 8192));
return btoa(s);
"""


def canvas_rgb(w, h):
    data = driver.execute_script(CANVAS_PIXELS, w, h)
    if data is None:
        return None
    return base64.b64decode(data)


def differences(a, b, w):
    diffs = [i // 3 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]]
    return len(diffs), [(p % w, p // w) for p in diffs[:5]]


def zip_larger_than_it_says(path, name, said, real_mb):
    """A .zip of one deflated entry that says it holds `said` bytes and
    unpacks to real_mb MB of zeros (a few KB of archive: the same flushed
    deflate block again and again)."""
    mb = bytes(1 << 20)
    c = zlib.compressobj(9, zlib.DEFLATED, -15)
    first = c.compress(mb) + c.flush(zlib.Z_FULL_FLUSH)
    again = c.compress(mb) + c.flush(zlib.Z_FULL_FLUSH)
    packed = first + again * (real_mb - 1) + c.flush()
    crc = zlib.crc32(bytes(said))
    name = name.encode()
    local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, 0, 8, 0, 0, crc, len(packed), said,
                        len(name), 0) + name
    central = struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, 0, 8, 0, 0, crc, len(packed),
                          said, len(name), 0, 0, 0, 0, 0, 0) + name
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, 1, 1, len(central), len(local) + len(packed), 0)
    with open(path, "wb") as f:
        f.write(local + packed + central + end)


def teacher_source(path):
    """The source of a library of one game, so that its list differs from the
    sample library's."""
    with open(path, "w", encoding="utf-8") as f:
        f.write('[[game]]\nnumber = 7\nname = "משחק המורה"\nposition = 1\n'
                'pairs = [["אחת ועוד אחת", "2"], ["שתיים ועוד אחת", "3"], '
                '["שלוש ועוד אחת", "4"], ["ארבע ועוד אחת", "5"], ["חמש ועוד אחת", "6"], '
                '["שש ועוד אחת", "7"], ["שבע ועוד אחת", "8"], ["שמונה ועוד אחת", "9"], '
                '["תשע ועוד אחת", "10"]]\n')


def make_shelf_site():
    """A copy of the built site with the three disks of SHELF_DISKS on its
    shelf, put there by vorur-make shelf as a school's IT would."""
    shutil.copytree(BUILT_SITE, SITE, ignore=shutil.ignore_patterns("disks"))
    os.makedirs(SHELF_SOURCE)
    shutil.copytree(GAMES, os.path.join(SHELF_SOURCE, "colours"))
    with open(os.path.join(SHELF_SOURCE, "colours.toml"), "w", encoding="utf-8") as f:
        f.write('name = "%s"\ndescription = "%s"\n' % (COLOURS_NAME, COLOURS_ABOUT))
    source = os.path.join(WORK, "teacher.toml")
    teacher_source(source)
    subprocess.run([VORUR_MAKE, "build", source, "-o", os.path.join(SHELF_SOURCE, "teacher"),
                    "--quiet"], check=True)
    shutil.copytree(GAMES, os.path.join(SHELF_SOURCE, "broken"))
    with open(os.path.join(SHELF_SOURCE, "broken", "HBINDX.DAT"), "r+b") as f:
        f.truncate(7)
    done = subprocess.run([VORUR_MAKE, "shelf"] + [os.path.join(SHELF_SOURCE, d) for d in SHELF_DISKS]
                          + ["-o", SITE], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert "broken" in done.stdout and "HBINDX.DAT" in done.stdout, done.stdout


def serve(folder, address="127.0.0.1"):
    """A web server of folder on a free port: (its process, its address)."""
    with socket.socket() as s:
        s.bind((address, 0))
        port = s.getsockname()[1]
    process = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", address, str(port),
                                "--directory", folder], stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = time.time() + WAIT_S
    while True:
        try:
            socket.create_connection((address, port), timeout=1).close()
            break
        except OSError:
            if time.time() > deadline:
                process.kill()
                raise
            time.sleep(0.05)
    return process, "http://%s:%d/" % (address, port)


def own_network_address():
    """This machine's address on its network (not the loopback), or None."""
    try:
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.connect(("192.0.2.1", 9))  # no packet is sent
            address = s.getsockname()[0]
    except OSError:
        return None
    return None if address.startswith("127.") else address


def start_server():
    global server, base_url
    server, base_url = serve(SITE)


def stop_server():
    global server
    if server is not None:
        os.kill(server.pid, signal.SIGTERM)
        server.wait()
        server = None


def start_browser():
    global driver
    driver = start_chromium(os.path.join(WORK, "profile"), WAIT_S, ENGLISH)


def browser_language(accept):
    chromium.browser_language(driver, accept)


def axe_source():
    """axe-core from npm, as tests/web/package-lock.json fixes it, installed
    once into the web build."""
    script = os.path.join(NPM_DIR, "node_modules", "axe-core", "axe.min.js")
    lock = os.path.join(ROOT, "tests", "web", "package-lock.json")
    kept = os.path.join(NPM_DIR, "package-lock.json")
    if not os.path.exists(script) or not os.path.exists(kept) or \
            open(kept, "rb").read() != open(lock, "rb").read():
        os.makedirs(NPM_DIR, exist_ok=True)
        for f in ["package.json", "package-lock.json"]:
            shutil.copy(os.path.join(ROOT, "tests", "web", f), os.path.join(NPM_DIR, f))
        subprocess.run(["npm", "ci", "--no-audit", "--no-fund", "--loglevel=error"], cwd=NPM_DIR,
                       check=True, timeout=300)
    with open(script, encoding="utf-8") as f:
        return f.read()


def setUpModule():
    warnings.simplefilter("ignore", ResourceWarning)
    make_shelf_site()
    start_server()
    start_browser()


def tearDownModule():
    if driver is not None:
        driver.quit()
    stop_server()
    shutil.rmtree(WORK, ignore_errors=True)


class PageTest(unittest.TestCase):
    shots = None

    @classmethod
    def setUpClass(cls):
        cls.shots = load_screenshots_module()
        with open(os.path.join(ROOT, "data", "games.toml"), "rb") as f:
            source = tomllib.load(f)
        colours = next(g for g in source["game"] if g["number"] == 2)
        cls.bingo_keys = cls.shots.play_to_bingo(2, colours)

    def assert_matches_native(self, keys, args=(), clock="10:00:00", disk=GAMES, what=""):
        want, w, h = native_snap(keys, args, clock, disk)
        got = canvas_rgb(w, h)
        self.assertIsNotNone(got, what + ": the canvas is not a whole enlargement of %dx%d" % (w, h))
        count, where = differences(got, want, w)
        self.assertEqual(count, 0, "%s: %d pixels differ from the native picture, first at %s"
                         % (what or keys, count, where))

    def open_test_page(self, **params):
        driver.get(page_url(**params))
        return wait_state("script-done", "keys", "error")

    # --- the test mode against the native player ---------------------------

    def test_01_screens_match_the_native_player(self):
        cases = [
            ("the title", "wait=0.1", None, "10:00:00"),
            ("the drive menu", "Space", None, "10:00:00"),
            ("a board with vowel points", "Space Space", "1 2 y 3", "09:15:30"),
            ("a picture game", "Space Space Right Down", "5 2 y 3", "10:00:00"),
            ("the time up", "Space Space wait=400", "4 2 y 2", "11:59:00"),
        ]
        for what, keys, args, clock in cases:
            with self.subTest(what):
                params = {"keys": keys, "clock": clock}
                if args:
                    params["args"] = args
                self.assertEqual(self.open_test_page(**params), "script-done")
                self.assert_matches_native(keys, args.split() if args else (), clock, what=what)

    def test_02_direct_mode_from_the_address_plays_to_a_bingo(self):
        self.assertEqual(self.open_test_page(game=2, time=6, flash="n", board=1,
                                             keys=self.bingo_keys, clock="10:00:00"),
                         "script-done")
        self.assert_matches_native(self.bingo_keys, ["2", "6", "n", "1"], what="the bingo")
        self.assertEqual(driver.title, "Vorur - " + self.game_name(2))
        self.assertEqual(driver.execute_script("return vorurState.beeps"),
                         native_beeps(self.bingo_keys, ["2", "6", "n", "1"]))
        # The same game as a teacher's link writes it, the arguments joined by '+'.
        driver.get(base_url + "?args=3+6+y+2&keys=Space%20Space%20Right&clock=10:00:00")
        self.assertEqual(wait_state("script-done", "error"), "script-done")
        self.assert_matches_native("Space Space Right", ["3", "6", "y", "2"], what="?args=3+6+y+2")

    def test_02_1_the_layouts_type_as_in_the_window(self):
        # A Hebrew layout's keys: the US layout reads the key's place, the
        # computer's own layout its character.
        menu = "Space Down Down Down Enter"
        presses = [("KeyT", "א"), ("KeyC", "ב"), ("Digit7", "7")]
        # The layout from the address, then from the page's control (which
        # the page keeps for the next visit).
        for layout, typed, by_control in [("us", "t c 7", False), ("system", "א ב 7", False),
                                          ("system", "א ב 7", True), ("us", "t c 7", True)]:
            with self.subTest(layout, by_control=by_control):
                params = {} if by_control else {"keyboard": layout}
                self.assertEqual(self.open_test_page(keys=menu, clock="10:00:00", then="keys",
                                                     **params), "keys")
                settle()
                control = Select(driver.find_element(By.ID, "keyboard"))
                shown = lambda: control.first_selected_option.get_attribute("value")
                if by_control:
                    self.assertNotEqual(shown(), layout)
                    control.select_by_value(layout)
                self.assertEqual(shown(), layout)
                for code, key in presses:
                    before = frames()
                    driver.execute_script(
                        "window.dispatchEvent(new KeyboardEvent('keydown', "
                        "{code: arguments[0], key: arguments[1], bubbles: true, cancelable: true}))",
                        code, key)
                    settle(before)
                self.assert_matches_native(menu + " " + typed, what="typing with " + layout)

    def test_02_2_the_screenshot_is_the_picture_at_4_3(self):
        self.assertEqual(self.open_test_page(keys="Space", clock="10:00:00", then="keys"), "keys")
        settle()
        driver.execute_script("""
            window.savedShot = null;
            HTMLAnchorElement.prototype.click = function () {
              var a = this;
              fetch(a.href).then(function (r) { return r.blob(); }).then(function (b) {
                var img = new Image();
                img.onload = function () {
                  window.savedShot = [a.download, b.type, img.width, img.height];
                };
                img.src = URL.createObjectURL(b);
              });
            };""")
        driver.find_element(By.ID, "shot").click()
        name, kind, w, h = wait_for("return window.savedShot", "the screenshot")
        self.assertRegex(name, r"^vorur-\d{8}-\d{6}\.png$")
        self.assertEqual(kind, "image/png")
        self.assertGreaterEqual(w, 640)
        self.assertEqual(w * 3, h * 4)

    def test_02_3_the_browsers_keys_the_sound_and_full_screen(self):
        self.start_with_keys("2 6 n 1")
        # The fifth Enter in a row beeps: muted it is counted, not sounded.
        mute = driver.find_element(By.ID, "mute")
        mute.click()
        self.assertEqual(mute.get_attribute("aria-pressed"), "true")
        for _ in range(5):
            self.press("Enter")
        beeps, sounded = driver.execute_script("return [vorurState.beeps, vorurState.sounded]")
        self.assertGreaterEqual(beeps, 1)
        self.assertEqual(sounded, 0)
        mute.click()
        self.press("Enter")
        self.assertEqual(driver.execute_script("return [vorurState.beeps, vorurState.sounded]"),
                         [beeps + 1, 1])
        # Full screen by the button, with Esc kept for the game where the
        # browser can; F11 leaves it.
        driver.execute_script("""
            window.locked = null;
            if (navigator.keyboard) navigator.keyboard.lock = function (keys) {
              window.locked = keys; return Promise.resolve(); };""")
        driver.find_element(By.ID, "full").click()
        wait_for("return !!document.fullscreenElement", "full screen")
        wait_for("return window.locked", "the keys kept in full screen")
        self.assertIn("Escape", driver.execute_script("return window.locked"))
        # The page's bar is hidden then: how to leave shows over the picture.
        note = driver.find_element(By.ID, "full-note")
        self.assertTrue(note.is_displayed())
        self.assertIn("hold Esc", note.text)
        ActionChains(driver).send_keys(Keys.F11).perform()
        wait_for("return !document.fullscreenElement", "full screen left")
        self.assertEqual(driver.execute_script("return vorurState.name"), "keys")
        # The browser's own actions for the game's keys are stopped (the keys
        # reach the game, last here since they leave the board); the page's
        # own (Tab, Ctrl and a letter) are left to the browser.
        prevented = driver.execute_script("""
            return arguments[0].map(function (k) {
              var e = new KeyboardEvent('keydown', {code: k[0], key: k[1], ctrlKey: k[2],
                                                    bubbles: true, cancelable: true});
              return !document.body.dispatchEvent(e);
            });""", [["F1", "F1", False], ["Tab", "Tab", False], ["Backspace", "Backspace", False],
                     ["ArrowDown", "ArrowDown", False], ["Escape", "Escape", False],
                     ["KeyR", "r", True]])
        self.assertEqual(prevented, [True, False, True, True, True, False])

    def game_name(self, number):
        with open(os.path.join(ROOT, "data", "games.toml"), "rb") as f:
            source = tomllib.load(f)
        return next(g for g in source["game"] if g["number"] == number)["name"]

    def test_03_a_bad_script_is_said_and_the_page_plays_on(self):
        driver.get(page_url(keys="Space NoSuchKey", clock="10:00:00"))
        wait_state("running")
        message = driver.find_element(By.ID, "message")
        self.assertIn("NoSuchKey", message.text)
        self.assertTrue(message.is_displayed())
        settle()
        self.assert_matches_native("wait=0", what="the title after a bad script")

    # --- real keys ---------------------------------------------------------------

    def winning_moves(self):
        moves = self.bingo_keys.split()[2:]  # after the title and the splash
        return [k for k in moves if not k.startswith("wait=")]

    def start_with_keys(self, args, **extra):
        state = self.open_test_page(args=args, keys="Space Space", clock="10:00:00", then="keys",
                                    **extra)
        self.assertEqual(state, "keys")
        settle()

    KEYS = {"Down": Keys.ARROW_DOWN, "Right": Keys.ARROW_RIGHT, "Up": Keys.ARROW_UP,
            "Left": Keys.ARROW_LEFT, "Enter": Keys.ENTER, "Esc": Keys.ESCAPE}

    def press(self, key):
        before = frames()
        ActionChains(driver).send_keys(self.KEYS.get(key, key)).perform()
        settle(before)

    def test_04_key_presses_play_a_game_to_a_bingo(self):
        self.start_with_keys("2 6 n 1")
        for key in self.winning_moves():
            self.press(key)
        self.assert_matches_native(self.live_bingo_keys(), ["2", "6", "n", "1"],
                                   what="bingo by keys")

    def live_bingo_keys(self):
        """The script the page's keys stand for: waiting for a key takes no
        virtual time."""
        return " ".join(["Space", "Space"] + self.winning_moves())

    def tap(self, element):
        """A finger's tap on the middle of an element."""
        r = element.rect
        builder = ActionBuilder(driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
        builder.pointer_action.move_to_location(int(r["x"] + r["width"] / 2),
                                                int(r["y"] + r["height"] / 2))
        builder.pointer_action.pointer_down()
        builder.pointer_action.pointer_up()
        builder.perform()

    def test_05_the_on_screen_keys_play_a_game_to_a_bingo(self):
        # A tablet: a touch screen and no mouse. The key bar shows by itself.
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                               {"enabled": True, "maxTouchPoints": 5})
        try:
            self.start_with_keys("2 6 n 1")
            self.assertTrue(driver.execute_script("return matchMedia('(pointer: coarse)').matches"))
            bar = driver.find_element(By.ID, "keybar")
            self.assertTrue(bar.is_displayed())
            codes = {"Down": "ArrowDown", "Right": "ArrowRight", "Enter": "Enter"}
            for key in self.winning_moves():
                before = frames()
                self.tap(bar.find_element(By.CSS_SELECTOR, "button[data-code=%s]" % codes[key]))
                settle(before)
            self.assert_matches_native(self.live_bingo_keys(), ["2", "6", "n", "1"],
                                       what="bingo by taps")
        finally:
            driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})
        # With a mouse the bar is hidden until asked for.
        self.start_with_keys("2 6 n 1")
        self.assertFalse(driver.find_element(By.ID, "keybar").is_displayed())

    # --- the pointer -----------------------------------------------------------------

    def winning_squares(self):
        """The centres (screen coordinates) of the squares the winning moves
        choose on the 3 x 3 board (origin 64, 36), the cursor from square 1."""
        col = row = 0
        centres = []
        for key in self.winning_moves():
            if key == "Right":
                col = (col + 1) % 3
            elif key == "Down":
                row = (row + 1) % 3
            elif key == "Enter":
                centres.append((64 + 64 * col + 32, 36 + 36 * row + 18))
        return centres

    def page_point(self, sx, sy):
        """The viewport point (CSS pixels) of screen pixel (sx, sy)."""
        r = driver.execute_script(
            "var r = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height]")
        return r[0] + (sx + 0.5) * r[2] / 320, r[1] + (sy + 0.5) * r[3] / 200

    def pointer_press(self, x, y, kind=interaction.POINTER_MOUSE, button=0):
        before = frames()
        builder = ActionBuilder(driver, mouse=PointerInput(kind, kind))
        builder.pointer_action.move_to_location(int(round(x)), int(round(y)))
        builder.pointer_action.pointer_down(button)
        builder.pointer_action.pointer_up(button)
        builder.perform()
        settle(before)

    def cursor(self):
        return driver.execute_script("return document.getElementById('screen').style.cursor")

    def test_05b_clicks_and_taps_play_a_game_to_a_bingo(self):
        self.start_with_keys("2 6 n 1")
        screen = driver.execute_script(
            "var r = document.getElementById('screen').getBoundingClientRect();"
            "var c = document.getElementById('canvas').getBoundingClientRect();"
            "return [r.left, r.top, c.left, c.top + c.height / 2]")
        self.assertGreater(screen[2] - screen[0], 4, "the page shows no bar beside the picture")
        # A click on the bar left of the picture is nothing; over the bar the
        # pointer is the arrow, over a square a hand.
        self.pointer_press(screen[0] + 2, screen[3])
        self.assertEqual(self.cursor(), "")
        clicks = []
        for i, (sx, sy) in enumerate(self.winning_squares()):
            kind = interaction.POINTER_TOUCH if i % 2 else interaction.POINTER_MOUSE
            self.pointer_press(*self.page_point(sx, sy), kind=kind)
            clicks.append("click=%d,%d" % (sx, sy))
        self.assert_matches_native(" ".join(["Space", "Space"] + clicks), ["2", "6", "n", "1"],
                                   what="bingo by clicks and taps")
        self.assert_matches_native(self.live_bingo_keys(), ["2", "6", "n", "1"],
                                   what="the same bingo as by keys")

    def test_05c_the_hand_the_wheel_and_the_secondary_click_on_the_list(self):
        # The title, the drive menu's first item and the help picture, by the
        # script's own clicks; then the list by the page's wheel and clicks.
        script = "click=5,5 click=92,60 click=5,5"
        state = self.open_test_page(keys=script, clock="10:00:00", then="keys")
        self.assertEqual(state, "keys")
        settle()
        self.assert_matches_native("Space Enter Space", what="the list reached by clicks")
        # Over a row of the list the pointer is a hand; a key hides it.
        x, y = self.page_point(100, 84)
        builder = ActionBuilder(driver)
        builder.pointer_action.move_to_location(int(x), int(y))
        builder.perform()
        wait_for("return document.getElementById('screen').style.cursor === 'pointer'", "a hand")
        before = frames()
        ActionChains(driver).scroll_from_origin(ScrollOrigin.from_viewport(int(x), int(y)), 0,
                                                300).perform()
        settle(before)
        self.assert_matches_native(script + " wheel=-3", what="three notches towards the user")
        self.assert_matches_native("Space Enter Space Down Down Down", what="as Down three times")
        self.press("Up")
        self.assertEqual(self.cursor(), "none")
        # A click on the fifth row moves the highlight; a second one starts it.
        self.pointer_press(*self.page_point(100, 100))
        self.assert_matches_native("Space Enter Space Down Down Down Down",
                                   what="the highlight moved")
        self.pointer_press(*self.page_point(100, 100))
        self.assert_matches_native("Space Enter Space Down Down Down Down Enter",
                                   what="the game started")
        # A secondary click is Esc: back to the list.
        self.pointer_press(*self.page_point(160, 100), button=2)
        self.assert_matches_native("Space Enter Space Down Down Down Down Enter Esc",
                                   what="the settings left by a secondary click")

    def test_05d_no_mouse_from_the_address(self):
        self.assertEqual(self.open_test_page(keys="click=5,5", clock="10:00:00", mouse="off"),
                         "script-done")
        self.assert_matches_native("wait=0", what="the title, the click passed over")

    def test_06_the_leave_question_is_answered_and_the_end_is_shown(self):
        self.start_with_keys("3 6 y 2")
        self.press("Esc")
        self.assert_matches_native("Space Space Esc", ["3", "6", "y", "2"], what="leave the board?")
        self.press("n")
        self.assert_matches_native("Space Space Esc n", ["3", "6", "y", "2"], what="stay on the board")
        # The key bar's yes ends the direct game, and with it the program.
        driver.execute_script("document.getElementById('keybar').hidden = false")
        self.press("Esc")
        driver.find_element(By.CSS_SELECTOR, "#keybar button[data-code=KeyF]").click()
        self.assertEqual(wait_state("ended"), "ended")
        ended = driver.find_element(By.ID, "ended")
        self.assertTrue(ended.is_displayed())
        ended.find_element(By.ID, "again").click()
        wait_state("running")
        settle()
        self.assert_matches_native("wait=0", what="the title after starting again")

    def test_06b_the_key_bars_yes_and_no_answer_the_quit_question(self):
        # "האם סיימתם לשחק?" takes only its Hebrew initials: the bar sends f and k.
        self.plain_page()
        driver.execute_script("document.getElementById('keybar').hidden = false")
        self.press("Space")
        self.press("Esc")
        self.assert_matches_native("Space Esc", what="the quit question")
        before = frames()
        driver.find_element(By.CSS_SELECTOR, "#keybar button[data-code=KeyK]").click()
        # The menu's cursor blinks on: the page never stops drawing, so the
        # picture is compared until it is the native one.
        deadline = time.time() + WAIT_S
        while True:
            try:
                self.assert_matches_native("Space Esc k", what="no: the menu again")
                break
            except AssertionError:
                if time.time() > deadline:
                    raise
                time.sleep(0.1)
        driver.execute_script("document.activeElement.blur()")
        ActionChains(driver).send_keys(self.KEYS.get("Esc", "Esc")).perform()
        time.sleep(0.5)
        driver.find_element(By.CSS_SELECTOR, "#keybar button[data-code=KeyF]").click()
        self.assertEqual(wait_state("ended"), "ended")
        driver.find_element(By.ID, "again").click()
        wait_state("running")
        settle()

    # --- disks -------------------------------------------------------------------------

    def make_disk(self, name, mangle=None):
        """A copy of the sample library with its names in lower case (a disk
        as a teacher's machine may hold it), mangled as asked."""
        disk = os.path.join(WORK, name)
        shutil.rmtree(disk, ignore_errors=True)
        os.makedirs(disk)
        for f in os.listdir(GAMES):
            shutil.copy(os.path.join(GAMES, f), os.path.join(disk, f.lower()))
        if mangle:
            mangle(disk)
        return disk

    def give_folder(self, folder):
        box = driver.find_element(By.ID, "open-folder")
        box.send_keys(folder)

    def give_zip(self, path):
        driver.find_element(By.ID, "open-zip").send_keys(path)

    def drop(self, path):
        """Drops a file or a folder of this machine onto the picture, as the
        browser does from a file manager."""
        r = driver.execute_script(
            "return document.getElementById('canvas').getBoundingClientRect().toJSON()")
        at = {"x": r["left"] + r["width"] / 2, "y": r["top"] + r["height"] / 2}
        data = {"items": [], "files": [path], "dragOperationsMask": 1}
        for kind in ["dragEnter", "dragOver", "drop"]:
            driver.execute_cdp_cmd("Input.dispatchDragEvent", dict(at, type=kind, data=data))

    def plain_page(self):
        driver.get(base_url)
        wait_state("running")
        settle()

    def message(self):
        return wait_for("var m = document.getElementById('message');"
                        "return !m.hidden && m.textContent", "a message")

    def teacher_disk(self):
        """A library of one game made by the tool, so that its list differs
        from the sample library's."""
        source = os.path.join(WORK, "one.toml")
        teacher_source(source)
        disk = os.path.join(WORK, "TEACHER")
        shutil.rmtree(disk, ignore_errors=True)
        subprocess.run([VORUR_MAKE, "build", source, "-o", disk, "--quiet"], check=True)
        return disk

    def test_07_a_folder_given_to_the_page_is_played_and_kept(self):
        disk = self.teacher_disk()
        self.plain_page()
        before = frames()
        self.give_folder(disk)
        self.assertIn("TEACHER", self.message())
        settle(before)
        self.assert_matches_native("wait=0", disk=disk, what="the title of the disk")
        for keys in ["Space", "Enter", "Space"]:
            self.press(keys)
        self.assert_matches_native("Space Enter Space", disk=disk, what="the disk's game list")
        # The next visit starts on it; forgetting it brings back the sample games.
        driver.get(base_url)
        wait_state("running")
        self.assertIn("last visit", self.message())
        settle()
        for keys in ["Space", "Enter", "Space"]:
            self.press(keys)
        self.assert_matches_native("Space Enter Space", disk=disk, what="the kept disk's list")
        forget = driver.find_element(By.ID, "forget")
        self.assertTrue(forget.is_displayed())
        before = frames()
        forget.click()
        settle(before)
        for keys in ["Space", "Enter", "Space"]:
            self.press(keys)
        self.assert_matches_native("Space Enter Space", what="the sample list after forgetting")
        driver.get(base_url)
        wait_state("running")
        self.assertFalse(driver.find_element(By.ID, "forget").is_displayed())
        # A browser that keeps nothing (private windows may not): the disk
        # plays, and the page says it is not kept.
        driver.execute_script("Object.defineProperty(window, 'indexedDB', {value: null})")
        before = frames()
        self.give_folder(disk)
        wait_for("return document.getElementById('message').textContent.indexOf('not keep') >= 0",
                 "the note that the disk is not kept")
        settle(before)
        for keys in ["Space", "Enter", "Space"]:
            self.press(keys)
        self.assert_matches_native("Space Enter Space", disk=disk, what="the disk not kept")

    def test_08_a_damaged_disk_gives_the_programs_own_message(self):
        def cut_index(disk):
            with open(os.path.join(disk, "hbindx.dat"), "r+b") as f:
                f.truncate(7)
        disk = self.make_disk("DAMAGED", cut_index)
        self.plain_page()
        before = frames()
        self.give_folder(disk)
        settle(before)
        self.press("Space")
        self.press("Enter")
        self.assert_matches_native("Space Enter", disk=disk, what="the damaged disk's message")

    def test_09_a_zip_of_a_disk_is_played_and_bad_input_is_said(self):
        disk = self.make_disk("ZIPPED")
        archive = os.path.join(WORK, "disk.zip")
        with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
            for f in sorted(os.listdir(disk)):
                z.write(os.path.join(disk, f), "ZIPPED/" + f)
        not_zip = os.path.join(WORK, "notes.zip")
        with open(not_zip, "wb") as f:
            f.write(b"these are not the games you are looking for" * 10)
        empty = os.path.join(WORK, "EMPTY")
        os.makedirs(empty, exist_ok=True)
        with open(os.path.join(empty, "readme.txt"), "w") as f:
            f.write("no games here")
        huge = os.path.join(WORK, "huge.zip")
        with open(huge, "wb") as f:
            f.truncate(40 * 1024 * 1024)
        outside = os.path.join(WORK, "outside.zip")
        with zipfile.ZipFile(archive) as z, zipfile.ZipFile(outside, "w") as out:
            for n in z.namelist():
                out.writestr(n, z.read(n))
            out.writestr("ZIPPED/../../profile.txt", b"a name that leads out")
        big = os.path.join(WORK, "BIG")
        os.makedirs(big, exist_ok=True)
        with open(os.path.join(big, "movie.avi"), "wb") as f:
            f.truncate(40 * 1024 * 1024)
        # An archive of 16 KB whose index unpacks to 1 GB, not the 200 bytes it says.
        bomb = os.path.join(WORK, "bomb.zip")
        zip_larger_than_it_says(bomb, "HBINDX.DAT", 200, 1024)
        self.plain_page()
        for path, give, said in [(not_zip, self.give_zip, "not a .zip"),
                                 (empty, self.give_folder, "no game catalogue"),
                                 (huge, self.give_zip, "too large"),
                                 (bomb, self.give_zip, "damaged at HBINDX.DAT"),
                                 (outside, self.give_zip, "leads outside the disk"),
                                 (not_zip, self.drop, "not a .zip"),
                                 (empty, self.drop, "no game catalogue"),
                                 (big, self.give_folder, "too large"),
                                 (big, self.drop, "too large")]:
            with self.subTest(os.path.basename(path)):
                driver.execute_script("document.getElementById('message').hidden = true")
                give(path)
                self.assertIn(said, self.message())
                self.assertEqual(driver.execute_script("return vorurState.name"), "running")
        # The page still plays, and a good zip opens.
        self.press("Space")
        self.assert_matches_native("Space", what="the menu after bad input")
        before = frames()
        driver.execute_script("document.getElementById('message').hidden = true")
        self.give_zip(archive)
        self.assertIn("disk.zip", self.message())
        settle(before)
        for keys in ["Space", "Enter", "Space"]:
            self.press(keys)
        self.assert_matches_native("Space Enter Space", disk=disk, what="the zipped disk's list")

    def test_09a_a_zip_from_macos_finder_is_played(self):
        # Finder packs the folder with __MACOSX/ and ._ files beside it; the
        # folder may be called anything.
        disk = self.teacher_disk()  # its list is not the sample library's
        archive = os.path.join(WORK, "finder.zip")
        with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
            for f in sorted(os.listdir(disk)):
                z.write(os.path.join(disk, f), "Games of Class 3/" + f)
                z.writestr("__MACOSX/Games of Class 3/._" + f, b"\0\5\26\7 attributes")
            z.writestr("Games of Class 3/._hbindx.dat", b"\0\5\26\7 attributes")
        self.plain_page()
        before = frames()
        driver.execute_script("document.getElementById('message').hidden = true")
        self.give_zip(archive)
        self.assertIn("finder.zip", self.message())
        self.assertNotIn("no game catalogue", self.message())
        settle(before)
        for keys in ["Space", "Enter", "Space"]:
            self.press(keys)
        self.assert_matches_native("Space Enter Space", disk=disk, what="the Finder zip's list")

    def test_09b_a_folder_or_a_zip_dropped_on_the_page_is_played(self):
        teacher = self.teacher_disk()
        disk = self.make_disk("DROPPED")
        archive = os.path.join(WORK, "dropped.zip")
        with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
            for f in sorted(os.listdir(disk)):
                z.write(os.path.join(disk, f), f)
        self.plain_page()
        for path, shown in [(teacher, "TEACHER"), (archive, "dropped.zip")]:
            with self.subTest(shown):
                driver.execute_script("document.getElementById('message').hidden = true")
                before = frames()
                self.drop(path)
                self.assertIn(shown, self.message())
                settle(before)
                for keys in ["Space", "Enter", "Space"]:
                    self.press(keys)
                self.assert_matches_native("Space Enter Space", disk=teacher if path == teacher
                                           else disk, what="the list of the dropped " + shown)

    # --- the school's shelf and links -------------------------------------------------

    def shelf_disk(self, name):
        return os.path.join(SHELF_SOURCE, name)

    def fetched_disk_files(self):
        """The disks' files the page has fetched (the list aside)."""
        return driver.execute_script(
            "return performance.getEntriesByType('resource').map(function (e) { return e.name; })"
            ".filter(function (n) { return n.indexOf('/disks/') >= 0 && "
            "n.indexOf('shelf.json') < 0; })")

    def hide_message(self):
        driver.execute_script("document.getElementById('message').hidden = true")

    def shelf_buttons(self):
        return driver.find_elements(By.CSS_SELECTOR, "#shelf-list button")

    def forget_kept_disk(self):
        """A disk kept by an earlier test (a dropped folder, say) is forgotten,
        so that the page starts as a first visit does."""
        forget = driver.find_element(By.ID, "forget")
        if forget.is_displayed():
            before = frames()
            forget.click()
            settle(before)

    def test_12_the_shelf_shows_the_schools_disks_and_plays_the_chosen_one(self):
        driver.get(page_url(lang="en"))
        wait_state("running")
        settle()
        self.forget_kept_disk()
        shelf = driver.find_element(By.ID, "shelf")
        self.assertTrue(shelf.is_displayed())
        self.assertEqual(driver.execute_script("return vorurState.shelf"), SHELF_DISKS)
        labels = [b.text for b in self.shelf_buttons()]
        self.assertEqual(len(labels), 4, labels)
        self.assertEqual(labels[0], "The sample games")
        self.assertIn(COLOURS_NAME, labels[1])
        self.assertIn(COLOURS_ABOUT, labels[1])
        self.assertIn("teacher", labels[2])
        self.assertIn("Damaged", labels[3])
        self.assertIn("HBINDX.DAT", labels[3])
        self.assertEqual(self.fetched_disk_files(), [], "disks are fetched before they are chosen")
        # The teacher's disk: only its files are fetched; it plays from its
        # title through the program's own menus.
        before = frames()
        self.hide_message()
        self.shelf_buttons()[2].click()
        self.assertIn("Playing teacher", self.message())
        settle(before)
        fetched = self.fetched_disk_files()
        self.assertTrue(fetched)
        self.assertTrue(all("/disks/teacher/" in f for f in fetched), fetched)
        self.assertEqual(driver.execute_script("return vorurState.shelfDisk"), "teacher")
        teacher = self.shelf_disk("teacher")
        self.assert_matches_native("wait=0", disk=teacher, what="the shelf disk's title")
        for keys in ["Space", "Enter", "Space"]:
            self.press(keys)
        self.assert_matches_native("Space Enter Space", disk=teacher, what="the shelf disk's list")
        self.assertEqual(driver.find_element(By.ID, "screen-text").get_attribute("textContent"),
                         "The list of games. Choose one with the arrows and Enter.")
        self.press("Enter")
        self.assertEqual(driver.find_element(By.ID, "screen-text").get_attribute("textContent"),
                         "The settings of משחק המורה: the time, flashing and the board.")
        # The damaged disk is said on the shelf and plays the program's own
        # message; the other disks play on.
        before = frames()
        self.hide_message()
        self.shelf_buttons()[3].click()
        self.assertIn("damaged", self.message())
        settle(before)
        broken = self.shelf_disk("broken")
        self.press("Space")
        self.press("Enter")
        self.assert_matches_native("Space Enter", disk=broken, what="the damaged disk's message")
        before = frames()
        self.shelf_buttons()[0].click()
        settle(before)
        self.assert_matches_native("wait=0", what="the sample games again")
        # A shelf that leaves the sample games out starts on its first disk.
        listed = os.path.join(SITE, "disks", "shelf.json")
        with open(listed, encoding="utf-8") as f:
            kept = f.read()
        try:
            with open(listed, "w", encoding="utf-8") as f:
                json.dump(dict(json.loads(kept), sample=False), f)
            driver.get(page_url(lang="en"))
            wait_state("running")
            settle()
            self.assertEqual(len(self.shelf_buttons()), 3)
            self.assertEqual(driver.execute_script("return vorurState.shelfDisk"), "colours")
        finally:
            changed = os.stat(listed).st_mtime
            with open(listed, "w", encoding="utf-8") as f:
                f.write(kept)
            # The server's Last-Modified counts whole seconds: a list put back
            # within the second would be answered "not modified" and the
            # browser would keep the one without the sample games.
            os.utime(listed, (changed + 2, changed + 2))

    def test_13_a_link_opens_a_game_of_the_shelf_and_the_page_gives_it(self):
        colours = self.shelf_disk("colours")
        self.start_with_keys("2 6 n 1", disk="colours", lang="en")
        self.assertEqual(driver.execute_script("return vorurState.shelfDisk"), "colours")
        self.assert_matches_native("Space Space", ["2", "6", "n", "1"], disk=colours,
                                   what="the linked game's board")
        # What the screen shows, in words: the game and its question.
        live = driver.find_element(By.ID, "screen-text")
        self.assertEqual(live.get_attribute("aria-live"), "polite")
        name = self.game_name(2)
        said = live.get_attribute("textContent")
        self.assertTrue(said.startswith(name + ". The question: "), said)
        self.assert_live_question(said, "Space Space", ["2", "6", "n", "1"], colours)
        # "A link to this game" gives the disk and the game being played.
        driver.find_element(By.ID, "link").click()
        box = driver.find_element(By.ID, "link-text")
        self.assertTrue(box.is_displayed())
        self.assertEqual(box.get_attribute("value"),
                         base_url + "?disk=colours&game=2&time=6&flash=n&board=1")
        # Esc in the box gives the keys back to the game.
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        self.assertEqual(driver.execute_script("return document.activeElement.id"), "canvas")
        moves = self.winning_moves()
        for i, key in enumerate(moves):
            self.press(key)
            if i == 3:
                said = live.get_attribute("textContent")
                self.assert_live_question(said, " ".join(["Space", "Space"] + moves[:i + 1]),
                                          ["2", "6", "n", "1"], colours)
        self.assert_matches_native(self.live_bingo_keys(), ["2", "6", "n", "1"], disk=colours,
                                   what="the linked game's bingo")
        self.assertRegex(live.get_attribute("textContent"), r"^Bingo in \d+:\d\d\. ")
        # The game list of the disk: the link names only the disk.
        driver.get(page_url(disk="teacher", lang="en"))
        wait_state("running")
        settle()
        # (The tool's disk has no title picture: the program starts at its menu.)
        self.assertEqual(driver.find_element(By.ID, "screen-text").get_attribute("textContent"),
                         "The menu: where are the games?")
        self.assert_matches_native("wait=0", disk=self.shelf_disk("teacher"),
                                   what="the linked disk's title")
        driver.find_element(By.ID, "link").click()
        self.assertEqual(driver.find_element(By.ID, "link-text").get_attribute("value"),
                         base_url + "?disk=teacher")

    def assert_live_question(self, said, keys, args, disk):
        """The live text's question is the one on the native player's screen."""
        dump = os.path.join(WORK, "live.json")
        subprocess.run([VORUR, "--headless", "--dir", disk, "--clock", "10:00:00", "--keys", keys,
                        "--dump", dump] + args, cwd=WORK, check=False, capture_output=True)
        with open(dump, encoding="utf-8") as f:
            row = json.load(f)["text"][23].strip()[::-1]
        question = said.split("The question: ", 1)[1].strip()
        self.assertTrue(self.shots.matches(row, question), (row, question))

    def test_14_a_link_to_a_disk_not_on_the_shelf_says_so(self):
        driver.get(page_url(disk="nosuch", game=2, time=6, flash="n", board=1, lang="en"))
        wait_state("running")
        self.assertIn('"nosuch"', self.message())
        self.assertTrue(driver.find_element(By.ID, "shelf").is_displayed())
        settle()
        self.assert_matches_native("wait=0", what="the sample title, not a game of another disk")

    # --- the page's language -----------------------------------------------------------

    PAGE_TEXTS = """
        var label = function (id) { return document.getElementById(id).closest('label').textContent.trim(); };
        return {lang: document.documentElement.lang, dir: document.documentElement.dir,
                folder: label('open-folder'), zip: label('open-zip'),
                mute: document.getElementById('mute').textContent,
                full: document.getElementById('full').textContent,
                fullTitle: document.getElementById('full').title,
                canvas: document.getElementById('canvas').getAttribute('aria-label'),
                left: document.querySelector('#keybar [data-code=ArrowLeft]').getAttribute('aria-label'),
                help: document.getElementById('help').textContent,
                live: document.getElementById('screen-text').textContent,
                sample: document.querySelector('#shelf-list button').textContent};"""
    ENGLISH_TEXTS = {"lang": "en", "dir": "ltr", "folder": "Open folder", "zip": "Open .zip",
                     "mute": "Sound on", "full": "Full screen", "fullTitle": "Full screen (F11)",
                     "canvas": "The game screen", "left": "Left",
                     "live": "The title screen. Press a key.", "sample": "The sample games"}
    HEBREW_TEXTS = {"lang": "he", "dir": "rtl", "folder": "פתיחת תיקייה",
                    "mute": "הצליל פועל", "full": "מסך מלא", "fullTitle": "מסך מלא (F11)",
                    "canvas": "מסך המשחק", "left": "שמאלה",
                    "live": "מסך הפתיחה. הקישו על מקש.", "sample": "משחקי הדוגמה"}

    def page_texts(self, **params):
        driver.get(page_url(**params))
        wait_state("running")
        wait_for("return document.getElementById('screen-text').textContent", "the live text")
        texts = driver.execute_script(self.PAGE_TEXTS)
        self.assertEqual(driver.execute_script("return vorurState.language"), texts["lang"])
        return texts

    def assert_texts(self, got, want, what):
        self.assertEqual({k: got[k] for k in want}, want, what)
        self.assertIn("Esc", got["help"], what)
        self.assertIn(".zip", got["zip"], what)

    def test_15_the_page_speaks_the_browsers_language_or_the_one_chosen(self):
        try:
            for accept, params, want, what in [
                    ("he-IL,he", {}, self.HEBREW_TEXTS, "a Hebrew browser"),
                    ("iw", {}, self.HEBREW_TEXTS, "Hebrew by its old code"),
                    (ENGLISH, {}, self.ENGLISH_TEXTS, "an English browser"),
                    ("fr-FR,de", {}, self.HEBREW_TEXTS, "no language the page has"),
                    ("fr-FR,en-GB", {}, self.ENGLISH_TEXTS, "English after another"),
                    ("he-IL,he", {"lang": "en"}, self.ENGLISH_TEXTS, "?lang=en"),
                    (ENGLISH, {"lang": "he"}, self.HEBREW_TEXTS, "?lang=he")]:
                with self.subTest(what):
                    browser_language(accept)
                    self.assert_texts(self.page_texts(**params), want, what)
            # A message in the page's language; the program's screens are its own.
            driver.get(page_url(disk="nosuch", lang="he", keys="Space", clock="10:00:00"))
            self.assertEqual(wait_state("script-done"), "script-done")
            self.assertIn("אין דיסק \"nosuch\"", self.message())
            self.assert_matches_native("Space", what="the drive menu under a Hebrew page")
            # The choice on the page is kept for the next visit, and a link's wins.
            browser_language("he-IL,he")
            self.page_texts()
            Select(driver.find_element(By.ID, "lang")).select_by_value("en")
            self.assert_texts(driver.execute_script(self.PAGE_TEXTS), self.ENGLISH_TEXTS,
                              "chosen on the page")
            self.assert_texts(self.page_texts(), self.ENGLISH_TEXTS, "the choice kept")
            self.assert_texts(self.page_texts(lang="he"), self.HEBREW_TEXTS, "a link over the choice")
        finally:
            driver.execute_script("localStorage.removeItem('vorur-lang')")
            browser_language(ENGLISH)

    # --- installing and accessibility ------------------------------------------------------

    def test_16_the_page_can_be_installed_on_a_secure_address_and_says_so_on_plain_http(self):
        driver.get(base_url)
        wait_state("running")
        manifest = wait_for(
            "return fetch(document.querySelector('link[rel=manifest]').href)"
            ".then(function (r) { return r.json(); })", "the manifest")
        self.assertEqual(manifest["display"], "standalone")
        for icon in manifest["icons"]:
            with urllib.request.urlopen(base_url + icon["src"]) as r:
                self.assertEqual(r.status, 200, icon["src"])
        errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
        self.assertEqual(errors.get("installabilityErrors"), [])
        self.assertFalse(driver.find_element(By.ID, "install-note").is_displayed())
        # The same page on the machine's own network address over plain http.
        address = own_network_address()
        if address is None:
            self.skipTest("this machine has no network address but its loopback")
        process, url = serve(SITE, address)
        try:
            driver.get(url + "?lang=en")
            wait_state("running")
            note = driver.find_element(By.ID, "install-note")
            self.assertTrue(note.is_displayed())
            self.assertIn("https", note.text)
        finally:
            os.kill(process.pid, signal.SIGTERM)
            process.wait()

    def tab_stops(self, count):
        """The elements Tab reaches one after another, from the page's start
        (a click on the page's name), each with whether its focus shows."""
        ActionChains(driver).click(driver.find_element(By.ID, "name")).perform()
        stops = []
        for _ in range(count):
            ActionChains(driver).send_keys(Keys.TAB).perform()
            stops.append(driver.execute_script("""
                var e = document.activeElement;
                var shown = e.matches(':focus-visible') &&
                    getComputedStyle(e.closest('label') || e).outlineStyle !== 'none';
                return [e.id || e.className || e.tagName, shown];"""))
        return stops

    def test_17_tab_goes_through_the_pages_controls_and_keys_go_to_the_game(self):
        self.assertEqual(self.open_test_page(keys="wait=0", clock="10:00:00", then="keys",
                                             keybar="1", lang="en"), "keys")
        settle()
        self.assertEqual(driver.execute_script("return document.activeElement.id"), "canvas")
        stops = self.tab_stops(18)
        order = [s[0] for s in stops]
        self.assertEqual(order[:8], ["open-folder", "open-zip", "keyboard", "mute", "shot",
                                     "keybar-toggle", "full", "link"])
        self.assertIn("lang", order)
        self.assertLess(order.index("lang"), order.index("disk"))
        self.assertLess(order.index("disk"), order.index("canvas"))
        self.assertGreater(len(order) - order.index("canvas"), 1, "Tab leaves the canvas")
        self.assertEqual(order[order.index("canvas") + 1], "BUTTON", "the key bar after the canvas")
        for what, shown in stops:
            self.assertTrue(shown, what + ": the focus does not show")
        # A key on a control of the page is the control's; Esc gives the keys
        # back to the game, where they play.
        driver.find_element(By.ID, "keybar-toggle").send_keys(Keys.SPACE)
        settle()
        self.assertFalse(driver.find_element(By.ID, "keybar").is_displayed())
        self.assert_matches_native("wait=0", what="Space on a button, not the game")
        ActionChains(driver).send_keys(Keys.ESCAPE).perform()
        self.assertEqual(driver.execute_script("return document.activeElement.id"), "canvas")
        self.press("Space")
        self.assert_matches_native("Space", what="Space on the canvas")

    def axe_violations(self):
        driver.execute_script(self.axe)
        result = driver.execute_async_script(
            "var done = arguments[0]; axe.run(document, {resultTypes: ['violations']})"
            ".then(function (r) { done(r.violations.map(function (v) {"
            "  return [v.id, v.impact, v.nodes.map(function (n) { return n.target.join(' '); })];"
            "})); }, function (e) { done([['axe', 'critical', [String(e)]]]); })")
        return [v for v in result if v[1] in ("serious", "critical")]

    def test_18_an_accessibility_checker_finds_nothing_serious(self):
        self.axe = axe_source()
        for what, params in [("Hebrew", {"lang": "he", "keybar": "1"}),
                             ("English", {"lang": "en", "keybar": "1"})]:
            with self.subTest(what):
                driver.get(page_url(**params))
                wait_state("running")
                settle()
                driver.find_element(By.ID, "link").click()
                self.assertEqual(self.axe_violations(), [])
        # The ended program's panel and a message.
        with self.subTest("the end"):
            driver.get(page_url(args="3 6 y 2", keys="Space Space Esc y", clock="10:00:00",
                                lang="he"))
            self.assertEqual(wait_state("ended", "script-done", "error"), "ended")
            self.assertEqual(self.axe_violations(), [])

    # --- the single file and offline ---------------------------------------------------

    def test_10_the_single_file_opens_from_file(self):
        driver.get("file://" + SINGLE + "?keys=Space&clock=10:00:00")
        self.assertEqual(wait_state("script-done"), "script-done")
        self.assert_matches_native("Space", what="the single file's drive menu")

    def test_98_a_new_version_of_the_page_shows_once_the_old_one_is_closed(self):
        driver.get(base_url)
        wait_state("running")
        driver.execute_async_script(
            "var done = arguments[0]; navigator.serviceWorker.ready.then(function () { done(true); })")
        driver.refresh()
        wait_for("return !!navigator.serviceWorker.controller", "the service worker")
        # A new version on the server: another page and its worker's version.
        page, worker = os.path.join(SITE, "index.html"), os.path.join(SITE, "sw.js")
        kept = {f: open(f, encoding="utf-8").read() for f in (page, worker)}
        shows_new = "return !!document.querySelector('meta[name=vorur-test-version]')"
        try:
            with open(page, "w", encoding="utf-8") as f:
                f.write(kept[page].replace("<head>", '<head><meta name="vorur-test-version">', 1))
            with open(worker, "w", encoding="utf-8") as f:
                f.write(re.sub(r'var VERSION = "[^"]*"', 'var VERSION = "test-new"', kept[worker]))
            # The visit that finds it still shows the version kept, whole.
            driver.get(base_url)
            wait_state("running")
            self.assertFalse(driver.execute_script(shows_new))
            # While it plays on, the browser finds the new version and fetches it.
            wait_for("return navigator.serviceWorker.getRegistration()"
                     ".then(function (r) { return !!(r && r.waiting); })", "the new version fetched")
            driver.refresh()
            wait_state("running")
            self.assertFalse(driver.execute_script(shows_new), "shown before the old page closed")
            # Once that page is closed, a visit shows the new one (the browser
            # takes the new worker on a moment after the close).
            deadline = time.time() + WAIT_S
            while True:
                old_tab = driver.current_window_handle
                driver.switch_to.new_window("tab")
                new_tab = driver.current_window_handle
                driver.switch_to.window(old_tab)
                driver.close()
                driver.switch_to.window(new_tab)
                time.sleep(0.2)
                driver.get(base_url)
                wait_state("running")
                if driver.execute_script(shows_new) or time.time() > deadline:
                    break
            self.assertTrue(driver.execute_script(shows_new), "the new version never showed")
        finally:
            for f, text in kept.items():
                with open(f, "w", encoding="utf-8") as out:
                    out.write(text)

    def test_99_the_page_works_offline_after_a_visit(self):
        driver.get(base_url)
        wait_state("running")
        driver.execute_async_script(
            "var done = arguments[0]; navigator.serviceWorker.ready.then(function () { done(true); })")
        driver.refresh()
        wait_state("running")
        wait_for("return !!navigator.serviceWorker.controller", "the service worker")
        # A disk of the shelf played once is kept with the page.
        driver.get(page_url(disk="teacher"))
        wait_state("running")
        self.assertEqual(driver.execute_script("return vorurState.shelfDisk"), "teacher")
        stop_server()
        driver.get(page_url(keys="Space", clock="10:00:00"))
        self.assertEqual(wait_state("script-done"), "script-done")
        self.assert_matches_native("Space", what="the drive menu offline")
        driver.get(page_url(disk="teacher", keys="Space Enter Space", clock="10:00:00"))
        self.assertEqual(wait_state("script-done"), "script-done")
        self.assert_matches_native("Space Enter Space", disk=self.shelf_disk("teacher"),
                                   what="the played shelf disk's list offline")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
