// Debian's chromium, headless on SwiftShader, driven through puppeteer-core,
// and the page's window.tarnfell.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");

const CHROMIUM = process.env.TARNFELL_CHROMIUM || "/usr/bin/chromium";

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tarnfell-chromium-"));
  const args = [
    "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
    "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    `--user-data-dir=${profile}`,
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: "new", args, protocolTimeout: 600000 });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page in a phone's viewport (540 x 960, touch), its console kept.
async function phonePage(browser, width = 540, height = 960) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
  page.consoleLines = [];
  page.on("console", (m) => page.consoleLines.push(m.text()));
  page.on("pageerror", (e) => page.consoleLines.push("pageerror: " + e.message));
  return page;
}

// Opens the page and waits for its first frame; a run the program refused
// fails at once with what it printed.
async function open(page, url, timeout = 120000) {
  await page.goto(url, { waitUntil: "load", timeout });
  await started(page, timeout);
}

async function started(page, timeout = 120000) {
  await page.waitForFunction(() => window.tarnfell && (window.tarnfell.frame() > 0 || window.tarnfell.status() >= 0),
                             { timeout, polling: 100 });
  const [frame, status, output] = await page.evaluate(() => [tarnfell.frame(), tarnfell.status(), tarnfell.output()]);
  if (frame === 0 && status >= 0) throw new Error(`the page's run ended with status ${status}:\n${output.join("\n")}`);
}

// The built page's folder (TARNFELL_WEB_DIR, else build/web). A test without
// it or without chromium skips (77) before it starts anything.
function builtPageOrSkip() {
  const page = process.env.TARNFELL_WEB_DIR || path.join(__dirname, "..", "..", "build", "web");
  if (!fs.existsSync(path.join(page, "index.html")) || !fs.existsSync(CHROMIUM)) {
    console.log(`skipped: needs the page in ${page} (./scripts/web) and ${CHROMIUM}`);
    process.exit(77);
  }
  return page;
}

module.exports = { launch, phonePage, open, started, builtPageOrSkip };

// The centre of a UI object of the page's dump, as viewport pixels from the
// top left (the dump's rects are canvas pixels from the bottom left).
async function placeOf(page, suffix) {
  return page.evaluate((suffix) => {
    const d = window.tarnfell.dump();
    const o = d && d.objects.find((o) => o.active && o.ui && o.path.endsWith(suffix));
    if (!o) return null;
    const [x, y, w, h] = o.ui.rect;
    const height = document.getElementById("canvas").height;
    return { x: x + w / 2, y: height - (y + h / 2) };
  }, suffix);
}

// Real touches through the browser's input pipeline.
async function touchscreen(page) {
  const cdp = await page.target().createCDPSession();
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
  return {
    async tap(x, y) {
      await send("touchStart", [{ x, y, id: 1 }]);
      await new Promise((r) => setTimeout(r, 80));
      await send("touchEnd", []);
    },
    down: (x, y) => send("touchStart", [{ x, y, id: 2 }]),
    move: (x, y) => send("touchMove", [{ x, y, id: 2 }]),
    up: () => send("touchEnd", []),
  };
}

module.exports.placeOf = placeOf;
module.exports.touchscreen = touchscreen;
