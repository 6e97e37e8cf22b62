// A camera that draws into a texture, shown by the UI, under the page's
// WebGL 2: the demo scene's preview, as the inventory's previews are drawn.
// Skips (77) without a built page or chromium.
"use strict";
const assert = require("assert");
const path = require("path");
const { test, before, after } = require("node:test");
const { launch, phonePage, open, builtPageOrSkip } = require("./browser.js");
const { serve } = require("./serve.js");

const PAGE = builtPageOrSkip();

let site, browser;
before(async () => {
  site = await serve(path.resolve(PAGE));
  browser = await launch();
});
after(async () => {
  await browser.close();
  site.server.close();
});

// The pixels of a viewport rectangle, from a screenshot.
async function pixels(page, rect) {
  const png = await page.screenshot({ encoding: "base64", clip: rect });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    return Array.from(g.getImageData(0, 0, c.width, c.height).data);
  }, png);
}

test("a camera's texture is drawn and shown under WebGL 2", async () => {
  const page = await phonePage(browser);
  await open(page, site.url + "?scene=demo&store=preview");
  await page.waitForFunction(() => window.tarnfell.frame() >= 60, { timeout: 120000, polling: 100 });
  const rect = await page.evaluate(() => {
    const o = window.tarnfell.dump().objects.find((o) => o.active && o.ui && o.path.endsWith("/Preview"));
    if (!o) return null;
    const [x, y, w, h] = o.ui.rect;
    return { x, y: document.getElementById("canvas").height - (y + h), width: w, height: h };
  });
  assert.ok(rect, "no preview image in the scene");
  const px = await pixels(page, rect);
  // The preview camera clears to its own purple and sees the orange model:
  // neither is anywhere near the image's spot without the texture.
  let purple = 0, orange = 0;
  for (let i = 0; i < px.length; i += 4) {
    const [r, g, b] = [px[i], px[i + 1], px[i + 2]];
    if (Math.abs(r - 64) < 24 && g < 50 && Math.abs(b - 89) < 24) ++purple;
    if (r > 180 && g > 90 && g < 180 && b < 80) ++orange;
  }
  const all = px.length / 4;
  assert.ok(purple > all / 10, `the preview's background is missing (${purple} of ${all} pixels)`);
  assert.ok(orange > all / 50, `the preview's model is missing (${orange} of ${all} pixels)`);
  await page.close();
});
