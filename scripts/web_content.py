#!/usr/bin/env python3
"""Packs the game's content for the browser build, smaller than the tree's own copy.

- Fonts keep only the glyphs of the characters the content's texts use (scenes, templates,
  localized messages), printable ASCII and the glyphs those are built from. Glyph numbers stay as
  they were, so the metrics remain valid; the character map names only the kept characters and
  the kerning table only pairs of kept glyphs; tables the renderer never reads (hinting,
  substitutions, glyph names, the second kerning table) are left out.
- JSON is written without spaces.
- Sounds stay behind: the browser game makes every effect from code (base/GameSounds.cpp), the
  same samples as the files (a native test holds each file in Sounds/ to its recipe).
- Notes (*.md) stay behind.
- The wall catalogue goes as one text, Walls/catalogue.pack (wallfile/CataloguePack.h), in place
  of its layout files and the par table: the page unpacks it into the same files before the game
  starts. Only a file this script can write again byte for byte from what it packs is packed
  (wallfile::wallFileText's shape); anything else stays a file. A native test unpacks this
  script's pack with the game's code and holds every file to the tree's own.

Usage: web_content.py SOURCE_DIR OUT_DIR
       web_content.py --pack-walls WALLS_DIR PACK_FILE   (only the wall pack)

Usage: web_content.py SOURCE_DIR OUT_DIR
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys

# GPOS goes too: the renderer then kerns from the older kern table, which has the same pairs.
DROP_TABLES = {b'FFTM', b'GDEF', b'GPOS', b'GSUB', b'cvt ', b'fpgm', b'prep', b'gasp', b'hdmx', b'LTSH', b'VDMX', b'name'}


def texts_of(value, out):
    if isinstance(value, str):
        out.update(value)
    elif isinstance(value, dict):
        for v in value.values():
            texts_of(v, out)
    elif isinstance(value, list):
        for v in value:
            texts_of(v, out)


def cmap_lookup(cmap):
    """Character -> glyph from the Unicode subtable (format 4 or 12)."""
    count = struct.unpack_from('>H', cmap, 2)[0]
    best = None
    for i in range(count):
        pid, eid, off = struct.unpack_from('>HHI', cmap, 4 + 8 * i)
        fmt = struct.unpack_from('>H', cmap, off)[0]
        if (pid, eid) in ((3, 10), (0, 4)) and fmt == 12:
            best = (off, fmt)
            break
        if (pid, eid) in ((3, 1), (0, 3)) and fmt == 4 and best is None:
            best = (off, fmt)
    if best is None:
        raise SystemExit('font: no Unicode character map')
    off, fmt = best
    glyphs = {}
    if fmt == 4:
        segs = struct.unpack_from('>H', cmap, off + 6)[0] // 2
        ends = struct.unpack_from('>%dH' % segs, cmap, off + 14)
        starts = struct.unpack_from('>%dH' % segs, cmap, off + 16 + 2 * segs)
        deltas = struct.unpack_from('>%dh' % segs, cmap, off + 16 + 4 * segs)
        ranges_at = off + 16 + 6 * segs
        ranges = struct.unpack_from('>%dH' % segs, cmap, ranges_at)
        for s in range(segs):
            for c in range(starts[s], ends[s] + 1):
                if c == 0xFFFF:
                    continue
                if ranges[s] == 0:
                    g = (c + deltas[s]) & 0xFFFF
                else:
                    at = ranges_at + 2 * s + ranges[s] + 2 * (c - starts[s])
                    g = struct.unpack_from('>H', cmap, at)[0]
                    if g:
                        g = (g + deltas[s]) & 0xFFFF
                if g:
                    glyphs[c] = g
    else:
        groups = struct.unpack_from('>I', cmap, off + 12)[0]
        for i in range(groups):
            a, b, g0 = struct.unpack_from('>III', cmap, off + 16 + 12 * i)
            for c in range(a, b + 1):
                glyphs[c] = g0 + c - a
    return glyphs


def search_header(count, unit):
    """The binary-search fields of a cmap format 4 or kern format 0 table."""
    power, log = 1, 0
    while power * 2 <= count:
        power, log = power * 2, log + 1
    return power * unit, log, count * unit - power * unit


def character_map(by_char, chars):
    """A cmap of one format 4 subtable (Windows Unicode BMP) mapping only the kept characters;
    None when one of them is past the BMP (the font's own map then stays)."""
    pairs = sorted((ord(c), by_char[ord(c)]) for c in chars if ord(c) in by_char)
    if any(c > 0xFFFE for c, _ in pairs):
        return None
    segments = []  # [start, end, delta]: runs where character and glyph both go up by one
    for c, g in pairs:
        if segments and segments[-1][1] == c - 1 and (segments[-1][2] + c) & 0xFFFF == g:
            segments[-1][1] = c
        else:
            segments.append([c, c, (g - c) & 0xFFFF])
    segments.append([0xFFFF, 0xFFFF, 1])
    n = len(segments)
    search, selector, shift = search_header(n, 2)
    body = struct.pack('>HHHH', 2 * n, search, selector, shift)
    body += struct.pack('>%dH' % n, *[e for _, e, _ in segments]) + b'\0\0'
    body += struct.pack('>%dH' % n, *[st for st, _, _ in segments])
    body += struct.pack('>%dH' % n, *[d for _, _, d in segments])
    body += struct.pack('>%dH' % n, *([0] * n))
    sub = struct.pack('>HHH', 4, 6 + len(body), 0) + body
    return bytearray(struct.pack('>HHHHI', 0, 1, 3, 1, 12) + sub)


def kerning(kern, keep):
    """The kern table with only its first subtable, and of that only pairs of kept glyphs; the
    table as it is when its first subtable is not the horizontal pair list."""
    if len(kern) < 18 or struct.unpack_from('>H', kern, 2)[0] < 1:
        return kern
    version, length, coverage, count = struct.unpack_from('>HHHH', kern, 4)
    if coverage >> 8 != 0 or 14 + 6 * count > len(kern) - 4:
        return kern
    pairs = [struct.unpack_from('>HHh', kern, 18 + 6 * i) for i in range(count)]
    kept = [p for p in pairs if p[0] in keep and p[1] in keep]
    search, selector, shift = search_header(len(kept), 6)
    sub = struct.pack('>HHHHHHH', version, 14 + 6 * len(kept), coverage, len(kept), search, selector, shift)
    sub += b''.join(struct.pack('>HHh', *p) for p in kept)
    return bytearray(struct.pack('>HH', 0, 1) + sub)


def components(glyph):
    """The glyphs a composite glyph is made of."""
    if len(glyph) < 10 or struct.unpack_from('>h', glyph, 0)[0] >= 0:
        return []
    out, at = [], 10
    while True:
        flags, index = struct.unpack_from('>HH', glyph, at)
        out.append(index)
        at += 4 + (4 if flags & 0x0001 else 2)
        if flags & 0x0008:
            at += 2
        elif flags & 0x0040:
            at += 4
        elif flags & 0x0080:
            at += 8
        if not flags & 0x0020:
            return out


def subset_font(data, chars):
    count = struct.unpack_from('>H', data, 4)[0]
    tables = {}
    for i in range(count):
        tag, _, off, length = struct.unpack_from('>4sIII', data, 12 + 16 * i)
        tables[tag] = bytearray(data[off:off + length])
    head, maxp = tables[b'head'], tables[b'maxp']
    glyph_count = struct.unpack_from('>H', maxp, 4)[0]
    long_loca = struct.unpack_from('>h', head, 50)[0] == 1
    loca = tables[b'loca']
    offsets = (struct.unpack_from('>%dI' % (glyph_count + 1), loca) if long_loca else
               [2 * o for o in struct.unpack_from('>%dH' % (glyph_count + 1), loca)])
    glyf = tables[b'glyf']
    by_char = cmap_lookup(tables[b'cmap'])
    keep = {0} | {by_char[ord(c)] for c in chars if ord(c) in by_char}
    todo = list(keep)
    while todo:
        g = todo.pop()
        for part in components(glyf[offsets[g]:offsets[g + 1]]):
            if part not in keep and part < glyph_count:
                keep.add(part)
                todo.append(part)
    new_glyf, new_offsets = bytearray(), []
    for g in range(glyph_count):
        new_offsets.append(len(new_glyf))
        if g in keep:
            new_glyf += glyf[offsets[g]:offsets[g + 1]]
            new_glyf += b'\0' * (-len(new_glyf) % 4)
    new_offsets.append(len(new_glyf))
    # The metrics of glyphs left out are never asked for: zeros, which pack to nothing.
    metrics = struct.unpack_from('>H', tables[b'hhea'], 34)[0]
    hmtx = tables[b'hmtx']
    for g in range(glyph_count):
        if g in keep:
            continue
        if g < metrics:
            hmtx[4 * g:4 * g + 4] = b'\0\0\0\0'
        elif 4 * metrics + 2 * (g - metrics) + 2 <= len(hmtx):
            at = 4 * metrics + 2 * (g - metrics)
            hmtx[at:at + 2] = b'\0\0'
    cmap = character_map(by_char, chars)
    if cmap is not None:
        tables[b'cmap'] = cmap
    if b'kern' in tables:
        tables[b'kern'] = kerning(tables[b'kern'], keep)
    tables[b'glyf'] = new_glyf
    tables[b'loca'] = bytearray(struct.pack('>%dI' % len(new_offsets), *new_offsets))
    struct.pack_into('>h', head, 50, 1)
    # Glyph names go: a version 3 table has none.
    post = tables[b'post']
    tables[b'post'] = bytearray(struct.pack('>I', 0x00030000) + post[4:32])
    for tag in DROP_TABLES:
        tables.pop(tag, None)
    return build_font(data[:4], tables), len(keep)


def checksum(b):
    b = bytes(b) + b'\0' * (-len(b) % 4)
    return sum(struct.unpack('>%dI' % (len(b) // 4), b)) & 0xFFFFFFFF


def build_font(version, tables):
    tags = sorted(tables)
    n = len(tags)
    power = 1
    while power * 2 <= n:
        power *= 2
    header = bytearray(version + struct.pack('>HHHH', n, power * 16, power.bit_length() - 1, n * 16 - power * 16))
    tables[b'head'][8:12] = b'\0\0\0\0'
    at = 12 + 16 * n
    directory, body = bytearray(), bytearray()
    for tag in tags:
        t = bytes(tables[tag])
        directory += struct.pack('>4sIII', tag, checksum(t), at + len(body), len(t))
        body += t + b'\0' * (-len(t) % 4)
    font = header + directory + body
    adjust = (0xB1B0AFBA - checksum(font)) & 0xFFFFFFFF
    head_at = struct.unpack_from('>I', directory, 16 * tags.index(b'head') + 8)[0]
    struct.pack_into('>I', font, head_at + 8, adjust)
    return bytes(font)

# The fixture kinds in puzzle::kPieceKinds's order, which the pack's letters follow (A first).
PIECE_KINDS = ['AirCon_2x1', 'Door_1x2', 'Door_2x2', 'FlowerBox_1x1', 'FlowerBox_2x1', 'Lamp_1x1',
               'Pipe_1x2', 'Shutters_1x2', 'Sign_2x1', 'Vent_1x1', 'Window_1x1', 'Window_1x2',
               'Window_2x1', 'Window_2x2']
PACK_DIGITS = '0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ'
PACKED_WALL = re.compile(r'^([1-9][0-9]*)x([1-9][0-9]*)(/filled)?/([1-9][0-9]*)\.json$')


def wall_template(width, height, start, pieces):
    """The template wallfile::wallTemplate writes, key for key."""
    cx, cz = -width / 2.0, -height / 2.0
    env = [{'name': 'Start', 'tag': 'PainterStartPos', 'position': [start[0], 0, start[1]],
            'components': [{'type': 'KyHomeObject', 'size_x': 1, 'size_y': 1}]}]
    env += [{'template': 'Fixtures/' + PIECE_KINDS[k], 'position': [x, 0, z]} for k, x, z in pieces]
    board = {'name': 'Board', 'scale': [width, 1, height], 'components': [
        {'type': 'MeshRenderer', 'mesh': 'quad', 'color': [0.8, 0.78, 0.74, 1]},
        {'type': 'KyBoderHelper'},
        {'type': 'KyBoderManager', 'tileTemplate': 'Tiles/Tile', 'painterTemplate': 'Painter/Painter',
         'tilesParent': {'ref': 'Tiles'}, 'environmentParent': {'ref': 'Environment'}}]}
    return {'name': 'Wall', 'components': [{'type': 'Ky_Wall_Manager', 'board': {'ref': 'Board'}}],
            'children': [board, {'name': 'Tiles', 'position': [cx, 0, cz]},
                         {'name': 'Environment', 'position': [cx, 0, cz],
                          'components': [{'type': 'Ky_Start_Pos', 'board': {'ref': 'Board'}}],
                          'children': env}]}


def compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(',', ':'))


def packed_wall(text, width, height):
    """The pack's start-and-fixtures field for a wall file, or None when the file is not exactly
    what wallfile writes for its wall (or its fixtures are not in row order)."""
    try:
        j = json.loads(text)
        env = j['children'][2]['children']
        start = (env[0]['position'][0], env[0]['position'][2])
        pieces = [(PIECE_KINDS.index(e['template'][len('Fixtures/'):]), e['position'][0], e['position'][2])
                  for e in env[1:]]
    except (ValueError, KeyError, IndexError, TypeError):
        return None
    if not all(isinstance(v, int) and 0 <= v < 16 for v in start):
        return None
    if compact(wall_template(width, height, start, pieces)) + '\n' != text:
        return None
    out, cell = '%x%x' % start, -1
    for k, x, z in pieces:
        at = z * width + x
        if at <= cell:
            return None
        gap = at - cell - 1
        out += chr(ord('A') + k) + '_' * (gap // 62) + PACK_DIGITS[gap % 62]
        cell = at
    return out


def par_table_text(table):
    """wallfile::parTableText."""
    lines = [' %s: {"par":%d,"solution":%s}' % (json.dumps(p), e['par'], json.dumps(e['solution']))
             for p, e in sorted(table.items())]
    return '{\n' + ',\n'.join(lines) + '\n}\n' if lines else '{}\n'


def pack_walls(walls_dir):
    """(the pack's text, the files it stands for, relative to walls_dir)."""
    folders = {}
    for root, _, files in os.walk(walls_dir):
        for f in files:
            rel = os.path.relpath(os.path.join(root, f), walls_dir).replace(os.sep, '/')
            m = PACKED_WALL.match(rel)
            if not m:
                continue
            rows, columns = int(m.group(1)), int(m.group(2))
            with open(os.path.join(walls_dir, rel), encoding='utf-8') as fh:
                field = packed_wall(fh.read(), columns, rows)
            if field is not None:
                folder = rel[:rel.rfind('/')]
                folders.setdefault(folder, (columns, rows, []))[2].append((int(m.group(4)), field))
    par_file = os.path.join(walls_dir, 'par.json')
    table = {}
    if os.path.isfile(par_file):
        with open(par_file, encoding='utf-8') as fh:
            par_text = fh.read()
        table = json.loads(par_text)
    packed = {'Walls/%s/%d' % (folder, n) for folder, (_, _, walls) in folders.items() for n, _ in walls}
    # The par table goes in the pack only when the pack writes it again exactly.
    with_par = (os.path.isfile(par_file) and set(table) <= packed and par_text == par_table_text(table) and
                all(len(e['solution']) in (0, e['par']) for e in table.values()))
    lines, entries, files = ['housecoat walls 2'], [], []
    for folder in sorted(folders):
        columns, rows, walls = folders[folder]
        lines.append('>%s %d %d' % (folder, columns, rows))
        name = 0
        for n, field in sorted(walls):
            lines.append(field if n == name + 1 else '#%d %s' % (n, field))
            name = n
            entry = table.get('Walls/%s/%d' % (folder, n))
            entries.append('-' if entry is None else entry['solution'] or '=%d' % entry['par'])
            files.append('%s/%d.json' % (folder, n))
    if with_par:
        lines += ['par'] + entries
        files.append('par.json')
    return '\n'.join(lines) + '\n', files


def main(src, out):
    chars = set(chr(c) for c in range(0x20, 0x7F))
    jsons = []
    for root, _, files in os.walk(src):
        for f in files:
            if f.endswith('.json'):
                path = os.path.join(root, f)
                with open(path, encoding='utf-8') as fh:
                    value = json.load(fh)
                jsons.append((path, value))
                texts_of(value, chars)
    if os.path.isdir(out):
        shutil.rmtree(out)
    walls = os.path.join(src, 'Walls')
    packed = set()
    if os.path.isdir(walls):
        text, files = pack_walls(walls)
        packed = {os.path.normpath(os.path.join(walls, f)) for f in files}
        os.makedirs(os.path.join(out, 'Walls'), exist_ok=True)
        with open(os.path.join(out, 'Walls', 'catalogue.pack'), 'w', encoding='utf-8') as fh:
            fh.write(text)
        print(f'web content: Walls/catalogue.pack: {len(files)} files in {len(text)} bytes')
    for root, _, files in os.walk(src):
        rel = os.path.relpath(root, src)
        os.makedirs(os.path.join(out, rel), exist_ok=True)
        for f in files:
            s, d = os.path.join(root, f), os.path.join(out, rel, f)
            if f.endswith('.md') or os.path.normpath(s) in packed:
                continue
            if f.endswith('.wav') and rel == 'Sounds':
                continue
            if f.endswith('.json'):
                with open(s, encoding='utf-8') as fh:
                    value = json.load(fh)
                with open(d, 'w', encoding='utf-8') as fh:
                    json.dump(value, fh, ensure_ascii=False, separators=(',', ':'))
            elif f.endswith('.ttf'):
                with open(s, 'rb') as fh:
                    font, kept = subset_font(fh.read(), chars)
                with open(d, 'wb') as fh:
                    fh.write(font)
                print(f'web content: {f}: {kept} glyphs, {len(font)} bytes')
            elif f.endswith('.wav') and shutil.which('sox'):
                subprocess.run(['sox', s, '-r', '22050', '-b', '8', d], check=True)
            else:
                shutil.copy2(s, d)


if __name__ == '__main__':
    if len(sys.argv) == 4 and sys.argv[1] == '--pack-walls':
        with open(sys.argv[3], 'w', encoding='utf-8') as fh:
            fh.write(pack_walls(sys.argv[2])[0])
    elif len(sys.argv) == 3:
        main(sys.argv[1], sys.argv[2])
    else:
        raise SystemExit(__doc__)
