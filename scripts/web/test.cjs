// Plays the page in headless Chromium as a phone would: 390x844 CSS pixels at
// device pixel ratio 3 with touch. Run by scripts/web/test.sh:
//   node scripts/web/test.cjs URL OUT_DIR NATIVE_BIN_DIR
// Exits 1 when a check fails; prints the figures as "web test: ..." lines.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const puppeteer = require("puppeteer-core");

const [url, out, bin] = process.argv.slice(2);
const shots = path.join(out, "screenshots");
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const failures = [];
const figures = [];

function say(line) {
  console.log("web test: " + line);
}
function check(ok, what) {
  say((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures.push(what);
}
function sleep(ms) {
  return new Promise((r) => setTimeout(r, ms));
}
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    const p = path.join(dir, "chromium");
    if (fs.existsSync(p)) return p;
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

// One page with its console lines kept and timed.
async function openPage(context, query) {
  const page = await context.newPage();
  await page.emulate({
    viewport: phone,
    userAgent:
      "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) " +
      "Chrome/156.0 Mobile Safari/537.36",
  });
  page.lines = [];
  page.on("console", (m) => page.lines.push({ at: Date.now(), text: m.text() }));
  page.on("pageerror", (e) => page.lines.push({ at: Date.now(), text: "pageerror: " + e.message }));
  page.startedAt = Date.now();
  await page.goto(url + (query || ""), { waitUntil: "load" });
  return page;
}

async function waitLine(page, re, timeoutMs) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const hit = page.lines.find((l) => re.test(l.text));
    if (hit) return hit;
    if (Date.now() > until) {
      const tail = page.lines.slice(-15).map((l) => "    " + l.text).join("\n");
      throw new Error("no console line " + re + " within " + timeoutMs + " ms; last lines:\n" + tail);
    }
    await sleep(50);
  }
}

async function shot(page, name) {
  const file = path.join(shots, name + ".png");
  await page.screenshot({ path: file });
  say("screenshot " + file);
  return file;
}

// A tap at CSS pixels, as a finger does it.
async function tap(page, x, y) {
  await page.touchscreen.touchStart(x, y);
  await sleep(60);
  await page.touchscreen.touchEnd();
  await sleep(250);
}

// The save file as the page's data folder holds it, read back through the
// native save tool; null when it is not there.
async function readSave(page, name) {
  const bytes = await page.evaluate((n) => {
    try {
      return Array.from(Module.FS.readFile("/data/_qv_pd3_/" + n));
    } catch (e) {
      return null;
    }
  }, name);
  if (!bytes) return null;
  const file = path.join(out, "screenshots", name);
  fs.writeFileSync(file, Buffer.from(bytes));
  const json = execFileSync(path.join(bin, "quivra-save"), ["dump", file], { encoding: "utf8" });
  return { bytes: Buffer.from(bytes), json: JSON.parse(json) };
}

// The first number field whose name matches, anywhere in a dumped record.
function findField(obj, re) {
  if (obj && typeof obj === "object") {
    for (const [k, v] of Object.entries(obj)) {
      if (re.test(k) && typeof v === "number") return v;
      const inner = findField(v, re);
      if (inner !== undefined) return inner;
    }
  }
  return undefined;
}

// The native game's bot on the same seed, on a screen of the same size (the
// view's shape decides what the bot sees, so it is part of the run).
function nativeAutoplay(chapter, seed, size) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "qv-web-native-"));
  const sized = size ? ["--size", size] : [];
  try {
    const text = execFileSync(
      path.join(bin, "quivra"),
      ["--headless", ...sized, "--autoplay", String(chapter), "--seed", String(seed), "--data-dir", dir],
      { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] }
    );
    return text.split("\n").find((l) => /^autoplay: (win|fall|breaked|no progress)/.test(l));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

function withoutWall(line) {
  return (line || "").replace(/ wall=[0-9.]+/, "").replace(/ speed=[0-9.]+x/, "");
}

// Frame times the page's compositor shows over a stretch of play (ms).
async function frameTimes(page, ms) {
  return page.evaluate(
    (ms) =>
      new Promise((done) => {
        const t = [];
        let last = performance.now();
        const end = last + ms;
        function f(now) {
          t.push(now - last);
          last = now;
          if (now < end) requestAnimationFrame(f);
          else done(t);
        }
        requestAnimationFrame(f);
      }),
    ms
  );
}
function median(a) {
  const s = [...a].sort((x, y) => x - y);
  return s.length ? s[Math.floor(s.length / 2)] : NaN;
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const args = [
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
    "--ignore-gpu-blocklist",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--no-first-run",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  launchArgs = args;
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "qv-web-chromium-"));
  const browser = await launch(userDataDir);
  try {
    await killedBrowser();
    await playByTouch(browser);
    await settlement(browser);
    await services(browser);
    await recordInThePage(browser);
    await botRuns(browser);
  } finally {
    await browser.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  }
  for (const f of figures) say(f);
  if (failures.length) {
    say(failures.length + " check(s) failed: " + failures.join("; "));
    process.exit(1);
  }
  say("PASS");
}

