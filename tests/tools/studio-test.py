#!/usr/bin/env python3
"""paktool studio: its requests' rules natively (token, Host, Origin, paths, sizes, values),
Save keeping install.ini's comments and encoding, and the page in a real headless Chromium
(drag, arrow keys, the language and scale switches against paktool preview).

    studio-test.py PAKTOOL ROOT"""

import http.client
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from studio_browser import (Browser, Studio, fetch, page_loaded, studio_page,  # noqa: E402
                            wait_for)

paktool, root = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="studio-test-")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what)


def make_source(name, encode):  # encode: text -> bytes, or text -> text (ASCII)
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
        # The demo without its collection: these rows are about one product and its button.
        text = f.read().split("' A collection")[0].replace("\n", "\r\n")
    data = encode(text)
    with open(os.path.join(source, "install.ini"), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("ascii"))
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


def state(studio):
    status, body, _ = fetch("%s/api/state?t=%s" % (studio.base, studio.token))
    check(status == 200, "state: %d %s" % (status, body[:200]))
    return json.loads(body) if status == 200 else {"settings": {}, "buttons": []}


def save_page(browser, source):
    """Save pressed on the page; install.ini's text (code page 932) once it was written."""
    saves = browser.script("return window.saved || 0;")
    browser.click("#save")
    wait_for(lambda: browser.script("return window.saved || 0;") > saves, what="the save")
    return open(os.path.join(source, "install.ini"), "rb").read().decode("cp932")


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


def differing(png, box, picture, scale=200):
    """How many pixels of png's box differ from the picture drawn at scale %."""
    x, y, w, h = box
    shown, ref = os.path.join(work, "region.png"), os.path.join(work, "reference.png")
    open(os.path.join(work, "whole.png"), "wb").write(png)
    subprocess.run(["convert", os.path.join(work, "whole.png"), "-crop", "%dx%d+%d+%d" % (w, h, x, y),
                    "+repage", "-alpha", "off", shown], check=True)
    subprocess.run(["convert", picture, "-filter", "point", "-resize", "%d%%" % scale, "-alpha",
                    "off", ref], check=True)
    r = subprocess.run(["compare", "-metric", "AE", shown, ref, "null:"], capture_output=True,
                       text=True)
    return int(float(r.stderr.split()[0]))


# --- The requests' rules, natively --------------------------------------------------------
cp932 = make_source("cp932", lambda t: t.encode("cp932"))
# Keys and a section the studio does not know, which Save must keep where they stand.
with open(os.path.join(cp932, "install.ini"), "ab") as f:
    f.write(b"[Mine]\r\nZeta=1\r\nAlpha=2\r\n")
ini_text = open(os.path.join(cp932, "install.ini"), "rb").read()
open(os.path.join(cp932, "install.ini"), "wb").write(
    ini_text.replace(b"[install]\r\n", b"[install]\r\nUnknownKey=kept\r\n", 1))
