#!/usr/bin/python3
"""Joins the per-alphabet WOFF subsets of a font back into one TTF.

Run once by hand (the build uses the committed TTF files and needs no network):
  npm pack @fontsource/marck-script @fontsource/cormorant-garamond
  merge_fonts.py MarckScript.ttf "Kestrum Script" "Regular" marck-script-{latin,latin-ext,cyrillic}-400-normal.woff
  merge_fonts.py Laurels.ttf "Laurels Medium" "Regular" cormorant-garamond-{latin,latin-ext,cyrillic}-600-normal.woff

A merged font is a modified version under the OFL: it must not carry a Reserved Font Name
(Marck Script reserves "Marck Script"), hence its own family name.
"""
import sys
import tempfile
import os
from fontTools.ttLib import TTFont
from fontTools.merge import Merger


def main():
    out, family, style, *inputs = sys.argv[1:]
    tmpdir = tempfile.mkdtemp()
    ttfs = []
    for i, path in enumerate(inputs):
        font = TTFont(path)
        font.flavor = None
        tmp = os.path.join(tmpdir, f"{i}.ttf")
        font.save(tmp)
        ttfs.append(tmp)
    merged = Merger().merge(ttfs)
    name = merged["name"]
    # The game looks the face up by this family name, so the name table carries exactly it.
    for rec in list(name.names):
        if rec.nameID in (16, 17, 21, 22):
            name.removeNames(nameID=rec.nameID)
    full = family if style == "Regular" else f"{family} {style}"
    ps = full.replace(" ", "-")
    for nid, text in ((1, family), (2, style), (3, f"Kestrum:{ps}"), (4, full), (6, ps)):
        name.setName(text, nid, 3, 1, 0x409)
        name.setName(text, nid, 1, 0, 0)
    merged.save(out)
    cmap = merged.getBestCmap()
    print(out, "glyphs:", len(merged.getGlyphOrder()), "A:", 0x41 in cmap, "Ж:", 0x416 in cmap)


if __name__ == "__main__":
    main()
