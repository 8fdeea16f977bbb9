#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes the single-file web player: the page with its style sheet, texts,
icon and scripts written inside it, and the player built with everything
inside (wasm and the sample library), so that the one file opens from file://
with no server. A file has no manifest: it is not installed.

usage: inline_page.py PAGE_DIR PLAYER_JS MESSAGES_JS ICON_SVG OUT_HTML
"""
import base64
import re
import sys
from pathlib import Path


def script(text: str) -> str:
    # A script's text may not hold its own end tag.
    return "<script>\n" + text.replace("</script", "<\\/script") + "\n</script>"


def main() -> int:
    if len(sys.argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    page_dir, player, messages, icon, out = (Path(a) for a in sys.argv[1:6])
    html = (page_dir / "index.html").read_text(encoding="utf-8")
    style = (page_dir / "style.css").read_text(encoding="utf-8")
    icon_uri = "data:image/svg+xml;base64," + base64.b64encode(icon.read_bytes()).decode()
    parts = {
        '<link rel="icon" href="icon.svg" type="image/svg+xml">':
            '<link rel="icon" href="%s" type="image/svg+xml">' % icon_uri,
        '<link rel="manifest" href="manifest.webmanifest">': "",
        '<link rel="stylesheet" href="style.css">': "<style>\n" + style + "\n</style>",
        '<script src="messages.js"></script>': script(messages.read_text(encoding="utf-8")),
        '<script src="language.js"></script>': script((page_dir / "language.js").read_text(encoding="utf-8")),
        '<script src="zip.js"></script>': script((page_dir / "zip.js").read_text(encoding="utf-8")),
        '<script src="page.js"></script>': script((page_dir / "page.js").read_text(encoding="utf-8")),
        '<script src="vorur.js" async></script>': script(player.read_text(encoding="utf-8")),
    }
    for tag, inline in parts.items():
        if tag not in html:
            print(f"inline_page.py: {tag} is not in index.html", file=sys.stderr)
            return 1
        html = html.replace(tag, inline)
    if re.search(r'<(script|link)[^>]+(src|href)="(?!data:)', html):
        print("inline_page.py: the page still refers to a file", file=sys.stderr)
        return 1
    out.write_text(html, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
