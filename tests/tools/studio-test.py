#!/usr/bin/env python3
"""paktool studio: its requests' rules natively (token, Host, Origin, paths, sizes, values),
Save keeping install.ini's comments and encoding, and the page in a real headless Chromium
(drag, arrow keys, the language and scale switches against paktool preview).

    studio-test.py PAKTOOL ROOT"""

import http.client
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from studio_browser import Browser, Studio, fetch, page_loaded, wait_for  # noqa: E402

paktool, root = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="studio-test-")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what)


def make_source(name, encode):
    """The demo as a source folder, its install.ini written by encode(text) -> bytes."""
    source = os.path.join(work, name)
    shutil.copytree(os.path.join(root, "demo"), source)
    os.makedirs(os.path.join(source, "files"), exist_ok=True)
    os.makedirs(os.path.join(source, "files", "docs"), exist_ok=True)
    for f in ("setup.exe", "uninst.exe", "DSETUP.dll", "dsetup32.dll", "manual.txt",
              "docs/manual.txt"):
        with open(os.path.join(source, "files", f), "w") as out:
            out.write("x")
    with open(os.path.join(root, "demo", "install.ini"), encoding="utf-8") as f:
        text = f.read().replace("\n", "\r\n")
    with open(os.path.join(source, "install.ini"), "wb") as f:
        f.write(encode(text))
    return source


def raw(studio, method, path, headers=None, body=None):
    """A request as written, Host and all: what urllib would correct."""
    c = http.client.HTTPConnection("127.0.0.1", studio.port, timeout=30)
    c.putrequest(method, path, skip_host=True, skip_accept_encoding=True)
    for k, v in (headers or {"Host": "127.0.0.1:%d" % studio.port}).items():
        c.putheader(k, v)
    if body is not None:
        c.putheader("Content-Type", "application/x-www-form-urlencoded")
        c.putheader("Content-Length", str(len(body)))
    c.endheaders(body)
    r = c.getresponse()
    data = r.read()
    c.close()
    return r.status, data


def post(studio, path, **fields):
    body = urllib.parse.urlencode(dict(t=studio.token, **fields)).encode()
    return raw(studio, "POST", path, body=body)


def listing(folder):
    return sorted(os.path.relpath(os.path.join(d, f), folder)
                  for d, _, files in os.walk(folder) for f in files)


def preview(source, args):
    """paktool preview of the disc paktool disc makes of the source."""
    disc = os.path.join(work, "disc-preview")
    shutil.rmtree(disc, ignore_errors=True)
    exe = os.path.join(work, "install.exe")
    open(exe, "w").write("x")
    subprocess.run([paktool, "disc", source, "-o", disc, "--exe", exe], check=True,
                   stdout=subprocess.DEVNULL)
    out = os.path.join(work, "preview.png")
    subprocess.run([paktool, "preview", disc, "-o", out] + args, check=True,
                   stdout=subprocess.DEVNULL)
    return open(out, "rb").read()


def same_pixels(a, b):
    """Whether two PNG files hold the same pixels (ImageMagick counts the ones that differ)."""
    pa, pb = os.path.join(work, "a.png"), os.path.join(work, "b.png")
    open(pa, "wb").write(a)
    open(pb, "wb").write(b)
    r = subprocess.run(["compare", "-metric", "AE", pa, pb, "null:"], capture_output=True,
                       text=True)
    return r.stderr.strip() == "0"


