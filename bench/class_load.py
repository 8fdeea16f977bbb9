#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Load on the class server: simulated pupils on 127.0.0.1 (python3-websockets).

Starts vorur-class, opens CLASSES classes as their teachers, joins PUPILS pupils (each
named as its own address through X-Forwarded-For, as a proxy on this machine
would, so the per-address limits see separate devices), then calls for
SECONDS: at every call each pupil thinks a random moment and answers a
random square. Prints the time from an answer sent to its judgement shown
(p50, p95), the server's memory per pupil, and its CPU while the pupils think.

usage: class_load.py NATIVE_BUILD WEB_BUILD [--pupils N] [--seconds S] [--think S] [--classes K]
"""
import argparse
import asyncio
import json
import os
import random
import signal
import statistics
import subprocess
import sys
import time

import websockets

parser = argparse.ArgumentParser()
parser.add_argument("native")
parser.add_argument("web")
parser.add_argument("--pupils", type=int, default=200)
parser.add_argument("--seconds", type=float, default=20)
parser.add_argument("--think", type=float, default=2.0, help="the most a pupil thinks, seconds")
parser.add_argument("--classes", type=int, default=1, help="classes the pupils are shared among")
args = parser.parse_args()

SERVER = os.path.join(os.path.abspath(args.native), "tools", "class", "vorur-class")
GAMES = os.path.join(os.path.abspath(args.native), "data", "games")
SITE = os.path.join(os.path.abspath(args.web), "site")
CALL_S = args.think + 1.0


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_s(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


async def pupil(url, code, i, latencies, stop):
    headers = {"X-Forwarded-For": "10.%d.%d.%d" % (i >> 16 & 255, i >> 8 & 255, i & 255)}
    async with websockets.connect(url, extra_headers=headers, max_size=2 ** 20) as ws:
        await ws.send(json.dumps({"type": "join", "v": 1, "code": code, "name": "p%d" % i}))
        board = 0
        sent = {}
        pending = None
        while not stop.is_set():
            try:
                m = json.loads(await asyncio.wait_for(ws.recv(), 0.5))
            except asyncio.TimeoutError:
                continue
            if m["type"] == "board":
                board = m["size"] * m["size"]
            elif m["type"] == "call" and m.get("question") and not m.get("answered"):
                call = m["call"]
                if pending:
                    pending.cancel()

                async def think(call=call):
                    await asyncio.sleep(random.uniform(0, args.think))
                    sent[call] = time.perf_counter()
                    await ws.send(json.dumps({"type": "answer", "call": call, "square": random.randint(1, board)}))
                pending = asyncio.ensure_future(think())
            elif m["type"] == "judged" and m["call"] in sent:
                latencies.append(time.perf_counter() - sent.pop(m["call"]))
        if pending:
            pending.cancel()


async def main():
    proc = subprocess.Popen([SERVER, "--disk", GAMES, "--site", SITE, "--listen", "127.0.0.1",
                             "--port", "0", "--no-browser"], stdout=subprocess.PIPE, text=True)
    try:
        link = ""
        while "#teacher=" not in link:
            link = proc.stdout.readline().strip()
            if not link:
                raise SystemExit("vorur-class did not start")
        host = link.split("//")[1].split("/")[0]
        token = link.split("#teacher=")[1]
        url = "ws://%s/ws" % host
        base_rss = rss_kb(proc.pid)
        teachers = []
        codes = []
        for _ in range(args.classes):
            teacher = await websockets.connect(url, max_size=2 ** 22)
            teachers.append(teacher)
            await teacher.send(json.dumps({"type": "teacher", "v": 1, "token": token}))
            welcome = json.loads(await teacher.recv())
            game = next(g for g in welcome["disks"][0]["games"] if 5 in g["boards"])
            await teacher.send(json.dumps({"type": "open", "disk": 0, "game": game["number"], "board": 5,
                                           "time": 6, "flash": True}))
            while True:
                m = json.loads(await teacher.recv())
                if m["type"] == "opened":
                    codes.append(m["code"])
                    break
        latencies = []
        stop = asyncio.Event()
        tasks = [asyncio.ensure_future(pupil(url, codes[i % args.classes], i, latencies, stop))
                 for i in range(args.pupils)]
        for k, teacher in enumerate(teachers):
            want = len(range(k, args.pupils, args.classes))
            joined = 0
            while joined < want:
                m = json.loads(await asyncio.wait_for(teacher.recv(), 60))
                if m["type"] == "roster":
                    joined = len(m["pupils"])
        joined_rss = rss_kb(proc.pid)

        async def drain(teacher):
            while True:
                await teacher.recv()
        drainers = [asyncio.ensure_future(drain(t)) for t in teachers]
        for teacher in teachers:
            await teacher.send(json.dumps({"type": "start"}))
        cpu0, t0 = cpu_s(proc.pid), time.perf_counter()
        end = t0 + args.seconds
        while time.perf_counter() < end:
            await asyncio.sleep(min(CALL_S, max(0.0, end - time.perf_counter())))
            for teacher in teachers:
                await teacher.send(json.dumps({"type": "next"}))
        cpu = (cpu_s(proc.pid) - cpu0) / (time.perf_counter() - t0)
        stop.set()
        await asyncio.gather(*tasks, return_exceptions=True)
        for d in drainers:
            d.cancel()
        for teacher in teachers:
            await teacher.close()
        if not latencies:
            raise SystemExit("no answer was judged")
        lat = sorted(latencies)
        p50 = statistics.median(lat) * 1000
        p95 = lat[int(0.95 * (len(lat) - 1))] * 1000
        print("pupils: %d in %d classes, answers judged: %d, over %.0f s" %
              (args.pupils, args.classes, len(lat), args.seconds))
        print("answer to judged and shown: p50 %.2f ms, p95 %.2f ms" % (p50, p95))
        print("server memory: %d KiB at start, %.1f KiB a pupil" %
              (base_rss, (joined_rss - base_rss) / args.pupils))
        print("server CPU while the pupils think: %.1f %% of a core" % (cpu * 100))
    finally:
        proc.send_signal(signal.SIGTERM)
        status = proc.wait(10)
        if status != 0:
            raise SystemExit("vorur-class ended with status %d" % status)


asyncio.run(main())
