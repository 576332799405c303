#!/usr/bin/env python3
"""A static server for the browser build on 127.0.0.1 that sends a file's precompressed copy
(NAME.gz beside it, made by scripts/web build) with Content-Encoding: gzip to a browser that
accepts it, so the download is the compressed size and the page's progress counts the bytes that
really arrive. Everything else as python's own http.server.

Usage: web_serve.py PORT DIRECTORY   (PORT 0: any free port; the first line says which)
"""
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def send_head(self):
        path = self.translate_path(self.path)
        packed = path + '.gz'
        wants = 'gzip' in self.headers.get('Accept-Encoding', '')
        if (wants and os.path.isfile(path) and os.path.isfile(packed)
                and os.path.getmtime(packed) >= os.path.getmtime(path)):
            f = open(packed, 'rb')
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return f
        return super().send_head()


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    handler = functools.partial(Handler, directory=sys.argv[2])
    server = http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[1])), handler)
    print(f'Serving HTTP on 127.0.0.1 port {server.server_address[1]}', flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