# --- The requests' rules, natively --------------------------------------------------------
cp932 = make_source("cp932", lambda t: t.encode("cp932"))
studio = Studio(paktool, cp932)
try:
    p, t = studio.port, studio.token
    own = {"Host": "127.0.0.1:%d" % p}
    cases = [
        ("no token", "GET", "/api/state", own, 403),
        ("a wrong token", "GET", "/api/state?t=" + "0" * 32, own, 403),
        ("another page's Origin", "GET", "/api/state?t=" + t,
         dict(own, Origin="http://evil.example"), 403),
        ("a name that rebinds to loopback", "GET", "/api/state?t=" + t,
         {"Host": "evil.example:%d" % p}, 403),
        ("a path out of the folder", "GET", "/../install.ini?t=" + t, own, 404),
        ("a file of the folder by name", "GET", "/install.ini?t=" + t, own, 404),
        ("the page", "GET", "/?t=" + t, own, 200),
        ("the page from its own Origin", "GET", "/api/state?t=" + t,
         dict(own, Origin="http://127.0.0.1:%d" % p), 200),
    ]
    for name, method, path, headers, status in cases:
        got, body = raw(studio, method, path, headers)
        check(got == status, "%s: %d, not %d (%s)" % (name, got, status, body[:80]))
    got, _ = raw(studio, "POST", "/api/set?t=" + t, body=b"x=" + b"a" * 100000)
    check(got == 413, "a body of 100 kB: %d, not 413" % got)
    for fields, what in [(dict(section="evil", key="x", value="1"), "an unknown section"),
                         (dict(section="install", key="Evil", value="1"), "an unknown key"),
                         (dict(section="install", key="Title", value="a\r\nb=1"), "a line break"),
                         (dict(section="install", key="Title", value="\u20ac"),
                          "a character code page 932 lacks, in a code page 932 file")]:
        got, _ = post(studio, "/api/set", **fields)
        check(got == 400, "%s: %d, not 400" % (what, got))

    # Save: install.ini alone written, in its encoding, its comments kept.
    before = listing(cp932)
    got, _ = post(studio, "/api/set", section="Layout", key="Exit", value="299,251")
    check(got == 200, "a move was refused: %d" % got)
    got, _ = post(studio, "/api/set", section="install", key="Version", value="2.0")
    got, _ = post(studio, "/api/save")
    check(got == 200, "save: %d" % got)
    saved = open(os.path.join(cp932, "install.ini"), "rb").read().decode("cp932")
    check("Exit=299,251" in saved and "Version=2.0" in saved, "the moves were not saved: " + saved)
    check("' The publisher's own button" in saved and "Title=デモクエスト" in saved,
          "a comment or the Japanese title was lost")
    check(listing(cp932) == before, "studio wrote more than install.ini: %s" % listing(cp932))

    # A changed picture shows without a reload: the stamp moves, the picture changes.
    _, first, _ = fetch("%s/api/menu.png?t=%s" % (studio.base, t))
    _, stamp, _ = fetch("%s/api/stamp?t=%s" % (studio.base, t))
    shutil.copy(os.path.join(cp932, "pictures", "exit_03.png"),
                os.path.join(cp932, "pictures", "exit_01.png"))
    wait_for(lambda: fetch("%s/api/stamp?t=%s" % (studio.base, t))[1] != stamp, 10,
             "the stamp to follow a changed picture")
    _, second, _ = fetch("%s/api/menu.png?t=%s" % (studio.base, t))
    check(first != second, "a changed picture did not show")
finally:
    check(studio.stop(signal.SIGINT) == 0, "studio did not end cleanly on Ctrl+C")
    check("studio ended" in studio.process.stdout.read(), "studio did not say it ended")

for name, encode, decode in [
        ("utf8", lambda t: b"\xef\xbb\xbf" + t.encode("utf-8"),
         lambda b: b.startswith(b"\xef\xbb\xbf") and b[3:].decode("utf-8")),
        ("utf16", lambda t: b"\xff\xfe" + t.encode("utf-16-le"),
         lambda b: b.startswith(b"\xff\xfe") and b[2:].decode("utf-16-le"))]:
    source = make_source(name, encode)
    s = Studio(paktool, source)
    try:
        post(s, "/api/set", section="Button1", key="X", value="30")
        post(s, "/api/save")
    finally:
        s.stop()
    text = decode(open(os.path.join(source, "install.ini"), "rb").read())
    check(bool(text) and "X=30" in text and "Title=デモクエスト" in text and
          "' The publisher's own button" in text, name + ": encoding or comments lost")

