#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web player in headless Chromium: what a pupil waits for and what the
page costs while nobody presses a key.

    bench/web_page.py [--web DIR] [--runs N] [--idle S] [--school]

Figures (the page served from 127.0.0.1; medians of N runs with their spread
and every run printed beside):

  first visit             from the start of navigation to the first picture
                          drawn, and to the first one that is not all black,
                          with the browser's cache emptied before each load
  return visit            the same with the cache of the visits before
  key to changed frame    from a key's keydown to the frame it changed being
                          drawn on the canvas (a move of the frame on a board)
  idle main thread        the page's main-thread task time while a board with
                          its clock running waits for the pupil, as % of one core
  size                    vorur.wasm + vorur.js + vorur.data, and the whole
                          page, gzipped (-9), file by file

--school measures a low-end school computer on a school network: DevTools
CPU throttling at 4x and the network at 10 Mbit/s each way with 40 ms of
latency (--cpu-slowdown, --mbits and --latency set them one by one).

A measurement, not a test: it fails only when it cannot run.
"""
import argparse
import functools
import gzip
import http.server
import io
import os
import statistics
import sys
import tempfile
import threading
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


class Handler(http.server.SimpleHTTPRequestHandler):
    """The site's files, gzipped (-6) for a browser that takes it, as a web
    host serves them; plain with --plain."""
    gzip = True

    def log_message(self, *args):
        pass

    def send_head(self):
        path = self.translate_path(self.path)
        if (not self.gzip or "gzip" not in self.headers.get("Accept-Encoding", "")
                or not os.path.isfile(path)):
            return super().send_head()
        with open(path, "rb") as f:
            body = gzip.compress(f.read(), 6)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Last-Modified", self.date_time_string(int(os.path.getmtime(path))))
        self.end_headers()
        return io.BytesIO(body)


def serve(site, compressed):
    handler = functools.partial(Handler, directory=site)
    Handler.gzip = compressed
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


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


def show(name, values, unit, fmt="%.1f", goal=""):
    values = list(values)
    spread = (fmt + "-" + fmt) % (min(values), max(values))
    print("%-24s %s %s  spread %s%s   (%s)" % (
        name, fmt % statistics.median(values), unit, spread, ("  goal " + goal) if goal else "",
        " ".join(fmt % v for v in values)))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--idle", type=float, default=10.0)
    ap.add_argument("--school", action="store_true",
                    help="CPU throttled 4x, 10 Mbit/s with 40 ms latency")
    ap.add_argument("--cpu-slowdown", type=float, default=1.0)
    ap.add_argument("--mbits", type=float, default=0.0, help="0: the network as it is")
    ap.add_argument("--latency", type=float, default=0.0, help="ms")
    ap.add_argument("--plain", action="store_true", help="serve the files uncompressed")
    args = ap.parse_args()
    if args.school:
        args.cpu_slowdown, args.mbits, args.latency = 4.0, 10.0, 40.0
    site = os.path.join(args.web, "site")

    program = ["vorur.wasm", "vorur.js", "vorur.data"]
    # Every file the site holds: what a first visit with the service worker fetches.
    page = program + sorted(f for f in os.listdir(site) if f not in program)
    sizes = {f: gz(os.path.join(site, f)) for f in page}
    print("%-22s %.1f KB   (%s)" % ("size, gzipped", sum(sizes[f] for f in program) / 1024,
                                   " ".join("%s %.1f" % (f, sizes[f] / 1024) for f in program)))
    print("%-22s %.1f KB   (%s)" % ("whole page, gzipped", sum(sizes.values()) / 1024,
                                    " ".join("%s %.1f" % (f, sizes[f] / 1024) for f in page
                                             if f not in program)))
    print("%-22s %.1f KB   (%s)" % ("whole page, as stored",
                                    sum(os.path.getsize(os.path.join(site, f)) for f in page) / 1024,
                                    " ".join("%s %.1f" % (f, os.path.getsize(os.path.join(site, f))
                                                          / 1024) for f in page)))
    print("conditions: CPU %gx slower, network %s, files served %s; %d cores, load %.1f" % (
        args.cpu_slowdown, "%g Mbit/s, %g ms" % (args.mbits, args.latency) if args.mbits
        else "as it is", "plain" if args.plain else "gzipped", len(os.sched_getaffinity(0)),
        os.getloadavg()[0]))

    server, url = serve(site, not args.plain)
    profile = tempfile.mkdtemp(prefix="vorur-web-bench-")
    driver = browser(profile)
    try:
        if args.cpu_slowdown != 1.0:
            driver.execute_cdp_cmd("Emulation.setCPUThrottlingRate", {"rate": args.cpu_slowdown})
        driver.execute_cdp_cmd("Network.enable", {})
        if args.mbits:
            bytes_per_s = args.mbits * 1e6 / 8
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": args.latency, "downloadThroughput": bytes_per_s,
                "uploadThroughput": bytes_per_s})

        def load():
            driver.get(url + "?nosw=1")
            wait(driver, "return window.vorurState && vorurState.firstPictureMs", 60)
            return driver.execute_script(
                "return [vorurState.firstFrameMs, vorurState.firstPictureMs]")

        # A first visit: nothing kept, not even the compiled program.
        first = []
        for _ in range(args.runs):
            driver.get("about:blank")
            driver.execute_cdp_cmd("Network.clearBrowserCache", {})
            first.append(load())
        show("first visit: frame", (f for f, _ in first), "ms", goal="1000")
        show("first visit: picture", (p for _, p in first), "ms", goal="1000")
        # A returning pupil's: the cache of the visits before.
        again = [load() for _ in range(args.runs)]
        show("return visit: frame", (f for f, _ in again), "ms", goal="250")
        show("return visit: picture", (p for _, p in again), "ms", goal="250")
        # The same with the page's service worker (what a pupil has): it asks
        # the network first and keeps what it gets.
        driver.get(url)
        wait(driver, "return navigator.serviceWorker.controller || "
                     "(navigator.serviceWorker.ready.then(() => location.reload()), false)", 60)
        served = []
        for _ in range(args.runs):
            driver.get(url)
            wait(driver, "return window.vorurState && vorurState.firstPictureMs", 60)
            served.append(driver.execute_script("return vorurState.firstPictureMs"))
        show("return visit, worker", served, "ms", goal="250")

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
        show("key to changed frame", latencies, "ms", goal="%.1f (one display frame)" % (1000 / 60))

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
        show("idle main thread", idle, "% of a core", "%.2f", goal="0.05")
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
