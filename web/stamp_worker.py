#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the page's service worker with the version of the page in it: a
digest of the files it keeps (its FILES list), read from the built site.

    stamp_worker.py SW_JS SITE_DIR OUT
"""
import hashlib
import re
import sys
from pathlib import Path


def main():
    source, site, out = Path(sys.argv[1]), Path(sys.argv[2]), Path(sys.argv[3])
    text = source.read_text()
    listed = re.search(r"var FILES = \[(.*?)\];", text, re.S)
    if not listed or "@PAGE_VERSION@" not in text:
        sys.exit(f"stamp_worker: {source} has no FILES list or no @PAGE_VERSION@")
    digest = hashlib.sha256()
    for name in re.findall(r'"([^"]+)"', listed.group(1)):
        if name == "./":  # the page itself is index.html
            continue
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    out.write_text(text.replace("@PAGE_VERSION@", digest.hexdigest()[:16]))


if __name__ == "__main__":
    main()