let launchArgs = [];
function launch(userDataDir) {
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args: launchArgs,
    userDataDir,
    protocolTimeout: 600000,
  });
}

// What the game counts as saved survives a browser killed outright: start
// chapter 1 (stamina spent), wait until the save is in IndexedDB, kill the
// browser with SIGKILL, start it again on the same profile folder.
async function killedBrowser() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "qv-web-killed-"));
  try {
    let browser = await launch(dir);
    let page = await openPage(browser.defaultBrowserContext(), "");
    await waitLine(page, /^startup: ready/, 30000);
    await sleep(1000);
    const before = await page.evaluate(() => Module.qvPersisted || 0);
    await beginChapterByTouch(page);
    const until = Date.now() + 20000;
    while ((await page.evaluate(() => Module.qvPersisted || 0)) === before && Date.now() < until) await sleep(20);
    const stored = await page.evaluate(() => Module.qvPersisted || 0);
    const spent = await readSave(page, "quivra_ssd.bin");
    browser.process().kill("SIGKILL");
    await sleep(500);
    browser = await launch(dir);
    page = await openPage(browser.defaultBrowserContext(), "");
    await waitLine(page, /^startup: ready/, 30000);
    const back = await readSave(page, "quivra_ssd.bin");
    const a = spent ? findField(spent.json, /^mTili$/) : undefined;
    const b = back ? findField(back.json, /^mTili$/) : undefined;
    say("killed browser: stamina " + a + " when killed (" + (stored - before) + " mirrors since the tap), " + b + " after the restart");
    check(a !== undefined && a < 30 && b === a, "a browser killed after the save was stored keeps it");
    await browser.close();
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// A new player's visit: the menu, chapter 1 by touch, the settlement, and a
// reload that keeps what was spent.
async function playByTouch(browser) {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, "");
  const ready = await waitLine(page, /^startup: ready/, 30000);
  figures.push("navigation to 'startup: ready': " + (ready.at - page.startedAt) + " ms (budget 3000)");
  const gl = await page.evaluate(() => {
    const c = document.createElement("canvas").getContext("webgl2");
    return c ? c.getParameter(c.VERSION) : "none";
  });
  say("WebGL: " + gl);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(canvas[0] === 1170 && canvas[1] === 2532, "the canvas has the phone's device pixels (" + canvas.join("x") + ")");
  await sleep(1500);
  await shot(page, "menu");

  const before = await readSave(page, "quivra_ssd.bin");
  const staminaBefore = before ? findField(before.json, /^mTili$/) : undefined;

  // The chapter panel's begin button, then the hero walks by a touch drag.
  await beginChapterByTouch(page);
  await waitLine(page, /chapter start|level 1|enter level|battle:/i, 20000).catch(() => null);
  await sleep(2000);
  await shot(page, "battle-start");
  const times = [];
  await page.touchscreen.touchStart(195, 640);
  for (let i = 1; i <= 20; ++i) {
    await page.touchscreen.touchMove(195, 640 - i * 4);
    await sleep(40);
  }
  const during = frameTimes(page, 1500);
  await sleep(300);
  await shot(page, "battle-walk");
  times.push(...(await during));
  await page.touchscreen.touchEnd();
  await sleep(1500);
  times.push(...(await frameTimes(page, 2000)));
  await shot(page, "battle-fight");
  figures.push(
    "drawn battle frame: median " + median(times).toFixed(1) + " ms over " + times.length + " frames"
  );
  const audio = await page.evaluate(() =>
    Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "no audio context"
  );
  say("audio after the first touch: " + audio);

  // The page hidden (another tab in front, as the phone's home button does)
  // pauses the fight and writes what is pending; back in front, give up.
  const persisted = await page.evaluate(() => Module.qvPersisted || 0);
  const other = await context.newPage();
  await other.bringToFront();
  await sleep(800);
  const hidden = await page.evaluate(() => document.visibilityState);
  await other.close();
  await page.bringToFront();
  await sleep(800);
  check(hidden === "hidden", "the page was hidden behind another tab (" + hidden + ")");
  const mark = page.lines.length;
  await shot(page, "pause");
  await giveUpByTouch(page);
  await sleep(500);
  say("after giving up: " + page.lines.slice(mark).map((l) => l.text).filter((t) => !t.startsWith("{")).join(" | "));
  say("mirrors to IndexedDB during the hidden spell and the give-up: " +
      ((await page.evaluate(() => Module.qvPersisted || 0)) - persisted));
  await sleep(2500);
  await shot(page, "after-give-up");

  const after = await readSave(page, "quivra_ssd.bin");
  const staminaAfter = after ? findField(after.json, /^mTili$/) : undefined;
  say("stamina before the run " + staminaBefore + ", after " + staminaAfter);
  check(after !== null, "the profile is saved in the page's data folder");

  // A reload: what the run spent is still spent.
  await sleep(1000);
  await page.reload({ waitUntil: "load" });
  page.lines = [];
  await waitLine(page, /^startup: ready/, 30000);
  const reloaded = await readSave(page, "quivra_ssd.bin");
  const staminaReloaded = reloaded ? findField(reloaded.json, /^mTili$/) : undefined;
  say("stamina after the reload " + staminaReloaded);
  check(reloaded !== null && after !== null && reloaded.bytes.equals(after.bytes),
        "after a reload the profile is the one the run left");
  check(staminaBefore !== undefined && staminaReloaded !== undefined && staminaReloaded < staminaBefore,
        "the stamina the run spent is still spent after the reload");
  await sleep(1000);
  await shot(page, "menu-after-reload");
  await context.close();
}

