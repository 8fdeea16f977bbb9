#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web page's own texts and their translations.

  page_messages.py pot WEB_DIR OUT.pot   the page's messages: t("...") in
                                         page.js, class.js and the workshop's scripts
                                         (workshop/*.js), and in index.html and class.html
                                         the text
                                         of each element marked data-t and
                                         every title and aria-label
  page_messages.py js PO OUT.js          messages.js: the translations of a
                                         catalogue for the page's t()
  page_messages.py json PO OUT.json      a catalogue (the tool's) as the table
                                         of the workshop's module, plural
                                         forms too
"""
import html.parser
import json
import pathlib
import subprocess
import sys
import tempfile

TRANSLATED_ATTRIBUTES = ("title", "aria-label")
PAGES = ("index.html", "class.html")  # the player's page, the class pages
SCRIPTS = ("page.js", "class.js")


class PageTexts(html.parser.HTMLParser):
    """The translated texts of index.html, in the order of the page."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.texts = []
        self.open = []  # for each open element: its text so far, or None when not marked

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        for name in TRANSLATED_ATTRIBUTES:
            if a.get(name):
                self.add(a[name])
        if tag in ("meta", "link", "input", "br", "img"):
            return
        self.open.append([] if "data-t" in a else None)

    def handle_endtag(self, tag):
        if tag in ("meta", "link", "input", "br", "img") or not self.open:
            return
        text = self.open.pop()
        if text is not None:
            self.add("".join(text))

    def handle_data(self, data):
        for t in self.open:
            if t is not None:
                t.append(data)

    def add(self, text):
        if text and text not in self.texts:
            self.texts.append(text)


def po_string(text):
    return json.dumps(text, ensure_ascii=False)


def write_pot(web_dir, out):
    page = PageTexts()
    for name in PAGES:
        page.feed((web_dir / name).read_text(encoding="utf-8"))
    with tempfile.TemporaryDirectory() as tmp:
        html_pot = pathlib.Path(tmp) / "html.pot"
        js_pot = pathlib.Path(tmp) / "js.pot"
        entries = ['msgid ""\nmsgstr ""\n"Content-Type: text/plain; charset=UTF-8\\n"\n']
        for text in page.texts:
            entries.append("msgid %s\nmsgstr \"\"\n" % po_string(text))
        html_pot.write_text("\n".join(entries), encoding="utf-8")
        subprocess.run(["xgettext", "--language=JavaScript", "--from-code=UTF-8", "--keyword=t", "--keyword=tl",
                        "--no-location", "--force-po", "-o", str(js_pot),
                        *[str(web_dir / name) for name in SCRIPTS]]
                       + [str(p) for p in sorted((web_dir / "workshop").glob("*.js"))],
                       check=True)
        subprocess.run(["msgcat", "--use-first", "--no-location", "-o", str(out), str(html_pot),
                        str(js_pot)], check=True)


def po_entries(path):
    """The fields of each translated, not fuzzy entry of a catalogue."""
    entries = []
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
        if fields.get("msgid"):
            entries.append(fields)
    return entries


def read_po(path):
    """{msgid: msgstr} of the translated, not fuzzy entries of a catalogue."""
    return {f["msgid"]: f["msgstr"] for f in po_entries(path) if f.get("msgstr")}


def read_po_plurals(path):
    """{"texts": {msgid: msgstr}, "plurals": {msgid: [one, other]}}: the table
    the workshop's module translates the tool's messages with."""
    plurals = {}
    for f in po_entries(path):
        forms = [f.get("msgstr[0]"), f.get("msgstr[1]")]
        if "msgid_plural" in f and all(forms):
            plurals[f["msgid"]] = forms
    return {"texts": read_po(path), "plurals": plurals}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("pot", "js", "json"):
        sys.stderr.write(__doc__)
        return 2
    if sys.argv[1] == "pot":
        write_pot(pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3]))
        return 0
    po = pathlib.Path(sys.argv[2])
    if sys.argv[1] == "json":
        pathlib.Path(sys.argv[3]).write_text(
            json.dumps(read_po_plurals(po), ensure_ascii=False, sort_keys=True), encoding="utf-8")
        return 0
    language = po.stem
    table = read_po(po)
    pathlib.Path(sys.argv[3]).write_text(
        "// The page's texts in its other languages, made from po/vorur-page/ by page_messages.py.\n"
        "var VorurMessages = " + json.dumps({language: table}, ensure_ascii=False, indent=0,
                                            sort_keys=True) + ";\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
