#!/usr/bin/env python3
"""paktool check's findings as data (--json): a table of discs made from the demo's source,
each with one fault, and the finding each gives: severity, what it is about, and its text.
The text report says the same words.

    check-findings.py PAKTOOL ROOT"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

paktool, root = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="check-findings-")
failures = []


def source(name):
    """What install.pak is packed from, as paktool pack takes it (paktool disc would refuse a
    faulty source): the demo's pictures, install.ini and language packs, in one folder."""
    src = os.path.join(work, name, "pak")
    shutil.copytree(os.path.join(root, "demo", "pictures"), src)
    shutil.copytree(os.path.join(root, "demo", "lang"), os.path.join(src, "lang"))
    shutil.copy(os.path.join(root, "demo", "install.ini"), src)
    return src


def disc_of(src):
    """The disc folder: install.pak packed from src (install.ini in code page 932), and the
    files install.ini names."""
    disc = os.path.join(os.path.dirname(src), "disc")
    os.makedirs(disc)
    ini = os.path.join(src, "install.ini")
    text = open(ini, encoding="utf-8").read()
    open(ini, "wb").write(text.replace("\n", "\r\n").encode("cp932"))
    subprocess.run([paktool, "pack", os.path.join(disc, "install.pak"), src], check=True,
                   stdout=subprocess.DEVNULL)
    for f in ("install.exe", "setup.exe", "uninst.exe", "DSETUP.dll", "dsetup32.dll",
              "manual.txt"):
        open(os.path.join(disc, f), "w").write("x")
    os.makedirs(os.path.join(disc, "directX"))
    return disc


def edit_ini(src, old, new):
    path = os.path.join(src, "install.ini")
    text = open(path, encoding="utf-8").read()
    assert old in text, old
    open(path, "w", encoding="utf-8").write(text.replace(old, new))


def append_ini(src, text):
    with open(os.path.join(src, "install.ini"), "a", encoding="utf-8") as f:
        f.write(text)


def damage(path):
    open(path, "wb").write(b"\x89PNG\r\n\x1a\n" + b"\0" * 40)


# (name, what to do to the source, severity, kind, about, a part of the text)
cases = [
    ("a button's picture missing", lambda s: os.remove(os.path.join(s, "exit_01.png")),
     "error", "button", "exit", "exit_01.png is missing"),
    ("a language's own picture damaged",
     lambda s: damage(os.path.join(s, "lang", "de", "exit_01.png")),
     "error", "language", "de", "de: lang\\de\\exit_01.png cannot be drawn"),
    ("no Brand", lambda s: edit_ini(s, "Brand=OC Demo\n", ""),
     "error", "setting", "Brand", "Brand is not set"),
    ("a place that is none", lambda s: append_ini(s, "\n[Layout]\nExit=left\n"),
     "error", "button", "exit", "[Layout] Exit=left: a place is X,Y"),
    ("a publisher's button opening a program",
     lambda s: edit_ini(s, "Open=manual.txt", "Open=setup.exe"),
     "error", "button", "button1", "[Button1] Open=setup.exe is refused"),
    ("a switch that is none", lambda s: edit_ini(s, "[install]\n", "[install]\nCheckDisc=maybe\n"),
     "error", "setting", "CheckDisc", "CheckDisc=maybe: not 1, yes, true or on"),
    ("the installer missing", lambda s: edit_ini(s, "install=setup.exe", "install=gone.exe"),
     "error", "setting", "install", "the installer gone.exe named by the setting install"),
    ("a sound that is none",
     lambda s: (os.makedirs(os.path.join(s, "sounds")),
                open(os.path.join(s, "sounds", "hover.wav"), "wb").write(b"RIFF")),
     "error", "file", "sounds\\hover.wav", "sound sounds\\hover.wav is no sound the menu plays"),
]
for name, fault, severity, kind, about, text in cases:
    src = source(name.replace(" ", "-").replace("'", ""))
    fault(src)
    disc = disc_of(src)
    r = subprocess.run([paktool, "check", disc, "--json"], capture_output=True, text=True)
    try:
        report = json.loads(r.stdout)
    except ValueError:
        failures.append("%s: --json printed no JSON: %s" % (name, r.stdout[:200]))
        continue
    found = [f for f in report["findings"] if text in f["text"]]
    want = {"severity": severity, "about": {"kind": kind, "name": about}}
    if not any({"severity": f["severity"], "about": f["about"]} == want for f in found):
        failures.append("%s: no %s about %s:%s saying \"%s\"; found %s" %
                        (name, severity, kind, about, text, found or "nothing with that text"))
    if r.returncode != (1 if report["errors"] else 0) or report["errors"] < 1:
        failures.append("%s: exit %d with %d error(s)" % (name, r.returncode, report["errors"]))
    plain = subprocess.run([paktool, "check", disc], capture_output=True, text=True)
    if ("%s: " % severity) not in plain.stdout or text not in plain.stdout:
        failures.append("%s: the text report lacks \"%s\"" % (name, text))
    if plain.returncode != r.returncode:
        failures.append("%s: --json exits %d, the text report %d" %
                        (name, r.returncode, plain.returncode))

shutil.rmtree(work, ignore_errors=True)
for f in failures:
    print("FAILED: " + f)
print("%d failure(s)" % len(failures) if failures else "all cases passed")
sys.exit(1 if failures else 0)
