// paktool studio's page: the menu as the core draws it, its buttons to drag or move with the
// arrow keys, the settings as their description gives them, and check's findings.
"use strict";
const token = new URLSearchParams(location.search).get("t") || "";
// The settings' description, as paktool holds it (GET /api/settings): a row per setting with
// its section, key, kind, choices, default and meaning.
let description = [];
const described = (section, key) => description.find((d) => d.section === section && d.key === key);
// A meaning as the reference writes it, `code` in backticks, into an element as text.
function showMeaning(element, text) {
  element.textContent = "";
  text.split("`").forEach((part, i) => {
    const node = i % 2 ? document.createElement("code") : document.createTextNode(part);
    if (i % 2) node.textContent = part;
    element.appendChild(node);
  });
}
let state = null, selected = null, moveStart = 0, savedNote = "";
window.moveTimes = [];
const $ = (id) => document.getElementById(id);

function api(path, params) {
  const q = new URLSearchParams(Object.assign({t: token}, params || {}));
  return path + "?" + q.toString();
}
// Edits reach the server one after the other, in the order they were made: two quick moves
// sent side by side could arrive the other way round and leave the first place saved.
let posting = Promise.resolve();
function post(path, params) {
  const send = async () => {
    const body = new URLSearchParams(Object.assign({t: token}, params));
    const r = await fetch(path, {method: "POST", body});
    if (!r.ok) { $("status").textContent = " " + await r.text(); throw new Error(r.status); }
    return r.json();
  };
  const done = posting.then(send, send);
  posting = done.catch(() => {});
  return done;
}
function scale() { return parseInt($("scale").value, 10); }
function drawMenu() {
  const p = {state: $("state").value, lang: $("lang").value, scale: $("scale").value,
             hc: $("hc").checked ? 1 : 0, hover: selected || "", face: $("face").value,
             n: Date.now()};
  $("menu").src = api("/api/menu.png", p);
}
$("menu").addEventListener("load", () => {
  if (moveStart) { window.moveTimes.push(performance.now() - moveStart); moveStart = 0; }
  window.menuLoaded = (window.menuLoaded || 0) + 1;
});
function placeOverlays() {
  // The same element for a button all along: focus and the pointer stay on it.
  const stage = $("stage");
  if (!state) return;
  const s = scale() / 100, ids = new Set(state.buttons.map((b) => "b-" + b.id));
  // A button that a finding is about is marked where it stands.
  const marked = new Set(state.findings.map((f) => f.about));
  stage.querySelectorAll(".button").forEach((e) => { if (!ids.has(e.id)) e.remove(); });
  for (const b of state.buttons) {
    let d = document.getElementById("b-" + b.id);
    if (!d) {
      d = document.createElement("div");
      d.id = "b-" + b.id;
      d.tabIndex = 0;
      d.setAttribute("role", "button");
      d.addEventListener("focus", () => select(d.id.slice(2), false));
      d.addEventListener("keydown", (ev) => arrow(ev, button(d.id.slice(2))));
      d.addEventListener("pointerdown", (ev) => drag(ev, button(d.id.slice(2)), d));
      stage.appendChild(d);
    }
    // As a player of the chosen state sees them: the others are not there to move.
    const shown = $("state").value === "installed" ? b.installed : b.notInstalled;
    d.className = "button" + (shown ? "" : " hidden") + (b.id === selected ? " selected" : "") +
                  (marked.has("button:" + b.id) ? " finding" : "");
    d.setAttribute("aria-label", b.name + " at " + b.x + ", " + b.y);
    d.title = b.name + (b.target ? " (" + b.target + ")" : "");
    d.style.left = Math.round(b.x * s) + "px";
    d.style.top = Math.round(b.y * s) + "px";
    d.style.width = Math.round(b.w * s) + "px";
    d.style.height = Math.round(b.h * s) + "px";
  }
}
function button(id) { return state.buttons.find((x) => x.id === id); }
function select(id, redraw) {
  selected = id;
  const b = state.buttons.find((x) => x.id === id);
  $("selname").textContent = b ? b.name : "none";
  $("x").value = b ? b.x : "";
  $("y").value = b ? b.y : "";
  document.querySelectorAll(".button").forEach((e) => e.classList.toggle("selected", e.id === "b-" + id));
  if (redraw !== false && $("face").value !== "normal") drawMenu();
}
async function move(b, x, y) {
  x = Math.max(0, Math.min(99999, Math.round(x)));
  y = Math.max(0, Math.min(99999, Math.round(y)));
  b.x = x; b.y = y;
  $("x").value = x; $("y").value = y;
  if (b.section === "Layout") {
    await post("/api/set", {section: "Layout", key: b.key, value: x + "," + y});
  } else {
    await post("/api/set", {section: b.section, key: "X", value: String(x)});
    await post("/api/set", {section: b.section, key: "Y", value: String(y)});
  }
  savedNote = ""; $("status").textContent = " not saved";
  drawMenu();
  placeOverlays();
  scheduleState();
}
function arrow(ev, b) {
  const step = ev.shiftKey ? 10 : 1;
  const d = {ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step]}[ev.key];
  if (!d) return;
  ev.preventDefault();
  moveStart = performance.now();
  move(b, b.x + d[0], b.y + d[1]);
}
function drag(ev, b, d) {
  ev.preventDefault();
  d.focus();
  select(b.id, false);
  d.setPointerCapture(ev.pointerId);
  const s = scale() / 100, startX = ev.clientX, startY = ev.clientY, x0 = b.x, y0 = b.y;
  const onMove = (e) => {
    d.style.left = Math.round((x0 + (e.clientX - startX) / s) * s) + "px";
    d.style.top = Math.round((y0 + (e.clientY - startY) / s) * s) + "px";
  };
  const onUp = (e) => {
    d.removeEventListener("pointermove", onMove);
    d.removeEventListener("pointerup", onUp);
    const dx = (e.clientX - startX) / s, dy = (e.clientY - startY) / s;
    if (dx || dy) { moveStart = performance.now(); move(b, x0 + dx, y0 + dy); }
  };
  d.addEventListener("pointermove", onMove);
  d.addEventListener("pointerup", onUp);
}
// A form of the description's settings of one section, each with its meaning and default.
function showForm(box, section, idPrefix, valueOf, inFile = section) {
  const fields = description.filter((d) => d.section === section);
  if (!box.dataset.made) {
    for (const {key, meaning, fallback} of fields) {
      const l = document.createElement("label");
      l.innerHTML = "<span></span><input type=text><small></small>";
      l.querySelector("span").textContent = key;
      showMeaning(l.querySelector("small"), meaning + (fallback ? " (without it: " + fallback + ")" : ""));
      const input = l.querySelector("input");
      input.id = idPrefix + key;
      input.addEventListener("change", async () => {
        await post("/api/set", {section: inFile, key, value: input.value});
        changed();
      });
      box.appendChild(l);
    }
    box.dataset.made = "1";
  }
  for (const {key} of fields) {
    const input = $(idPrefix + key);
    if (document.activeElement !== input) input.value = valueOf(key);
  }
}
function showSettings() {
  showForm($("settings"), "install", "setting-", (key) => state.settings[key] || "");
  // The places as the menu reads them (the buttons move by dragging too), or hidden.
  showForm($("layout"), "Layout", "layout-", (key) => {
    const b = state.buttons.find((x) => x.section === "Layout" && x.key === key);
    return !b ? "" : b.hidden ? "hidden" : b.x + "," + b.y;
  });
  showForm($("words"), "Words", "words-", (key) => (state.words || {})[key] || "");
  showCollection();
}
// Each product's and runtime's section, a form of the description's settings of its kind.
function showCollection() {
  const box = $("more");
  for (const m of state.more || []) {
    let part = box.querySelector('[data-section="' + m.section + '"]');
    if (!part) {
      part = document.createElement("div");
      part.dataset.section = m.section;
      part.innerHTML = "<h4></h4>";
      part.querySelector("h4").textContent = "[" + m.section + "]";
      box.insertBefore(part, box.lastElementChild);
    }
    showForm(part, m.kind, "more-" + m.section + "-", (key) => m.values[key] || "", m.section);
  }
}
async function addSection(kind, first, key, value) {
  const taken = (state.more || []).map((m) => m.section);
  for (let n = first; n <= 8; n++) {
    if (taken.includes(kind + n)) continue;
    await post("/api/set", {section: kind + n, key, value});
    return changed();
  }
}
async function changed() {
  savedNote = ""; $("status").textContent = " not saved";
  drawMenu(); scheduleState();
}
function showOwnButtons() {
  // Each button of the publisher's: its name for screen readers, its pictures (from those in
  // the source's pictures), when it shows, its target; and a way to remove it.
  const box = $("own");
  const own = state.buttons.filter((b) => b.section.startsWith("Button"));
  box.querySelectorAll("[data-section]").forEach((l) => {
    if (!own.some((b) => l.dataset.section === b.section)) l.remove();
  });
  const list = $("picture-prefixes");
  list.innerHTML = "";
  for (const p of state.picturePrefixes || []) {
    const o = document.createElement("option");
    o.value = p;
    list.appendChild(o);
  }
  const kinds = ["Open", "Folder", "Web", "Run", "Product"];
  for (const b of own) {
    const [action, ...rest] = (b.target || "=").split("=");
    // A target of another kind than the button has now is no field of it any more.
    box.querySelectorAll("[data-target]").forEach((l) => {
      if (l.dataset.section === b.section && l.dataset.target !== action) l.remove();
    });
    const kindId = "kind-" + b.section;
    let kind = document.getElementById(kindId);
    if (!kind) {
      const l = document.createElement("label");
      l.dataset.section = b.section;
      l.innerHTML = "<span></span><select></select><small></small>";
      l.querySelector("span").textContent = b.section + " does";
      showMeaning(l.querySelector("small"),
                  "what a press does: one of Open, Folder, Web, Run, and Product (with Action)");
      kind = l.querySelector("select");
      kind.id = kindId;
      for (const k of kinds) {
        const o = document.createElement("option");
        o.value = o.textContent = k;
        kind.appendChild(o);
      }
      // Another kind takes the target's text; the old key is emptied (an empty value is none).
      kind.addEventListener("change", async () => {
        const [was, ...text] = (button(b.id).target || "=").split("=");
        if (kind.value === was) return;
        // A product's button takes a product's number and an action; a target, a text.
        if (kind.value === "Product") {
          await post("/api/set", {section: b.section, key: "Product", value: "1"});
          await post("/api/set", {section: b.section, key: "Action", value: "install"});
        } else {
          await post("/api/set", {section: b.section, key: kind.value,
                                   value: was === "Product" ? "" : text.join("=")});
        }
        await post("/api/set", {section: b.section, key: was, value: ""});
        if (was === "Product") await post("/api/set", {section: b.section, key: "Action", value: ""});
        changed();
      });
      box.insertBefore(l, $("add-button").parentNode);
    }
    if (document.activeElement !== kind) kind.value = action;
    const fields = [["Name", b.ownName], ["Pictures", b.pictures], ["Shown", b.shown],
                    [action, rest.join("=")], ["ShownIf", b.shownIf || ""],
                    ["HiddenIf", b.hiddenIf || ""]];
    if (action === "Product") fields.push(["Action", b.productAction]);
    box.querySelectorAll('[data-field="Action"]').forEach((l) => {
      if (l.dataset.section === b.section && action !== "Product") l.remove();
    });
    for (const [key, value] of fields) {
      const meaning = (described("Button", key) || {}).meaning || "";
      const id = "own-" + b.section + "-" + key;
      let input = document.getElementById(id);
      if (!input) {
        const l = document.createElement("label");
        l.dataset.section = b.section;
        if (kinds.includes(key)) l.dataset.target = key;
        l.dataset.field = key;
        l.innerHTML = "<span></span><input type=text><small></small>";
        l.querySelector("span").textContent = b.section + " " + key;
        showMeaning(l.querySelector("small"), meaning);
        input = l.querySelector("input");
        input.id = id;
        if (key === "Pictures") input.setAttribute("list", "picture-prefixes");
        input.addEventListener("change", async () => {
          await post("/api/set", {section: b.section, key, value: input.value});
          changed();
        });
        box.insertBefore(l, $("add-button").parentNode);
      }
      if (document.activeElement !== input) input.value = value;
    }
    const removeId = "remove-" + b.section;
    if (!document.getElementById(removeId)) {
      const p = document.createElement("p");
      p.dataset.section = b.section;
      const remove = document.createElement("button");
      remove.type = "button";
      remove.id = removeId;
      remove.textContent = "Remove " + b.section;
      remove.addEventListener("click", async () => {
        await post("/api/button", {action: "remove", section: b.section});
        changed();
      });
      p.appendChild(remove);
      box.insertBefore(p, $("add-button").parentNode);
    }
  }
  $("add-button").disabled = own.length >= state.maxButtons;
}
// A new product or runtime: the next free number, with its first required setting.
$("add-product").addEventListener("click", () => addSection("Product", 2, "Name", "NewProduct"));
$("add-runtime").addEventListener("click", () => addSection("Prerequisite", 1, "Run", "redist\\setup.exe"));
$("add-button").addEventListener("click", async () => {
  const r = await post("/api/button", {action: "add"});
  window.added = r.section;
  changed();
});
function showFindings() {
  const list = $("findings");
  list.innerHTML = "";
  for (const f of state.findings) {
    const li = document.createElement("li");
    li.className = f.kind;
    li.textContent = f.kind + ": " + f.text;
    li.dataset.about = f.about;
    li.addEventListener("click", () => {
      const [kind, id] = f.about.split(":");
      if (kind === "button" && $("b-" + id)) $("b-" + id).focus();
      if (kind === "setting" && $("setting-" + id)) $("setting-" + id).focus();
    });
    list.appendChild(li);
  }
  if (!state.findings.length) list.innerHTML = "<li>nothing: the disc reads as it should</li>";
}
async function loadState() {
  const r = await fetch(api("/api/state"));
  if (!r.ok) { $("status").textContent = " " + await r.text(); return; }
  state = await r.json();
  const lang = $("lang");
  const wanted = ["", ...state.languages];
  if ([...lang.options].map((o) => o.value).join() !== wanted.join()) {
    const keep = lang.value;
    lang.innerHTML = "<option value=\"\">the program's own words</option>";
    for (const t of state.languages) { const o = document.createElement("option"); o.value = o.textContent = t; lang.appendChild(o); }
    lang.value = wanted.includes(keep) ? keep : "";
  }
  $("status").textContent = state.dirty ? " not saved" : savedNote;
  showSettings(); showOwnButtons(); showFindings(); placeOverlays();
  if (selected) select(selected, false);
  window.stateLoaded = (window.stateLoaded || 0) + 1;
}
let stateTimer = 0;
function scheduleState() { clearTimeout(stateTimer); stateTimer = setTimeout(loadState, 400); }
let lastStamp = "";
async function poll() {
  try {
    const r = await fetch(api("/api/stamp"));
    if (r.ok) {
      const s = await r.json();
      if (lastStamp && s.stamp !== lastStamp) { drawMenu(); loadState(); }
      lastStamp = s.stamp;
    }
  } catch (e) {}
  setTimeout(poll, 1000);
}
for (const id of ["state", "lang", "scale", "hc", "face"])
  $(id).addEventListener("change", () => { drawMenu(); placeOverlays(); });
for (const id of ["x", "y"])
  $(id).addEventListener("change", () => {
    const b = state && state.buttons.find((x) => x.id === selected);
    if (b) { moveStart = performance.now(); move(b, parseInt($("x").value, 10) || 0, parseInt($("y").value, 10) || 0); }
  });
$("save").addEventListener("click", async () => {
  const r = await post("/api/save", {});
  // Said until the next edit: what was written, and when.
  savedNote = r.wrote ? " saved " + r.file + " (" + r.bytes + " bytes) at " +
                        new Date().toLocaleTimeString()
                      : " nothing to save: " + r.file + " is as shown";
  $("status").textContent = savedNote;
  window.saved = (window.saved || 0) + 1;
});
(async () => {
  const r = await fetch(api("/api/settings"));
  if (r.ok) description = await r.json();
  drawMenu(); loadState(); poll();
})();