studio = Studio(paktool, cp932)
try:
    p, t = studio.port, studio.token
    own = {"Host": "127.0.0.1:%d" % p}
    # Listening on the loopback address alone, as the kernel reports it (state 0A: LISTEN).
    listening = [line.split()[1] for line in open("/proc/net/tcp").read().splitlines()[1:] +
                 open("/proc/net/tcp6").read().splitlines()[1:]
                 if line.split()[3] == "0A" and line.split()[1].endswith(":%04X" % p)]
    check(listening == ["0100007F:%04X" % p], "the studio listens on %s" % listening)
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
                          "a character code page 932 lacks, in a code page 932 file"),
                         (dict(section="Words", key="Color", value="red"), "a colour not #RRGGBB"),
                         (dict(section="Words", key="Skip", value="Install,Nothing"),
                          "a button that does not exist"),
                         (dict(section="Product9", key="Name", value="x"), "a ninth product"),
                         (dict(section="Prerequisite1", key="Unless", value="key:HKLM\\..\\x"),
                          "a condition that leaves its place")]:
        got, _ = post(studio, "/api/set", **fields)
        check(got == 400, "%s: %d, not 400" % (what, got))

    # Save: install.ini alone written, in its encoding, its comments kept.
    before = listing(cp932)
    got, _ = post(studio, "/api/set", section="Layout", key="Exit", value="299,251")
    check(got == 200, "a move was refused: %d" % got)
    got, _ = post(studio, "/api/set", section="install", key="Version", value="2.0")
    # [Words], through the same description: taken, read back, and drawn.
    before_words = raw(studio, "GET", "/api/menu.png?t=" + t)[1]
    got, _ = post(studio, "/api/set", section="Words", key="Color", value="#FF0000")
    check(got == 200, "Words Color was refused: %d" % got)
    check(state(studio)["words"].get("Color") == "#FF0000", "the words' colour did not read back")
    check(raw(studio, "GET", "/api/menu.png?t=" + t)[1] != before_words,
          "the menu was drawn without its words")
    got, _ = post(studio, "/api/save")
    check(got == 200, "save: %d" % got)
    saved = open(os.path.join(cp932, "install.ini"), "rb").read().decode("cp932")
    check("Exit=299,251" in saved and "Version=2.0" in saved, "the moves were not saved: " + saved)
    check("[Words]\r\nColor=#FF0000\r\n" in saved, "[Words] was not saved: " + saved[-120:])
    check("' The publisher's own button" in saved and "Title=デモクエスト" in saved,
          "a comment or the Japanese title was lost")
    check("[install]\r\nUnknownKey=kept\r\n" in saved and
          "[Mine]\r\nZeta=1\r\nAlpha=2\r\n" in saved,
          "an unknown key or section moved or went: " + saved[-160:])
    # Everything in its place; the new [Layout] (the demo has none) behind the rest.
    order = [saved.index(k) for k in ("[install]", "UnknownKey=", "Title=", "Version=",
                                      "[Button1]", "[Mine]", "[Layout]")]
    check(order == sorted(order), "Save changed the order of the sections and keys")
    check(listing(cp932) == before, "studio wrote more than install.ini: %s" % listing(cp932))

    # Connections without the token that send nothing, or a header byte now and then, hold no
    # worker for long: the page's own request is answered meanwhile (before the library's
    # bounds, 100 silent connections held it for 34 s).
    import socket
    import threading
    import time
    hogs, stop = [], threading.Event()
    for _ in range(100):
        hogs.append(socket.create_connection(("127.0.0.1", p)))
    slow = []
    for _ in range(14):
        c = socket.create_connection(("127.0.0.1", p))
        c.sendall(b"GET /api/state HTTP/1.1\r\n")
        slow.append(c)

    def trickle():
        while not stop.wait(0.9):
            for c in slow:
                try:
                    c.sendall(b"X")
                except OSError:
                    pass
    trickler = threading.Thread(target=trickle)
    trickler.start()
    try:
        started = time.monotonic()
        c = http.client.HTTPConnection("127.0.0.1", p, timeout=20)
        c.request("GET", "/api/stamp?t=" + t)
        answered = c.getresponse().status
        took = time.monotonic() - started
        c.close()
        check(answered == 200, "a request beside 114 stalling connections: %d" % answered)
        print("a request beside 114 stalling connections answered in %.2f s" % took)
    except OSError as e:
        check(False, "a request beside 114 stalling connections went unanswered: %s" % e)
    finally:
        stop.set()
        trickler.join()
        for c in hogs + slow:
            c.close()

    # A changed picture shows without a reload: the stamp moves, the picture changes.
    _, first, _ = fetch("%s/api/menu.png?t=%s" % (studio.base, t))
    _, stamp, _ = fetch("%s/api/stamp?t=%s" % (studio.base, t))
    shutil.copy(os.path.join(cp932, "pictures", "exit_03.png"),
                os.path.join(cp932, "pictures", "exit_01.png"))
    wait_for(lambda: fetch("%s/api/stamp?t=%s" % (studio.base, t))[1] != stamp, 10,
             "the stamp to follow a changed picture")
    _, second, _ = fetch("%s/api/menu.png?t=%s" % (studio.base, t))
    check(first != second, "a changed picture did not show")
    # A new language pack shows without a reload: the stamp moves, the state lists it.
    _, stamp, _ = fetch("%s/api/stamp?t=%s" % (studio.base, t))
    open(os.path.join(cp932, "lang", "fr.txt"), "w", encoding="utf-8").write("Title=Démo\n")
    wait_for(lambda: fetch("%s/api/stamp?t=%s" % (studio.base, t))[1] != stamp, 10,
             "the stamp to follow a new pack")
    check("fr" in state(studio)["languages"], "a new language pack did not show")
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

