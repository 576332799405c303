#!/usr/bin/env python3
"""A static server for the browser build on 127.0.0.1 that sends a file's precompressed copy
(NAME.gz beside it, made by scripts/web build) with Content-Encoding: gzip to a browser that
accepts it, so the download is the compressed size and the page's progress counts the bytes that
really arrive. Everything else as python's own http.server.

Every file goes out with its validators (ETag, Last-Modified) and "Cache-Control: no-cache": the
browser keeps it, asks each time whether it changed, and a file that did not change costs a
304 answer with no body. So an installed game's update check, and its worker's first copy of
the files the page has just loaded, download nothing again.

Usage: web_serve.py PORT DIRECTORY   (PORT 0: any free port; the first line says which)
"""
import email.utils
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
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].endswith('/'):
                return super().send_head()  # the redirect to the folder's own address
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            return super().send_head()
        packed = path + '.gz'
        wants = 'gzip' in self.headers.get('Accept-Encoding', '')
        gzipped = (wants and os.path.isfile(packed) and os.path.getmtime(packed) >= os.path.getmtime(path))
        sent = packed if gzipped else path
        st = os.stat(sent)
        # Size and time of the bytes sent, and their encoding: a new build is a new tag.
        etag = '"%x-%x%s"' % (st.st_size, st.st_mtime_ns, '-gz' if gzipped else '')
        modified = email.utils.formatdate(int(st.st_mtime), usegmt=True)
        if self.unchanged(etag, int(st.st_mtime)):
            self.send_response(304)
            self.validators(etag, modified, gzipped)
            self.end_headers()
            return None
        f = open(sent, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        if gzipped:
            self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(st.st_size))
        self.validators(etag, modified, gzipped)
        self.end_headers()
        return f

    def validators(self, etag, modified, gzipped):
        self.send_header('ETag', etag)
        self.send_header('Last-Modified', modified)
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')

    def unchanged(self, etag, mtime):
        asked = self.headers.get('If-None-Match')
        if asked is not None:
            return etag in [t.strip() for t in asked.split(',')] or asked.strip() == '*'
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                return mtime <= email.utils.parsedate_to_datetime(since).timestamp()
            except (TypeError, ValueError):
                return False
        return False


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    handler = functools.partial(Handler, directory=sys.argv[2])
    server = http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[1])), handler)
    print(f'Serving HTTP on 127.0.0.1 port {server.server_address[1]}', flush=True)
    server.serve_forever()


if __name__ == '__main__':
    main()
