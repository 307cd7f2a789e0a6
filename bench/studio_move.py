#!/usr/bin/env python3
"""The studio's move figure: in a headless Chromium, the time from an arrow key press on a
button to the new picture shown, at 200 %, against the renderer's own time for that picture.

    studio_move.py PAKTOOL SOURCE"""

import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "tools"))
from studio_browser import Browser, Studio, fetch, page_loaded, wait_for  # noqa: E402

paktool, source = sys.argv[1], sys.argv[2]
studio = Studio(paktool, source)
browser = Browser()
try:
    browser.go(studio.url)
    wait_for(lambda: page_loaded(browser), what="the page")
    loads = browser.script("return window.menuLoaded;")
    browser.script("document.getElementById('scale').value = '200';"
                   "document.getElementById('scale').dispatchEvent(new Event('change'));")
    wait_for(lambda: page_loaded(browser, loads + 1), what="the menu at 200 %")
    browser.click("#b-install")
    for n in range(1, 31):
        browser.keys("#b-install", "\ue014" if n % 2 else "\ue012")  # right, left, ...
        wait_for(lambda: browser.script("return window.moveTimes.length;") >= n, what="a move")
    moves = browser.script("return window.moveTimes;")[5:]  # after warming up
    renders = []
    for _ in range(20):
        _, _, headers = fetch("%s/api/menu.png?t=%s&scale=200" % (studio.base, studio.token))
        renders.append(float(headers["X-Render-Ms"]))
    a, b = statistics.median(moves), statistics.median(renders)
    print("studio-move: %.1f %.1f %.2f (ms, an arrow key on a button to the new picture shown "
          "at 200 %% in Chromium, against the renderer's own time; goal under 50 ms)" % (a, b, a / b))
finally:
    browser.quit()
    studio.stop()