# --- The studio in a publisher's folder: it writes only what it made, never through a link ---
def ends_on_ctrl_c(studio, what):
    check(studio.stop(signal.SIGINT) == 0, what + ": studio did not end cleanly on Ctrl+C")


def refused_start(source, text, what):
    r = subprocess.run([paktool, "studio", source], capture_output=True, text=True, timeout=60)
    check(r.returncode != 0 and text in r.stdout + r.stderr,
          "%s: exit %d, %s" % (what, r.returncode, (r.stdout + r.stderr)[:200]))


# A files/install.pak, a plain one or a link to another file: neither is ever written.
for kind in ("plain", "link"):
    source = make_source("pak-" + kind, lambda t: t.encode("cp932"))
    victim = os.path.join(work, "victim-" + kind)
    open(victim, "wb").write(b"the publisher's own")
    pak = os.path.join(source, "files", "install.pak")
    if kind == "link":
        os.symlink(victim, pak)
    else:
        shutil.copy(victim, pak)
    s = Studio(paktool, source)
    try:
        state(s)
        post(s, "/api/set", section="install", key="Version", value="9.9")
        state(s)
    finally:
        ends_on_ctrl_c(s, "files/install.pak " + kind)
    check(open(victim, "rb").read() == b"the publisher's own" and
          open(pak, "rb").read() == b"the publisher's own",
          "files/install.pak (%s) or what it points to was overwritten" % kind)

# install.ini a link: refused at once, the link and its target as they were.
source = make_source("ini-link", lambda t: t.encode("cp932"))
os.rename(os.path.join(source, "install.ini"), os.path.join(work, "ini-target"))
os.symlink(os.path.join(work, "ini-target"), os.path.join(source, "install.ini"))
refused_start(source, "install.ini is a link", "a linked install.ini")
check(os.path.islink(os.path.join(source, "install.ini")), "the linked install.ini was replaced")

# Save keeps the file's mode and leaves nothing beside it; install.ini of more than 1 MiB is
# refused at once instead of making every request wait.
source = make_source("mode", lambda t: t.encode("cp932"))
ini = os.path.join(source, "install.ini")
os.chmod(ini, 0o640)  # not the 0600 a fresh private file has
s = Studio(paktool, source)
try:
    post(s, "/api/set", section="install", key="Version", value="3.1")
    got, _ = post(s, "/api/save")
    check(got == 200, "save: %d" % got)
finally:
    ends_on_ctrl_c(s, "mode")
check(os.stat(ini).st_mode & 0o777 == 0o640, "Save changed the mode to %o" % os.stat(ini).st_mode)
check(sorted(os.listdir(source)) == sorted(os.listdir(os.path.join(root, "demo")) + ["files"]),
      "Save left something beside install.ini: %s" % os.listdir(source))
with open(ini, "ab") as f:
    f.write(b"; padding\r\n" * 120000)
refused_start(source, "install.ini is larger than 1 MiB", "a 1.3 MB install.ini")

