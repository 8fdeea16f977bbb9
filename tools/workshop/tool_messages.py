#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The tool's messages in the workshop's languages: a catalogue of
po/vorur-make/ as the JSON table the workshop's module translates with,
{"texts": {english: text}, "plurals": {singular: [one, other]}}.

  tool_messages.py PO OUT.json
"""
import json
import pathlib
import sys


def read_po(path):
    texts, plurals = {}, {}
    for block in path.read_text(encoding="utf-8").split("\n\n"):
        lines = [l for l in block.splitlines() if l and not l.startswith("#~")]
        if any(l.startswith("#,") and "fuzzy" in l for l in lines):
            continue
        fields, current = {}, None
        for l in lines:
            if l.startswith("#"):
                continue
            if l.startswith('"'):
                if current:
                    fields[current] += json.loads(l)
                continue
            key, _, value = l.partition(" ")
            current = key
            fields[key] = json.loads(value)
        msgid = fields.get("msgid")
        if not msgid:
            continue
        if "msgid_plural" in fields:
            forms = [fields.get("msgstr[0]"), fields.get("msgstr[1]")]
            if all(forms):
                plurals[msgid] = forms
        elif fields.get("msgstr"):
            texts[msgid] = fields["msgstr"]
    return {"texts": texts, "plurals": plurals}


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    table = read_po(pathlib.Path(sys.argv[1]))
    pathlib.Path(sys.argv[2]).write_text(json.dumps(table, ensure_ascii=False, sort_keys=True),
                                         encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
