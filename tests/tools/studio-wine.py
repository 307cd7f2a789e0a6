#!/usr/bin/env python3
"""The Windows paktool's studio under Wine, driven by the native Chromium over loopback: the
same page loads, its menu is drawn, a move is saved, and Ctrl+C ends it.

    studio-wine.py PAKTOOL.EXE ROOT   (in a Wine prefix: WINEPREFIX, DISPLAY set)"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from studio_browser import Browser, Studio, page_loaded, wait_for  # noqa: E402

exe, root = sys.argv[1], sys.argv[2]
work = tempfile.mkdtemp(prefix="studio-wine-")
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED: " + what)


source = os.path.join(work, "src")
shutil.copytree(os.path.join(root, "demo"), source)
os.makedirs(os.path.join(source, "files"))
for f in ("setup.exe", "uninst.exe", "DSETUP.dll", "dsetup32.dll", "manual.txt"):
    open(os.path.join(source, "files", f), "w").write("x")
windows = subprocess.run(["winepath", "-w", source], capture_output=True,
                         text=True).stdout.strip()
studio = Studio(exe, windows, command=["wine", exe])
browser = None
try:
    browser = Browser()
    browser.go(studio.url)
    wait_for(lambda: page_loaded(browser), 60, "the Windows studio's page and its menu")
    check(browser.script("return document.getElementById('menu').naturalWidth;") == 400,
          "the Windows studio's menu is not 400 pixels wide")
    check(browser.script("return document.querySelectorAll('#settings input').length;") >= 10,
          "the Windows studio's page has no settings form")
    browser.drag("#b-exit", 20, 0)
    wait_for(lambda: browser.script("return document.getElementById('x').value;") == "299",
             what="the drag")
    browser.click("#save")
    wait_for(lambda: browser.script("return window.saved || 0;") >= 1, 30, "the save")
    text = open(os.path.join(source, "install.ini"), encoding="utf-8").read()
    check("Exit=299,251" in text and "Title=デモクエスト" in text,
          "the move was not saved as it should: " + text[-120:])
    check(sorted(os.listdir(source)) == sorted(os.listdir(os.path.join(root, "demo")) +
                                               ["files"]),
          "the Windows studio left something beside install.ini: %s" % os.listdir(source))
finally:
    if browser:
        browser.quit()
    try:
        check(studio.stop(signal.SIGINT) == 0, "the Windows studio did not end on Ctrl+C")
    except AssertionError as e:
        check(False, str(e))

shutil.rmtree(work, ignore_errors=True)
print("%d failure(s)" % len(failures) if failures else "all cases passed")
sys.exit(1 if failures else 0)