# A FIFO among the files: named, never waited on, and Ctrl+C still ends the studio.
source = make_source("fifo", lambda t: t.encode("cp932"))
os.remove(os.path.join(source, "files", "setup.exe"))
os.mkfifo(os.path.join(source, "files", "setup.exe"))
s = Studio(paktool, source)
try:
    findings = " ".join(f["text"] for f in state(s)["findings"])
    check("FIFO" in findings, "a FIFO as setup.exe is not named: " + findings[:300])
finally:
    ends_on_ctrl_c(s, "a FIFO in the files")

# What the studio writes reads back as written: a '[' that would start a section is refused;
# a value in code page 932 that would read as UTF-8; a line above the first header.
source = make_source("values", lambda t: t.encode("cp932"))
s = Studio(paktool, source)
try:
    for key, value in [("Name", "Extras [beta]"), ("Pictures", "manual"), ("X", "20"),
                       ("Y", "150"), ("Folder", "extras")]:
        got, _ = post(s, "/api/set", section="Button2", key=key, value=value)
        check(got == (400 if "[" in value else 200), "[Button2] %s=%s: %d" % (key, value, got))
    post(s, "/api/set", section="install", key="Sounds", value="0")
    post(s, "/api/save")
    text = open(os.path.join(source, "install.ini"), "rb").read().decode("cp932")
    check("[beta]" not in text, "a value with '[' was written")
    tail = text[text.index("[Button2]"):]
    check("Sounds=0" not in tail, "[install]'s Sounds was written into [Button2]: " + tail)
    ids = [b["id"] for b in state(s)["buttons"] if b["id"].startswith("button")]
    check(ids == ["button1", "button2"], "the publisher's buttons read back: %s" % ids)
finally:
    ends_on_ctrl_c(s, "values")

# The whole demo, a collection: its products' buttons name their product and action, and its
# products and runtime come with their values.
whole = os.path.join(work, "whole")
shutil.copytree(os.path.join(root, "demo"), whole)
s = Studio(paktool, whole)
try:
    st = state(s)
    own = [(b["id"], b["target"], b["productAction"]) for b in st["buttons"]
           if b["id"].startswith("button")]
    check(own == [("button1", "Open=manual.txt", ""), ("button2", "Product=2", "install"),
                  ("button3", "Product=2", "play")], "the collection's buttons read as %r" % own)
    check([m["section"] for m in st["more"]] == ["Product2", "Prerequisite1"] and
          st["more"][1]["values"]["Name"] == "Demo runtime",
          "the collection's sections read as %r" % st["more"])
finally:
    ends_on_ctrl_c(s, "whole")

source = make_source("ascii", lambda t: "Version=0.1\r\n" + "".join(
    c for c in t if ord(c) < 128).replace("Title=", "Title=x"))
s = Studio(paktool, source)
try:
    for key, value in [("Title", "\uff82\uff70"), ("Version", "2.5")]:
        got, _ = post(s, "/api/set", section="install", key=key, value=value)
        check(got == 200, "%s=%s: %d" % (key, value, got))
    settings = state(s)["settings"]
    check(settings.get("Title") == "\uff82\uff70" and settings.get("Version") == "2.5",
          "the edits read back as %r" % settings)
    post(s, "/api/save")
finally:
    ends_on_ctrl_c(s, "ascii")
disc = os.path.join(work, "ascii-disc")
exe = os.path.join(work, "ascii.exe")
open(exe, "w").write("x")
said = subprocess.run([paktool, "disc", source, "-o", disc, "--exe", exe], capture_output=True,
                      text=True).stdout
check("Title = \uff82\uff70" in said and "Version = 2.5" in said,
      "paktool disc reads the saved file otherwise: " + said[:600])

