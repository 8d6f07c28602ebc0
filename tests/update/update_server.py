#!/usr/bin/env python3
"""A small update server on 127.0.0.1 for the Windows tests of the online update.

Usage: update_server.py [--wine] -- COMMAND...

Starts the server on a free port, runs COMMAND with these environment variables, and
returns its exit code:
  TESVO_TEST_SERVER       the server's base address, "http://127.0.0.1:PORT"
  TESVO_TEST_SERVER_ROOT  the folder it serves (a Windows path with --wine)
  TESVO_TEST_TLS_SERVER   the same over HTTPS, "https://127.0.0.1:PORT", with a
                          self-signed certificate that no system trusts

The test program publishes into that folder:
  tools/NAME      the body of GET /tools/NAME
  hash/NAME       the body of GET /hash.php?file=./tools/NAME (the whole hash list)
  control.json    how to answer, per kind ("file", "hash" or "mirror"), read at every
                  request:
                  {"status": 500}            answer with this status and an error page
                  {"no_length": true}        no Content-Length; the body ends with the connection
                  {"stall": "header"}        accept and never answer
                  {"stall": "body"}          send the headers and half the body, then nothing
                  {"redirect": "URL"}        answer 302 with this Location
                  {"chunk_delay_ms": 20}     pause between chunks of 64 KB
Every request line and its User-Agent are appended to requests.log.
GET /mirror/NAME serves tools/NAME as well (a redirect target on the same server), with
the rules of kind "mirror".
"""
import json
import os
import shutil
import ssl
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

STOPPING = threading.Event()
CHUNK = 65536


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # quiet: CTest shows only failures
        pass

    def do_GET(self):
        root = self.server.root
        with self.server.log_lock, open(os.path.join(root, "requests.log"), "a") as log:
            log.write("%s\t%s\n" % (self.requestline, self.headers.get("User-Agent", "")))
        kind, body = self.find()
        rule = self.rule(kind)
        if rule.get("stall") == "header":
            STOPPING.wait(300)
            self.close_connection = True
            return
        if "redirect" in rule:
            self.send_response(302)
            self.send_header("Location", rule["redirect"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        status = rule.get("status", 200 if body is not None else 404)
        if status != 200 or body is None:
            body = b"<html><body>Error %d</body></html>" % status
        self.send_response(status)
        self.send_header("Content-Type", "application/octet-stream")
        if rule.get("no_length"):
            self.send_header("Connection", "close")
            self.close_connection = True
        else:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.send_body(body, rule)

    def find(self):
        """The kind of request and the published body (None when there is none)."""
        url = urlsplit(self.path)
        root = self.server.root
        for prefix, kind in (("/tools/", "file"), ("/mirror/", "mirror")):
            if url.path.startswith(prefix):
                return kind, read(os.path.join(root, "tools", url.path[len(prefix):]))
        if url.path == "/hash.php":
            name = parse_qs(url.query).get("file", [""])[0]
            if name.startswith("./tools/"):
                return "hash", read(os.path.join(root, "hash", name[len("./tools/"):]))
            return "hash", None
        return "other", None

    def rule(self, kind):
        try:
            with open(os.path.join(self.server.root, "control.json")) as control:
                return json.load(control).get(kind, {})
        except (OSError, ValueError):
            return {}

    def send_body(self, body, rule):
        delay = rule.get("chunk_delay_ms", 0) / 1000.0
        stall = rule.get("stall") == "body"
        end = len(body) // 2 if stall else len(body)
        try:
            for start in range(0, end, CHUNK):
                self.wfile.write(body[start:min(start + CHUNK, end)])
                self.wfile.flush()
                if delay:
                    time.sleep(delay)
            if stall:
                STOPPING.wait(300)
                self.close_connection = True
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True


class QuietServer(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # refused handshakes and dropped connections are what some tests do


def read(path):
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def self_signed_context(folder):
    """A TLS context with a fresh self-signed certificate for 127.0.0.1."""
    key = os.path.join(folder, "key.pem")
    cert = os.path.join(folder, "cert.pem")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key,
                    "-out", cert, "-days", "2", "-subj", "/CN=127.0.0.1",
                    "-addext", "subjectAltName=IP:127.0.0.1"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


def start(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def main(argv):
    wine = "--wine" in argv
    command = argv[argv.index("--") + 1:]
    root = tempfile.mkdtemp(prefix="tesvo-update-server-")
    keys = tempfile.mkdtemp(prefix="tesvo-update-keys-")
    servers = []
    for secure in (False, True):
        server = QuietServer(("127.0.0.1", 0), Handler)
        server.root = root
        server.log_lock = threading.Lock()
        if secure:
            server.socket = self_signed_context(keys).wrap_socket(
                server.socket, server_side=True, do_handshake_on_connect=False)
        start(server)
        servers.append(server)
    env = dict(os.environ)
    env["TESVO_TEST_SERVER"] = "http://127.0.0.1:%d" % servers[0].server_address[1]
    env["TESVO_TEST_TLS_SERVER"] = "https://127.0.0.1:%d" % servers[1].server_address[1]
    env["TESVO_TEST_SERVER_ROOT"] = windows_path(root) if wine else root
    try:
        return subprocess.call(command, env=env)
    finally:
        STOPPING.set()
        for server in servers:
            server.shutdown()
            server.server_close()
        shutil.rmtree(root, ignore_errors=True)
        shutil.rmtree(keys, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
