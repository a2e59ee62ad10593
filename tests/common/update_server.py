#!/usr/bin/python3
"""A web server on 127.0.0.1 for the update tests: serves ROOT like
`python3 -m http.server`, also when asked as a proxy, and on request refuses
HEAD, answers late or sends bodies slowly. Prints its port on the first line of standard output."""
import argparse
import functools
import http.server
import time
import urllib.parse

parser = argparse.ArgumentParser()
parser.add_argument("root")
parser.add_argument("--refuse-head", action="store_true", help="answer HEAD with 405")
parser.add_argument("--delay", type=float, default=0.0, help="seconds before every answer")
parser.add_argument("--rate", type=int, default=0, help="body bytes per second (0: at once)")
args = parser.parse_args()


class Handler(http.server.SimpleHTTPRequestHandler):
    def translate_path(self, path):
        # Asked as a proxy ("GET http://host/file"), it serves its own file.
        if "://" in path:
            path = urllib.parse.urlsplit(path).path
        return super().translate_path(path)

    def do_HEAD(self):
        time.sleep(args.delay)
        if args.refuse_head:
            self.send_error(405)
            return
        super().do_HEAD()

    def do_GET(self):
        time.sleep(args.delay)
        super().do_GET()

    def copyfile(self, source, outputfile):
        if not args.rate:
            return super().copyfile(source, outputfile)
        chunk = max(1, args.rate // 10)
        while True:
            data = source.read(chunk)
            if not data:
                break
            outputfile.write(data)
            outputfile.flush()
            time.sleep(0.1)

    def log_message(self, *unused):
        pass


server = http.server.ThreadingHTTPServer(
    ("127.0.0.1", 0), functools.partial(Handler, directory=args.root))
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