# --- A source with a broken picture: the menu is drawn all the same -------------------------
source = make_source("broken", lambda t: t.encode("cp932"))
os.remove(os.path.join(source, "pictures", "exit_01.png"))
with studio_page(paktool, source, "the page and its menu with a picture missing") as (studio,
                                                                                     browser):
    check(browser.script("return document.getElementById('menu').naturalWidth;") == 400,
          "no menu with a picture missing")
    # EXIT is there to select and move, its size its other faces', marked by its finding.
    box = browser.script("const d = document.getElementById('b-exit'); return d && "
                         "[d.offsetWidth, d.offsetHeight, d.className];")
    check(box and box[0] == 110 and box[1] == 22 and "finding" in box[2],
          "EXIT's overlay with its picture missing: %s" % box)
    about = browser.script("return [...document.querySelectorAll('#findings li')]"
                           ".filter((l) => l.textContent.includes('exit_01.png is missing'))"
                           ".map((l) => l.dataset.about);")
    check(about == ["button:exit"], "the missing picture's finding is about %s" % about)
    browser.script("[...document.querySelectorAll('#findings li')].find((l) => "
                   "l.textContent.includes('exit_01.png is missing')).click();")
    wait_for(lambda: browser.script("return document.activeElement.id;") == "b-exit",
             what="the finding to select EXIT")
    # Where EXIT stands the placeholder's mark shows (279, 251, the hatching's red).
    _, png, _ = fetch("%s/api/menu.png?t=%s" % (studio.base, studio.token))
    open(os.path.join(work, "broken.png"), "wb").write(png)
    r = subprocess.run(["convert", os.path.join(work, "broken.png"), "-crop", "110x22+279+251",
                        "+repage", "-format", "%[fx:maxima.r]-%[fx:minima.g]", "info:"],
                       capture_output=True, text=True)
    check(r.stdout.startswith("0.8") and r.stdout.endswith("-0.12549"),
          "no placeholder where EXIT stands: %s" % r.stdout)
    # [Layout] in the form too: DIRECTX hidden there, and gone from the menu.
    browser.script("const i = document.getElementById('layout-DirectX'); i.value = 'hidden';"
                   "i.dispatchEvent(new Event('change'));")
    wait_for(lambda: browser.script("const d = document.getElementById('b-directx');"
                                    "return d && getComputedStyle(d).display === 'none';"),
             what="DIRECTX hidden through the form")
    # A collection's product, added and edited through the description's form.
    browser.click("#add-product")
    wait_for(lambda: browser.script("return !!document.getElementById('more-Product2-Brand');"),
             what="the new product's form")
    browser.script("const i = document.getElementById('more-Product2-Brand'); i.value = 'OC Two';"
                   "i.dispatchEvent(new Event('change'));")
    wait_for(lambda: any(m["section"] == "Product2" and m["values"].get("Brand") == "OC Two"
                         for m in state(studio)["more"]), what="the product's Brand")
    # Save says what it wrote, and keeps saying it after the state is read again.
    browser.script("const i = document.getElementById('setting-Version'); i.value = '1.1';"
                   "i.dispatchEvent(new Event('change'));")
    wait_for(lambda: "not saved" in browser.script(
        "return document.getElementById('status').textContent;"), what="the edit")
    browser.click("#save")
    wait_for(lambda: browser.script("return window.saved || 0;") >= 1, what="the save")
    loads = browser.script("return window.stateLoaded;")
    browser.script("loadState();")
    wait_for(lambda: browser.script("return window.stateLoaded;") > loads, what="a new state")
    said = browser.script("return document.getElementById('status').textContent;")
    check("saved " in said and "install.ini" in said and "bytes" in said,
          "after Save and a new state the status says: %r" % said)
    check("DirectX=hidden" in open(os.path.join(source, "install.ini"), "rb").read().decode(
        "cp932"), "DirectX=hidden was not saved")
    browser.screenshot(os.path.join(work, "studio-broken.png"))
    if os.environ.get("OC_STUDIO_SHOTS"):
        shutil.copy(os.path.join(work, "studio-broken.png"), os.environ["OC_STUDIO_SHOTS"])

