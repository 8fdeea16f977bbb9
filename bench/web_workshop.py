#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Figures of the page's teachers' workshop in headless Chromium: the room's
load time (from the click to the room ready, its files fetched and its
module compiled), the preview's delay from a keystroke to the board drawn,
the time to save a disk of 20 games as a .zip, and what each file of the page
weighs gzipped. The browser set-up is the page tests' (tests/web/page_test.py).

usage: bench/web_workshop.py [NATIVE_BUILD WEB_BUILD] [--runs N]
"""
import gzip
import importlib.util
import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
args = [a for a in sys.argv[1:] if not a.startswith("--")]
runs = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else 5
if "--runs" in sys.argv:
    args = [a for a in args if a != str(runs)]
sys.argv = [sys.argv[0]] + (args or [os.path.join(ROOT, "build", "ci"), os.path.join(ROOT, "build", "web")])
# The page tests' own modules (chromium.py) beside them.
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
_spec = importlib.util.spec_from_file_location(
    "workshop_test", os.path.join(ROOT, "tests", "web", "workshop_test.py"))
wt = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(wt)
pt = wt.pt
By = wt.By


def median(values):
    v = sorted(values)
    return v[len(v) // 2]


def weights():
    site = pt.BUILT_SITE
    parts = {"player": ["index.html", "language.js", "page.js", "zip.js", "style.css", "sw.js",
                        "messages.js", "manifest.webmanifest", "icon.svg", "vorur.js", "vorur.wasm",
                        "vorur.data"],
             "workshop": sorted("workshop/" + f for f in os.listdir(os.path.join(site, "workshop")))}
    total = 0
    for part, files in parts.items():
        sub = 0
        for f in files:
            data = open(os.path.join(site, f), "rb").read()
            g = len(gzip.compress(data, 9))
            sub += g
            print("  %-40s %8d bytes, %7d gzipped" % (f, len(data), g))
        print("%s: %d KB gzipped" % (part, sub // 1024))
        total += sub
    print("the whole page: %d KB gzipped" % (total // 1024))


def twenty_games(folder):
    source = os.path.join(wt.WORK, "twenty.toml")
    with open(source, "w", encoding="utf-8") as f:
        for n in range(1, 21):
            f.write("[[game]]\nnumber = %d\nname = \"משחק %d\"\nposition = %d\npairs = [\n" % (n, n, n))
            for q, a in wt.PAIRS * 2 + wt.PAIRS[:7]:
                f.write('  ["%s", "%s"],\n' % (q, a))
            f.write("]\n")
    r = wt.run([pt.VORUR_MAKE, "build", source, "-o", folder])
    assert r.returncode == 0, r.stderr
    return folder


def main():
    wt.setUpModule()
    try:
        d = pt.driver
        loads = []
        for _ in range(runs):
            d.get(wt.base + "?nosw=1&lang=en")
            pt.wait_for("return window.vorurState && vorurState.name === 'running'", "the player")
            d.find_element(By.ID, "room").click()
            loads.append(pt.wait_for("return vorurState.workshopReady && vorurState.workshopMs",
                                     "the workshop"))
            d.execute_cdp_cmd("Network.clearBrowserCache", {})
        print("workshop load: median %.0f ms of %d (min %.0f, max %.0f)"
              % (median(loads), runs, min(loads), max(loads)))

        wt.open_room()
        d.find_element(By.ID, "ws-new-disk").click()
        pt.wait_for("return vorurState.workshop && vorurState.workshop.disk", "a new disk")
        for i, (q, a) in enumerate(wt.PAIRS, 1):
            d.execute_script("document.getElementById('ws-q%d').value = arguments[0];"
                             "document.getElementById('ws-a%d').value = arguments[1];" % (i, i), q, a)
        d.execute_script("VorurWorkshop.stats.previews.length = 0")
        for k in range(runs * 4):
            wt.insert_text(d.find_element(By.ID, "ws-a1"), "מַנְגּוֹ" if k % 2 else "בָּנָנָה")
            pt.wait_for("return !VorurWorkshop.stats.busy", "the preview")
            time.sleep(0.05)
        delays = d.execute_script("return VorurWorkshop.stats.previews")
        print("preview after a keystroke: median %.0f ms of %d (max %.0f; %d ms of it the wait "
              "for the next keystroke)" % (median(delays), len(delays), max(delays), 60))

        d.execute_script("window.confirm = function () { return true; }")
        folder = twenty_games(os.path.join(wt.WORK, "twenty"))
        zip_path = os.path.join(wt.WORK, "twenty.zip")
        wt.zip_of(folder, zip_path)
        wt.give_file("ws-open-zip", zip_path)
        pt.wait_for("var w = vorurState.workshop; return w && w.disk === 'twenty' && w.games.length === 20",
                    "twenty games")
        saves = []
        for _ in range(runs):
            n = len(d.execute_script("return VorurWorkshop.stats.saves"))
            d.find_element(By.ID, "ws-download").click()
            saves.append(pt.wait_for("var s = VorurWorkshop.stats.saves; return s.length > %d && s[%d]"
                                     % (n, n), "the .zip"))
        print("a disk of 20 games saved as a .zip: median %.0f ms of %d" % (median(saves), runs))
        weights()
    finally:
        wt.tearDownModule()


if __name__ == "__main__":
    main()
