#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web player in headless Chromium: what a pupil waits for and what the
page costs while nobody presses a key.

    bench/web_page.py [--native DIR] [--web DIR] [--runs N] [--idle S]

Figures (the page served from 127.0.0.1, the browser's cache warm after the
first load; medians of N runs with every run printed beside):

  load to first frame     from the start of navigation to the first picture
                          drawn, and to the first one that is not all black
  key to changed frame    from a key's keydown to the frame it changed being
                          drawn on the canvas (a move of the frame on a board)
  idle main thread        the page's main-thread task time while a board with
                          its clock running waits for the pupil, as % of one core
  size                    vorur.wasm + vorur.js + vorur.data, and the whole
                          page, gzipped (-9)

A measurement, not a test: it fails only when it cannot run.
"""
import argparse
import gzip
import os
import signal
import socket
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def gz(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def serve(site):
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1",
                               str(port), "--directory", site],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(200):
        try:
            socket.create_connection(("127.0.0.1", port), timeout=1).close()
            return server, "http://127.0.0.1:%d/" % port
        except OSError:
            time.sleep(0.05)
    raise SystemExit("the server did not start")


def browser(profile):
    o = Options()
    o.binary_location = "/usr/bin/chromium"
    for a in ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--window-size=1024,800",
              "--user-data-dir=" + profile]:
        o.add_argument(a)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)


def wait(driver, script, timeout=20):
    deadline = time.time() + timeout
    while time.time() < deadline:
        v = driver.execute_script(script)
        if v:
            return v
        time.sleep(0.02)
    raise SystemExit("timed out: " + script)


def quiet(driver, seconds, timeout=20):
    deadline = time.time() + timeout
    last, since = -1, time.time()
    while time.time() < deadline:
        now = driver.execute_script("return vorurState.frames")
        if now != last:
            last, since = now, time.time()
        elif time.time() - since >= seconds:
            return
        time.sleep(0.02)
    raise SystemExit("the page did not settle")


def show(name, values, unit, fmt="%.1f"):
    values = list(values)
    print("%-22s %s %s   (%s)" % (name, fmt % statistics.median(values), unit,
                                   " ".join(fmt % v for v in values)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--idle", type=float, default=10.0)
    args = ap.parse_args()
    site = os.path.join(args.web, "site")

    program = ["vorur.wasm", "vorur.js", "vorur.data"]
    page = program + ["index.html", "page.js", "zip.js", "style.css", "sw.js"]
    sizes = {f: gz(os.path.join(site, f)) for f in page}
    print("%-22s %.1f KB   (%s)" % ("size, gzipped", sum(sizes[f] for f in program) / 1024,
                                   " ".join("%s %.1f" % (f, sizes[f] / 1024) for f in program)))
    print("%-22s %.1f KB" % ("whole page, gzipped", sum(sizes.values()) / 1024))

    server, url = serve(site)
    profile = tempfile.mkdtemp(prefix="vorur-web-bench-")
    driver = browser(profile)
    try:
        # The first load fills the browser's cache; the runs after it are a
        # returning pupil's.
        first_frames, first_pictures = [], []
        for run in range(args.runs + 1):
            driver.get(url + "?nosw=1")
            wait(driver, "return window.vorurState && vorurState.firstPictureMs")
            frame, picture = driver.execute_script(
                "return [vorurState.firstFrameMs, vorurState.firstPictureMs]")
            if run > 0:
                first_frames.append(frame)
                first_pictures.append(picture)
        show("load to first frame", first_frames, "ms")
        show("load to first picture", first_pictures, "ms")

        # A 5 x 5 board with a 3-minute clock; the page's own keys.
        driver.get(url + "?nosw=1&args=1+1+y+3")
        wait(driver, "return window.vorurState && vorurState.name === 'running'")
        time.sleep(0.5)
        for key in (" ", " "):
            ActionChains(driver).send_keys(key).perform()
            time.sleep(0.5)
        # The board is dealt square by square (90 ms each on 5 x 5), and keys
        # wait meanwhile: the moves begin once the page has drawn nothing new
        # for half a second.
        quiet(driver, 0.5)
        latencies = []
        for i in range(args.runs * 4):
            driver.execute_script("vorurState.latencies = []")
            ActionChains(driver).send_keys(Keys.ARROW_RIGHT if i % 8 < 4 else Keys.ARROW_LEFT).perform()
            latencies.append(wait(driver, "return vorurState.latencies.length && vorurState.latencies[0]"))
            time.sleep(0.15)
        show("key to changed frame", latencies, "ms")
        print("%-22s %.1f ms" % ("  one display frame", 1000 / 60))

        driver.execute_cdp_cmd("Performance.enable", {})
        idle = []
        for _ in range(max(1, args.runs // 2)):
            def task_s():
                metrics = driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
                return next(m["value"] for m in metrics if m["name"] == "TaskDuration")
            t0, w0 = task_s(), time.monotonic()
            time.sleep(args.idle)
            t1, w1 = task_s(), time.monotonic()
            idle.append(100.0 * (t1 - t0) / (w1 - w0))
        show("idle main thread", idle, "% of a core", "%.2f")
    finally:
        driver.quit()
        os.kill(server.pid, signal.SIGTERM)
        server.wait()


if __name__ == "__main__":
    main()