# --- The page in a real browser --------------------------------------------------------------
source = make_source("browser", lambda t: b"\xff\xfe" + t.encode("utf-16-le"))
studio = Studio(paktool, source)
browser = Browser()
try:
    browser.go(studio.url)
    wait_for(lambda: page_loaded(browser), what="the page and its menu")
    check(browser.script("return document.getElementById('menu').naturalWidth;") == 400,
          "the menu is not shown at 400 pixels")
    # EXIT dragged 20 pixels to the right, then saved.
    browser.drag("#b-exit", 20, 0)
    wait_for(lambda: browser.script("return window.moveTimes.length;") >= 1, what="the drag")
    check(browser.script("return document.getElementById('x').value;") == "299",
          "the place shown after the drag is not 299")
    browser.click("#save")
    wait_for(lambda: browser.script("return window.saved || 0;") >= 1, what="the save")
    text = open(os.path.join(source, "install.ini"), "rb").read()
    check(text.startswith(b"\xff\xfe"), "the UTF-16 file lost its encoding")
    text = text[2:].decode("utf-16-le")
    check("Exit=299,251" in text, "the drag was not saved: " + text[-80:])
    check("' The publisher's own button" in text, "a comment was lost")
    # Shift and the arrow keys: ten pixels a press, EXIT back where it fits.
    browser.keys("#b-exit", "\ue008\ue012\ue012\ue000")  # Shift+ArrowLeft twice
    wait_for(lambda: browser.script("return document.getElementById('x').value;") == "279",
             what="Shift+ArrowLeft twice to move EXIT back to 279")
    # The arrow keys move the selected button.
    browser.click("#b-install")
    browser.keys("#b-install", "\ue014\ue014")  # ArrowRight twice
    wait_for(lambda: browser.script("return document.getElementById('x').value;") == "247",
             what="two arrow presses to move INSTALL to 247")
    # The language and scale switches draw what preview draws.
    loads = browser.script("return window.menuLoaded;")
    browser.script("document.getElementById('lang').value = 'de';"
                   "document.getElementById('scale').value = '200';"
                   "document.getElementById('face').value = 'normal';"
                   "document.getElementById('scale').dispatchEvent(new Event('change'));")
    wait_for(lambda: page_loaded(browser, loads + 1), what="the German menu at 200 %")
    check(browser.script("return document.getElementById('menu').naturalWidth;") == 800,
          "the menu at 200 % is not 800 pixels wide")
    src = browser.script("return document.getElementById('menu').src;")
    _, shown, _ = fetch(src)
    # A publisher's button's name and target from the form; the button itself can be moved.
    check(browser.script("return getComputedStyle(document.getElementById('b-button1')).display;")
          != "none", "the publisher's MANUAL button cannot be moved")
    browser.script("for (const [id, v] of [['own-Button1-Name', 'Handbook'],"
                   "                       ['own-Button1-Open', 'docs/manual.txt']]) {"
                   "  const i = document.getElementById(id); i.value = v;"
                   "  i.dispatchEvent(new Event('change')); }")
    wait_for(lambda: browser.script("return document.getElementById('status').textContent;")
             == " not saved", what="the form's edit")
    browser.click("#save")
    wait_for(lambda: browser.script("return window.saved || 0;") >= 2, what="the second save")
    text = open(os.path.join(source, "install.ini"), "rb").read()[2:].decode("utf-16-le")
    check("Name=Handbook" in text and "Open=docs/manual.txt" in text,
          "the form's button name and target were not saved: " + text[-200:])
    expected = preview(source, ["--state", "not-installed", "--lang", "de", "--scale", "2"])
    check(same_pixels(shown, expected),
          "the page's German menu at 200 % differs from paktool preview's")
    browser.screenshot(os.path.join(work, "studio.png"))
finally:
    browser.quit()
    studio.stop()

shutil.rmtree(work, ignore_errors=True)
print("%d failure(s)" % len(failures) if failures else "all cases passed")
sys.exit(1 if failures else 0)
