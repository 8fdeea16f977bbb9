#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""vorur-class as a program: its output and exit statuses, what its HTTP side
serves (only the class pages, with their headers), the WebSocket's origin
check and message limit, several disks. Pages from web/ with stand-ins for
the web build's drawing, so that no web build is needed.

usage: class_serve_test.py NATIVE_BUILD
"""
import asyncio
import http.client
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

import websockets
import websockets.exceptions

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NATIVE = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else os.path.join(ROOT, "build", "ci")
SERVER = os.path.join(NATIVE, "tools", "class", "vorur-class")
GAMES = os.path.join(NATIVE, "data", "games")
WORK = tempfile.mkdtemp(prefix="vorur-class-serve-")
SITE = os.path.join(WORK, "site")


def make_site():
    os.makedirs(SITE)
    for f in ["class.html", "class.js", "class.css", "language.js"]:
        shutil.copy(os.path.join(ROOT, "web", f), SITE)
    for f in ["messages.js", "vorur-class.js", "vorur-class.wasm"]:
        with open(os.path.join(SITE, f), "w") as out:
            out.write("stand-in\n")


def start(*args):
    p = subprocess.Popen([SERVER, "--site", SITE, "--no-browser", *args],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    lines = []
    while True:
        line = p.stdout.readline().strip()
        if not line:
            break
        lines.append(line)
        if "#teacher=" in line:
            break
    return p, lines


def stop(p, sig=signal.SIGTERM):
    p.send_signal(sig)
    status = p.wait(10)
    p.stdout.close()
    p.stderr.close()
    return status


class Program(unittest.TestCase):
    def test_output_and_exit_statuses(self):
        p, lines = start("--disk", GAMES, "--listen", "127.0.0.1", "--port", "0")
        self.assertEqual(len(lines), 2, lines)
        self.assertRegex(lines[0], r"^http://127\.0\.0\.1:\d+/$")
        self.assertRegex(lines[1], r"^http://127\.0\.0\.1:\d+/#teacher=[0-9a-f]{32}$")
        port = int(re.search(r":(\d+)/", lines[0]).group(1))
        # The port is taken: the second server cannot listen.
        q = subprocess.run([SERVER, "--site", SITE, "--no-browser", "--listen", "127.0.0.1",
                            "--port", str(port)], capture_output=True, text=True, timeout=10)
        self.assertEqual(q.returncode, 1, q.stderr)
        self.assertIn("cannot listen", q.stderr)
        self.assertEqual(stop(p, signal.SIGINT), 0)
        p, _ = start("--listen", "127.0.0.1", "--port", "0")  # the sample library by default
        self.assertEqual(stop(p), 0)
        for args, status in [(["--bogus"], 2), (["--port", "70000"], 2),
                             (["--disk", GAMES, "--disks", WORK], 2),
                             (["--disk", os.path.join(WORK, "none")], 1),
                             (["--listen", "not-an-address"], 1)]:
            r = subprocess.run([SERVER, "--site", SITE, "--no-browser", "--port", "0", *args],
                               capture_output=True, text=True, timeout=10)
            self.assertEqual(r.returncode, status, (args, r.stderr))


class Served(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shelf = os.path.join(WORK, "shelf")
        os.makedirs(shelf)
        for name in ["one", "two"]:
            shutil.copytree(GAMES, os.path.join(shelf, name))
        os.makedirs(os.path.join(shelf, "not-a-disk"))
        cls.server, lines = start("--disks", shelf, "--listen", "127.0.0.1", "--port", "0")
        cls.host = lines[-1].split("//")[1].split("/")[0]
        cls.token = lines[-1].split("#teacher=")[1]

    @classmethod
    def tearDownClass(cls):
        assert stop(cls.server) == 0

    def get(self, path):
        c = http.client.HTTPConnection(self.host, timeout=10)
        c.request("GET", path)
        r = c.getresponse()
        answer = r.status, dict(r.getheaders()), r.read()
        c.close()
        return answer

    def test_only_the_class_pages_with_their_headers(self):
        status, headers, body = self.get("/")
        self.assertEqual(status, 200)
        self.assertIn(b"join-code", body)
        self.assertEqual(headers["Referrer-Policy"], "no-referrer")
        self.assertIn("default-src 'self'", headers["Content-Security-Policy"])
        self.assertEqual(headers["X-Content-Type-Options"], "nosniff")
        self.assertEqual(self.get("/?join=123456")[0], 200)
        for path in ["/HBINDX.DAT", "/one/HBINDX.DAT", "/../class.html", "/index.html",
                     "/class.html", "/%2e%2e/etc/passwd"]:
            self.assertEqual(self.get(path)[0], 404, path)

    def test_the_socket_checks_origin_and_size(self):
        async def run():
            url = "ws://%s/ws" % self.host
            with self.assertRaises(websockets.exceptions.InvalidStatusCode) as e:
                async with websockets.connect(url, origin="http://evil.example"):
                    pass
            self.assertEqual(e.exception.status_code, 403)
            async with websockets.connect(url, origin="http://" + self.host) as ws:
                await ws.send(json.dumps({"type": "teacher", "v": 1, "token": self.token}))
                welcome = json.loads(await ws.recv())
                self.assertEqual([d["name"] for d in welcome["disks"]], ["one", "two"])
            # A refusal is said before the connection closes.
            async with websockets.connect(url) as ws:
                await ws.send(json.dumps({"type": "teacher", "v": 1, "token": "0" * 32}))
                self.assertEqual(json.loads(await asyncio.wait_for(ws.recv(), 5)),
                                 {"type": "error", "error": "teacher"})
                with self.assertRaises(websockets.exceptions.ConnectionClosed):
                    await asyncio.wait_for(ws.recv(), 5)
            async with websockets.connect(url) as ws:
                await ws.send(json.dumps({"type": "join", "v": 1, "code": "1", "name": "x" * 2000}))
                with self.assertRaises(websockets.exceptions.ConnectionClosed):
                    await asyncio.wait_for(ws.recv(), 5)
        asyncio.run(run())

    def test_hostile_clients_are_closed_and_the_class_plays_on(self):
        async def recv_type(ws, kind):
            while True:
                m = json.loads(await asyncio.wait_for(ws.recv(), 5))
                if m["type"] == kind:
                    return m

        async def recv_call(ws, n):
            while (await recv_type(ws, "call"))["call"] != n:
                pass
            return True

        async def closed(ws):
            try:
                while True:
                    await asyncio.wait_for(ws.recv(), 5)
            except websockets.exceptions.ConnectionClosed:
                return True

        async def run():
            url = "ws://%s/ws" % self.host
            teacher = await websockets.connect(url)
            await teacher.send(json.dumps({"type": "teacher", "v": 1, "token": self.token}))
            await recv_type(teacher, "welcome")
            await teacher.send(json.dumps({"type": "open", "disk": 0, "game": 1, "board": 3,
                                           "time": 6}))
            code = (await recv_type(teacher, "opened"))["code"]
            good = await websockets.connect(url)
            await good.send(json.dumps({"type": "join", "v": 1, "code": code, "name": "good"}))
            token = (await recv_type(good, "joined"))["token"]
            await teacher.send(json.dumps({"type": "start"}))
            self.assertTrue(await recv_call(good, 0))
            for what, messages in [
                    ("malformed", ["{\"type\":"]),
                    ("oversized", [json.dumps({"type": "join", "pad": "x" * 5000})]),
                    ("a claimed bingo", [json.dumps({"type": "join", "v": 1, "code": code, "name": "b"}),
                                         json.dumps({"type": "bingo"})]),
                    ("the caller's control", [json.dumps({"type": "join", "v": 1, "code": code, "name": "c"}),
                                              json.dumps({"type": "next"})]),
                    ("a flood", [json.dumps({"type": "join", "v": 1, "code": code, "name": "f"})] +
                     [json.dumps({"type": "answer", "call": 99, "square": 1, "token": token})] * 200)]:
                bad = await websockets.connect(url)
                try:
                    for m in messages:
                        await bad.send(m)
                except websockets.exceptions.ConnectionClosed:
                    pass
                self.assertTrue(await closed(bad), what)
            # The class goes on: the teacher calls and the good pupil hears it.
            await teacher.send(json.dumps({"type": "next"}))
            self.assertTrue(await recv_call(good, 1))
            await good.close()
            await teacher.close()
        asyncio.run(run())


if __name__ == "__main__":
    make_site()
    try:
        unittest.main(argv=[sys.argv[0]], verbosity=2)
    finally:
        shutil.rmtree(WORK, ignore_errors=True)