async function beginChapterByTouch(page) {
  for (const [x, y] of BEGIN_TAPS) await tap(page, x, y);
}
async function giveUpByTouch(page) {
  for (const [x, y] of GIVE_UP_TAPS) await tap(page, x, y);
}
// CSS pixels on the 390x844 viewport, read off the menu and pause screens.
// Chapter 1's tile on the map, then the panel's Start.
const BEGIN_TAPS = [[104, 290], [195, 528]];
// The pause panel's Give Up, then the notice's OK.
const GIVE_UP_TAPS = [[195, 595], [122, 490]];

// A run to its end: the bot plays chapter 1 and stops on the settlement.
async function settlement(browser) {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, "?autoplay=1&seed=1&autoplay-stop=settlement");
  const line = (await waitLine(page, /^autoplay: (win|fall|breaked|no progress|stopped)/, 300000)).text;
  await waitLine(page, /^quivra: exit/, 30000);
  say("to the settlement: " + line);
  await sleep(500);
  await shot(page, "settlement");
  await context.close();
}

// A run recorded in the page replays in the native game to the same lines
// (outcome and the saves' digest).
async function recordInThePage(browser) {
  const context = await browser.createBrowserContext();
  const page = await openPage(context, "?headless&autoplay=1&seed=1&record=/data/run.qvr");
  await waitLine(page, /^quivra: exit/, 300000);
  const recorded = page.lines.map((l) => l.text).filter((t) => /^run: /.test(t));
  const bytes = await page.evaluate(() => Array.from(Module.FS.readFile("/data/run.qvr")));
  await context.close();
  const file = path.join(out, "screenshots", "page.qvr");
  fs.writeFileSync(file, Buffer.from(bytes));
  const text = execFileSync(path.join(bin, "quivra"), ["--replay", file, "--headless"], { encoding: "utf8" });
  const replayed = text.split("\n").filter((t) => /^run: /.test(t));
  say("recorded in the page (" + bytes.length + " bytes): " + recorded.join(" / "));
  say("replayed natively: " + replayed.join(" / "));
  check(recorded.length === 2 && recorded.join("|") === replayed.join("|"),
        "a run recorded in the page replays natively to the same outcome and saves");
}

// The configuration over the browser's fetch (a served file, a missing one),
// and the network session without sockets.
async function services(browser) {
  fs.copyFileSync(path.join(bin, "..", "res", "RemoteConfigs.json"), path.join(out, "RemoteConfigs.json"));
  try {
    const context = await browser.createBrowserContext();
    const said = (l) => /remote configs: (?!loading)|net error/i;
    let page = await openPage(context, "?dev&frames=400&config-url=" + encodeURIComponent(url + "RemoteConfigs.json"));
    const loaded = await waitLine(page, said(), 30000);
    check(/loaded/.test(loaded.text), "the configuration comes over fetch (" + loaded.text + ")");
    await page.close();
    page = await openPage(context, "?dev&frames=400&config-url=" + encodeURIComponent(url + "missing.json"));
    const missing = await waitLine(page, said(), 30000);
    check(/404/.test(missing.text), "a missing configuration is a clear error (" + missing.text + ")");
    await context.close();
  } finally {
    fs.rmSync(path.join(out, "RemoteConfigs.json"), { force: true });
  }
}

// The bot in the page beside the native game, seeds 1-3 of chapter 1: drawn
// on the phone's canvas against the native game on a screen of that size,
// and the page's headless run against the native default.
async function botRuns(browser) {
  for (const seed of [1, 2, 3]) {
    for (const headless of [false, true]) {
      const context = await browser.createBrowserContext();
      const page = await openPage(context, "?" + (headless ? "headless&" : "") + "autoplay=1&seed=" + seed);
      const line = (await waitLine(page, /^autoplay: (win|fall|breaked|no progress)/, 300000)).text;
      await waitLine(page, /^quivra: exit/, 30000);
      const size = headless ? "" : (await page.evaluate(() => Module.canvas.width + "x" + Module.canvas.height));
      const native = nativeAutoplay(1, seed, size);
      const what = "seed " + seed + (headless ? " headless" : " drawn at " + size);
      say(what + " page:   " + line);
      say(what + " native: " + native);
      check(withoutWall(line) === withoutWall(native), what + ": the page plays as the native game");
      const m = /sim=([0-9.]+) wall=([0-9.]+)/.exec(line);
      if (m) figures.push(what + ": autoplay in the page at " + (m[1] / m[2]).toFixed(0) + "x real time");
      if (seed === 1 && !headless) await shot(page, "autoplay-end");
      await context.close();
    }
  }
}

main().catch((e) => {
  console.error("web test: " + (e && e.stack ? e.stack : e));
  process.exit(1);
});
