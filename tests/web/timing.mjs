// The run's own time in kanmo.html (data-run-ms: from 計算開始 to the closing
// message, less the time the questions waited), for the benchmark table of
// docs/performance.md.  Each page opens once in headless Chromium; the runs
// go round the pages and files in turn, every question answered with its
// first button, and the median of each page and file is printed.
//
// usage: node timing.mjs [--runs N] PAGE.html... -- DATAFILE...
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

let runs = 10;
const pages = [];
const files = [];
{
  let into = pages;
  const argv = process.argv.slice(2);
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--runs") runs = Number(argv[++i]);
    else if (argv[i] === "--") into = files;
    else into.push(path.resolve(argv[i]));
  }
}
if (!pages.length || !files.length || !(runs > 0)) {
  console.error("usage: node timing.mjs [--runs N] PAGE.html... -- DATAFILE...");
  process.exit(64);
}

const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "kanmo-timing-"));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", `--user-data-dir=${tmp}`],
  defaultViewport: { width: 1280, height: 1000 },
});

async function open(file) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.print = () => {};
  });
  await page.goto(pathToFileURL(file).href + "?fixed-time=12:00:00");
  await page.waitForSelector("body[data-state=idle]", { timeout: 60000 });
  return page;
}

async function runOnce(page, file) {
  // A page in the background has its timers slowed down.
  await page.bringToFront();
  await page.click("#fmenu .menu-title");
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#fmenu_open")]);
  await chooser.accept([file]);
  await page.waitForFunction(
    (name) => document.getElementById("Label1").textContent.endsWith(name),
    {},
    path.basename(file)
  );
  let seen = await page.evaluate(() => {
    const b = document.getElementById("message_box");
    return b ? Number(b.dataset.seq) : 0;
  });
  await page.click("#emenu .menu-title");
  await page.click("#emenu_start");
  await page.waitForSelector("body[data-state=running]");
  for (;;) {
    const h = await page.waitForFunction(
      (seen) => {
        const b = document.getElementById("message_box");
        if (b && Number(b.dataset.seq) > seen) return Number(b.dataset.seq);
        return !b && document.body.dataset.state === "done" && -1;
      },
      { timeout: 300000, polling: "mutation" },
      seen
    );
    const got = await h.jsonValue();
    if (got === -1) break;
    seen = got;
    await page.click("#Button1");
  }
  return page.evaluate(() => [Number(document.body.dataset.runMs), Number(document.body.dataset.status)]);
}

const opened = [];
for (const p of pages) opened.push(await open(p));
const times = pages.map(() => files.map(() => []));
for (let r = 0; r < runs; r++)
  for (let f = 0; f < files.length; f++)
    for (let p = 0; p < pages.length; p++) {
      const [ms, status] = await runOnce(opened[p], files[f]);
      if (status !== 0) console.error(`${pages[p]}: ${files[f]} ended with status ${status}`);
      times[p][f].push(ms);
    }
const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
for (let p = 0; p < pages.length; p++)
  for (let f = 0; f < files.length; f++)
    console.log(
      `${median(times[p][f]).toFixed(1)} ms (${Math.min(...times[p][f]).toFixed(1)} to ${Math.max(...times[p][f]).toFixed(1)})` +
        `  ${path.basename(pages[p])}  ${path.basename(files[f])}`
    );
await browser.close();
fs.rmSync(tmp, { recursive: true, force: true });