# --- A publisher's button added, given pictures, moved, saved, and on the disc --------------
source = make_source("added", lambda t: t.encode("cp932"))
for state in (1, 2, 3):
    shutil.copy(os.path.join(source, "pictures", "exit_0%d.png" % state),
                os.path.join(source, "pictures", "extra_0%d.png" % state))
with studio_page(paktool, source) as (studio, browser):
    browser.click("#add-button")
    wait_for(lambda: browser.script("return !!document.getElementById('own-Button2-Pictures');"),
             what="the added button's form")
    check(browser.script("return [...document.querySelectorAll('#picture-prefixes option')]"
                         ".map((o) => o.value);") == ["addon", "extra", "manual", "playaddon"],
          "the pictures offered are not the source's own")
    browser.script("const i = document.getElementById('own-Button2-Pictures'); i.value = 'extra';"
                   "i.dispatchEvent(new Event('change'));")
    wait_for(lambda: browser.script("const d = document.getElementById('b-button2');"
                                    "return d && d.offsetWidth === 110;"),
             what="the added button in its new pictures' size")
    browser.drag("#b-button2", 30, 20)
    wait_for(lambda: browser.script("return document.getElementById('x').value;") == "40",
             what="the added button moved")
    text = save_page(browser, source)
    added = text[text.index("[Button2]"):] if "[Button2]" in text else ""
    check(all(line in added for line in ("Pictures=extra", "X=40", "Y=30", "Open=manual.txt")),
          "the added button as saved: %r" % added)
    # The disc made from the source shows it, drawn from its own picture's pixels.
    menu = preview(source, ["--state", "not-installed"])
    extra = differing(menu, (40, 30, 110, 22), os.path.join(source, "pictures", "extra_01.png"),
                      100)
    check(extra == 0, "the disc's menu at the added button: %d pixels differ" % extra)
    # Another kind of target: Web, its address typed in; the old key emptied.
    browser.script("const k = document.getElementById('kind-Button2'); k.value = 'Web';"
                   "k.dispatchEvent(new Event('change'));")
    wait_for(lambda: browser.script("return !!document.getElementById('own-Button2-Web') && "
                                    "!document.getElementById('own-Button2-Open');"),
             what="the target's field to become Web's")
    browser.script("const i = document.getElementById('own-Button2-Web');"
                   "i.value = 'https://example.com/help'; i.dispatchEvent(new Event('change'));")
    wait_for(lambda: "not saved" in browser.script(
        "return document.getElementById('status').textContent;"), what="the address")
    text = save_page(browser, source)
    added = text[text.index("[Button2]"):]
    check("Web=https://example.com/help" in added and "Open=manual.txt" not in added,
          "the target's kind as saved: %r" % added)
    # Removed again: its section goes, the rest stays.
    browser.click("#remove-Button2")
    wait_for(lambda: not browser.script("return !!document.getElementById('b-button2');"),
             what="the removed button to go")
    text = save_page(browser, source)
    check("[Button2]" not in text and "[Button1]" in text and "Title=デモクエスト" in text,
          "after the removal: %r" % text[-300:])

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
    # And against what is not the renderer: the German EXIT picture's own pixels, doubled,
    # where EXIT stands (279, 251 at 100 %). Nearer to it than to the disc's English EXIT.
    german = differing(shown, (558, 502, 220, 44), os.path.join(root, "demo", "lang", "de",
                                                                "exit_01.png"))
    english = differing(shown, (558, 502, 220, 44), os.path.join(root, "demo", "pictures",
                                                                 "exit_01.png"))
    check(german * 20 < 220 * 44 and german < english,
          "the German EXIT at 200 %%: %d pixels differ from its picture, %d from the English "
          "one" % (german, english))
    browser.screenshot(os.path.join(work, "studio.png"))
finally:
    browser.quit()
    studio.stop()

shutil.rmtree(work, ignore_errors=True)
print("%d failure(s)" % len(failures) if failures else "all cases passed")
sys.exit(1 if failures else 0)
