#!/usr/bin/env python3
"""Copies one of the page's files into the browser build. A page (.html) goes without its
whole-line comments (// in its scripts, /* */ in its styles and scripts): they are for the people
who read the source, and every player would download them. A line with code on it stays whole.

Usage: web_page.py SOURCE DESTINATION
"""
import os
import shutil
import sys


def strip_comment_lines(text):
    kept, in_block = [], False
    for line in text.split("\n"):
        t = line.strip()
        if in_block:
            in_block = not t.endswith("*/")
            continue
        if t.startswith("//"):
            continue
        if t.startswith("/*") and "*/" not in t:
            in_block = True
            continue
        if t.startswith("/*") and t.endswith("*/") and t.index("*/") == len(t) - 2:
            continue
        kept.append(line)
    return "\n".join(kept)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    source, destination = sys.argv[1], sys.argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(destination)), exist_ok=True)
    if not source.endswith(".html"):
        shutil.copyfile(source, destination)
        return
    with open(source, encoding="utf-8") as f:
        text = strip_comment_lines(f.read())
    with open(destination + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    shutil.move(destination + ".tmp", destination)


if __name__ == "__main__":
    main()
