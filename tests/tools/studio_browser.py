"""paktool studio in a real browser: Debian's Chromium, driven through its WebDriver
(chromedriver) with the W3C protocol over HTTP, from Python's standard library alone.

Used by tests/tools/paktool-studio.sh (the checks) and scripts/bench (the move figure)."""

import contextlib
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import urllib.error
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for(condition, timeout=30.0, what="a condition"):
    """Polls until condition() is true: the browser and the server run apart from us."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


class Studio:
    """paktool studio SOURCE, started and stopped; its page's address read from its output."""

    def __init__(self, paktool, source, command=None):
        """command: how to start paktool (["wine", "paktool.exe"]), else paktool itself."""
        self.process = subprocess.Popen((command or [paktool]) + ["studio", source],
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True)
        self.output = ""
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise AssertionError("studio ended: " + self.output)
            self.output += line
            found = re.search(r"open (http://127\.0\.0\.1:(\d+)/\?t=([0-9a-f]+))", line)
            if found:
                self.url, self.port, self.token = found.group(1), int(found.group(2)), found.group(3)
                self.base = "http://127.0.0.1:%d" % self.port
                return

    def stop(self, sig=None):
        """Ends it as Ctrl+C (SIGINT) or a stop from outside (SIGTERM, the default) does."""
        if sig is None:
            self.process.terminate()
        else:
            self.process.send_signal(sig)
        try:
            self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("studio did not end on its signal")
        return self.process.returncode


class Browser:
    """A headless Chromium session through chromedriver."""

    def __init__(self):
        self.port = free_port()
        # A profile of the session's own, removed when it quits.
        self.profile = tempfile.mkdtemp(prefix="studio-chromium-")
        self.driver = subprocess.Popen(["chromedriver", "--port=%d" % self.port],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.base = "http://127.0.0.1:%d" % self.port
        wait_for(self._ready, what="chromedriver")
        # As root Chromium needs its sandbox off; no GPU, no first-run pages.
        capabilities = {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {
                "binary": "/usr/bin/chromium",
                "args": ["--headless=new", "--no-sandbox", "--disable-gpu",
                         "--disable-dev-shm-usage", "--window-size=1400,1000",
                         "--no-first-run", "--user-data-dir=" + self.profile]}}}}
        self.session = self._call("POST", "/session", capabilities)["sessionId"]

    def _ready(self):
        try:
            with urllib.request.urlopen(self.base + "/status", timeout=1) as r:
                return json.load(r)["value"]["ready"]
        except (OSError, ValueError, KeyError):
            return False

    def _call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=60) as r:
                return json.load(r)["value"]
        except urllib.error.HTTPError as e:
            raise AssertionError("WebDriver %s %s: %s" % (method, path, e.read().decode()))

    def command(self, method, path, body=None):
        return self._call(method, "/session/%s%s" % (self.session, path), body)

    def go(self, url):
        self.command("POST", "/url", {"url": url})

    def script(self, source, *args):
        return self.command("POST", "/execute/sync", {"script": source, "args": list(args)})

    def element(self, css):
        found = self.command("POST", "/element", {"using": "css selector", "value": css})
        return list(found.values())[0]

    def click(self, css):
        self.command("POST", "/element/%s/click" % self.element(css), {})

    def keys(self, css, text):
        self.command("POST", "/element/%s/value" % self.element(css), {"text": text})

    def actions(self, sequence):
        self.command("POST", "/actions", {"actions": sequence})

    def drag(self, css, dx, dy):
        """Presses the pointer on the element's centre, moves it by (dx, dy) in steps, lets go."""
        element = self.element(css)
        key = "element-6066-11e4-a52e-4f735466cecf"
        steps = [{"type": "pointerMove", "origin": {key: element}, "x": 0, "y": 0},
                 {"type": "pointerDown", "button": 0}]
        for i in range(1, 5):
            steps.append({"type": "pointerMove", "origin": "pointer",
                          "x": dx // 4 if i < 4 else dx - 3 * (dx // 4),
                          "y": dy // 4 if i < 4 else dy - 3 * (dy // 4), "duration": 20})
        steps.append({"type": "pointerUp", "button": 0})
        self.actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": steps}])

    def screenshot(self, path):
        import base64
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.command("GET", "/screenshot")))

    def quit(self):
        try:
            self._call("DELETE", "/session/" + self.session)
        finally:
            self.driver.terminate()
            self.driver.wait(timeout=20)
            shutil.rmtree(self.profile, ignore_errors=True)


def fetch(url, headers=None):
    """(status, bytes, headers) of a GET."""
    request = urllib.request.Request(url, headers=headers or {})
    try:
        with urllib.request.urlopen(request, timeout=30) as r:
            return r.status, r.read(), dict(r.headers)
    except urllib.error.HTTPError as e:
        return e.code, e.read(), dict(e.headers)


@contextlib.contextmanager
def studio_page(paktool, source, what="the page"):
    """A studio of source and a browser on its page, once the page has drawn its menu; both
    ended on the way out."""
    studio = Studio(paktool, source)
    browser = None
    try:
        browser = Browser()
        browser.go(studio.url)
        wait_for(lambda: page_loaded(browser), what=what)
        yield studio, browser
    finally:
        if browser:
            browser.quit()
        studio.stop()


def page_loaded(browser, loads=1):
    """True once the page has read the state and shown a menu picture loads times."""
    return browser.script(
        "const m = document.getElementById('menu');"
        "return (window.stateLoaded || 0) >= 1 && m.complete && m.naturalWidth > 0 &&"
        " (window.menuLoaded || 0) >= arguments[0];", loads)
