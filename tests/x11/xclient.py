#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a desktop does to a window, for the window tests and benchmarks:

    xclient.py close WINDOW          ask the window to close (WM_DELETE_WINDOW);
                                     prints the moment it asked (ns since 1970)
    xclient.py drop WINDOW PATH...   drop files or folders on it (XDND, as a file manager)

WINDOW is an X window id (decimal or 0x hex). The drop waits for the
window's answer and exits 0 when it took the drop, 1 when it refused it or
did not answer, 2 when the window does not take drops at all.
"""
import sys
import time
import urllib.parse

from Xlib import X, Xatom, display, protocol

XDND_VERSION = 5


def atom(d, name):
    return d.intern_atom(name)


def close(d, win):
    delete = atom(d, "WM_DELETE_WINDOW")
    kind = atom(d, "WM_PROTOCOLS")
    # The moment the request leaves, for whoever times the window's end.
    print(time.time_ns(), flush=True)
    ev = protocol.event.ClientMessage(window=win, client_type=kind,
                                      data=(32, [delete, X.CurrentTime, 0, 0, 0]))
    win.send_event(ev, event_mask=0)
    d.flush()
    return 0


def next_event(d, until):
    while time.monotonic() < until:
        if d.pending_events():
            return d.next_event()
        time.sleep(0.005)
    return None


def drop(d, win, paths):
    aware = win.get_full_property(atom(d, "XdndAware"), X.AnyPropertyType)
    if aware is None:
        return 2
    version = min(XDND_VERSION, aware.value[0])
    root = d.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    uri_list = atom(d, "text/uri-list")
    selection = atom(d, "XdndSelection")
    source.set_selection_owner(selection, X.CurrentTime)
    body = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()
    geometry = win.get_geometry()
    origin = win.translate_coords(root, 0, 0)
    x, y = -origin.x + geometry.width // 2, -origin.y + geometry.height // 2

    def send(kind, data):
        ev = protocol.event.ClientMessage(window=win, client_type=atom(d, kind), data=(32, data))
        win.send_event(ev, event_mask=0)
        d.flush()

    send("XdndEnter", [source.id, version << 24, uri_list, 0, 0])
    send("XdndPosition", [source.id, 0, (x << 16) | y, X.CurrentTime, atom(d, "XdndActionCopy")])
    until = time.monotonic() + 5
    dropped = False
    while True:
        ev = next_event(d, until)
        if ev is None:
            return 1
        if ev.type == X.ClientMessage and ev.client_type == atom(d, "XdndStatus") and not dropped:
            if not ev.data[1][1] & 1:
                send("XdndLeave", [source.id, 0, 0, 0, 0])
                return 1
            send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
            dropped = True
        elif ev.type == X.SelectionRequest:
            prop = ev.property or ev.target
            ev.requestor.change_property(prop, ev.target, 8, body)
            reply = protocol.event.SelectionNotify(time=ev.time, requestor=ev.requestor,
                                                   selection=ev.selection, target=ev.target,
                                                   property=prop)
            ev.requestor.send_event(reply, event_mask=0)
            d.flush()
        elif ev.type == X.ClientMessage and ev.client_type == atom(d, "XdndFinished"):
            return 0 if version < 5 or ev.data[1][1] & 1 else 1


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("close", "drop"):
        print(__doc__, file=sys.stderr)
        return 64
    d = display.Display()
    win = d.create_resource_object("window", int(sys.argv[2], 0))
    status = close(d, win) if sys.argv[1] == "close" else drop(d, win, sys.argv[3:])
    # A round trip before leaving: the X server drops the requests it has not
    # yet read from a client whose connection has closed (it takes the hang-up
    # for an error), so a flushed request is not yet a handled one. Under
    # load, the close asked for just before the exit was now and then lost.
    d.sync()
    d.close()
    return status


if __name__ == "__main__":
    sys.exit(main())
