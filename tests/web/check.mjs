// kanmo.html in headless Chromium, driven as a user would: the data file
// chosen through ファイル > ファイルを開く and the browser's file chooser, the
// run started from 実行 > 計算開始, every question answered through the
// message box's buttons, the report downloaded through the page's link.
// Each run is compared with kanmo-cli on the same file.
//
// usage: node check.mjs --page out/web/kanmo.html --cli build/src/cli/kanmo-cli
//                       --examples examples --fixtures tests/fixtures
//                       [--screenshot docs/web-after-run.png] [--timing]
//                       [--picture-screenshot docs/web-picture.png]
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const args = {};
for (let i = 2; i < process.argv.length; i++) {
  const a = process.argv[i];
  if (a === "--timing") args.timing = true;
  else args[a.replace(/^--/, "")] = process.argv[++i];
}
for (const need of ["page", "cli", "examples", "fixtures"]) {
  if (!args[need]) {
    console.error(`check.mjs: --${need} is required`);
    process.exit(64);
  }
}
const CLOCK = "12:00:00";
const CONTINUE = "処理を続行しますか。";
const DONE = "水理計算を終了します。";
const ERROR = "エラーが起こったため水理計算を終了します。";
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "kanmo-web-"));

let failures = 0;
let checks = 0;
function expect(ok, what) {
  checks++;
  if (!ok) {
    failures++;
    console.error("FAIL: " + what);
  }
}
function expectEqual(got, want, what) {
  const ok = JSON.stringify(got) === JSON.stringify(want);
  if (!ok) {
    const g = String(JSON.stringify(got));
    const w = String(JSON.stringify(want));
    let at = 0;
    while (at < g.length && g[at] === w[at]) at++;
    what += `\n  got:  …${g.slice(Math.max(0, at - 80), at + 120)}\n  want: …${w.slice(Math.max(0, at - 80), at + 120)}`;
  }
  expect(ok, what);
}

// ---- data files -------------------------------------------------------------

function dataFiles() {
  const files = [path.resolve(args.examples, "KGA.DAT")];
  const walk = (dir) => {
    for (const e of fs.readdirSync(dir, { withFileTypes: true }).sort((a, b) => (a.name < b.name ? -1 : 1))) {
      const p = path.join(dir, e.name);
      if (e.isDirectory()) walk(p);
      else if (/\.dat$/i.test(e.name)) files.push(p);
    }
  };
  walk(path.resolve(args.fixtures));
  return files;
}

function utf8Copy(file, dir) {
  const out = path.join(dir, path.basename(file));
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(out, execFileSync("iconv", ["-f", "CP932", "-t", "UTF-8", file]));
  return out;
}

// The same data with the report sent to the printer: the last field of the
// first section (after the first "*" line) set to 0.
function printerCopy(file, dir) {
  const lines = fs.readFileSync(file).toString("latin1").split("\n");
  const mark = lines.findIndex((l) => l.trim() === "*");
  const first = lines[mark + 1];
  const cr = first.endsWith("\r") ? "\r" : "";
  const body = first.replace(/\r$/, "");
  lines[mark + 1] = body.slice(0, body.lastIndexOf(",") + 1) + " 0" + cr;
  fs.mkdirSync(dir, { recursive: true });
  const out = path.join(dir, path.basename(file));
  fs.writeFileSync(out, Buffer.from(lines.join("\n"), "latin1"));
  return out;
}

// ---- the batch runner ----------------------------------------------------------

let cliRuns = 0;
// With `answers` ("y" or "n" for each continue question in turn), the
// questions are answered on standard input instead of --yes.
function cliRun(file, extra = [], answers = null) {
  const work = path.join(tmp, `cli-${cliRuns++}`);
  fs.mkdirSync(work);
  const name = path.basename(file);
  fs.copyFileSync(file, path.join(work, name));
  const yes = answers ? [] : ["--yes"];
  const r = spawnSync(path.resolve(args.cli), [...yes, "--fixed-time", CLOCK, ...extra, name], {
    cwd: work,
    maxBuffer: 64 << 20,
    input: answers ? answers.map((a) => a + "\n").join("") : undefined,
  });
  const report = path.join(work, "出力結果.txt");
  const stderr = r.stderr.toString();
  const prompts = [];
  for (const l of stderr.split("\n")) {
    const m = /^\[水理計算\] (\S+)/.exec(l);
    if (m) prompts.push(m[1]);
  }
  const cause = (/^kanmo-cli: error: (.*)$/m.exec(stderr) || [])[1] || "";
  const log = r.stdout.toString().split("\n");
  log.pop(); // the last line's end
  return {
    status: r.status,
    log,
    prompts,
    cause,
    report: fs.existsSync(report) ? fs.readFileSync(report) : null,
  };
}

// ---- the page ------------------------------------------------------------------

const browser = await puppeteer.launch({
  executablePath: args.chromium || "/usr/bin/chromium",
  headless: true,
  args: [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    `--user-data-dir=${path.join(tmp, "profile")}`,
  ],
  defaultViewport: { width: 1280, height: 1000 },
});
const browserCdp = await browser.target().createCDPSession();
const pageUrl = pathToFileURL(path.resolve(args.page)).href + "?fixed-time=" + CLOCK;
const offsite = [];

async function openPage(url = pageUrl) {
  const page = await browser.newPage();
  page.on("request", (r) => {
    if (!/^(file|data|blob):/.test(r.url()) && r.url() !== url) offsite.push(r.url());
  });
  page.on("pageerror", (e) => {
    failures++;
    console.error("FAIL: page error: " + e.message);
  });
  // Headless Chromium has no print dialog: window.print() would wait for
  // ever.  The test counts the calls and prints with page.pdf() instead.
  await page.evaluateOnNewDocument(() => {
    window.printCalls = 0;
    window.print = () => {
      window.printCalls += 1;
    };
  });
  await page.goto(url);
  await page.waitForSelector("body[data-state=idle]", { timeout: 60000 });
  return page;
}

async function menu(page, menuId, itemId) {
  await page.click(`#${menuId} .menu-title`);
  await page.click(`#${itemId}`);
}

async function chooseFile(page, file) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), menu(page, "fmenu", "fmenu_open")]);
  await chooser.accept([file]);
  await page.waitForFunction(
    (name) => document.getElementById("Label1").textContent === "実行状況        " + name,
    {},
    path.basename(file)
  );
}

// Starts the run from the menu and answers each question: `answers` holds
// the button for each continue question in turn (はい once they run out).
// With `wait`, the first question is answered that many ms after it shows;
// `answeredAt` is then the page's time of day (seconds) of that answer.
async function runInPage(page, answers = [], { wait = 0 } = {}) {
  const prompts = [];
  let answeredAt = null;
  let seen = await page.evaluate(() => {
    const b = document.getElementById("message_box");
    return b ? Number(b.dataset.seq) : 0;
  });
  await menu(page, "emenu", "emenu_start");
  await page.waitForSelector("body[data-state=running]");
  for (;;) {
    // The next box, or the end of the run.
    const box = await page.waitForFunction(
      (seen) => {
        const b = document.getElementById("message_box");
        if (b && Number(b.dataset.seq) > seen) return b;
        return !b && document.body.dataset.state === "done" && "done";
      },
      { timeout: 120000, polling: "mutation" },
      seen
    );
    const which = await box.evaluate((b) => (b === "done" ? "done" : b.querySelector("#Label").textContent));
    if (which === "done") break;
    prompts.push(which);
    seen = await box.evaluate((b) => Number(b.dataset.seq));
    const buttons = await page.$$eval("#message_box button:not([hidden])", (bs) => bs.map((b) => b.textContent));
    if (which === CONTINUE) {
      expectEqual(buttons, ["はい", "いいえ"], "the continue question's buttons");
      const no = answers.length > 0 && answers.shift() === "いいえ";
      if (wait && answeredAt === null) {
        await new Promise((r) => setTimeout(r, wait));
        answeredAt = await page.evaluate(() => {
          const d = new Date();
          return d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds();
        });
      }
      await page.click(no ? "#Button2" : "#Button1");
    } else {
      expectEqual(buttons, ["ＯＫ"], `the buttons of "${which}"`);
      await page.click("#Button1");
    }
  }
  const state = await page.evaluate(() => {
    const lst = document.getElementById("linelst");
    return {
      status: Number(document.body.dataset.status),
      log: Array.from(lst.children, (l) => l.dataset.text),
      scrollTop: lst.scrollTop,
      scrollMax: lst.scrollHeight - lst.clientHeight,
      cause: (document.getElementById("error-cause") || {}).textContent || "",
      download: !!document.getElementById("report-download"),
      printed: !!document.querySelector("#print-root .print-page"),
      runMs: Number(document.body.dataset.runMs),
      printCalls: window.printCalls,
    };
  });
  return { ...state, prompts, answeredAt };
}

let downloads = 0;
async function download(page, link = "#report-download", name = "出力結果.txt") {
  const dir = path.join(tmp, `download-${downloads++}`);
  fs.mkdirSync(dir);
  await browserCdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir });
  await page.click(link);
  const file = path.join(dir, name);
  for (let i = 0; i < 600 && !fs.existsSync(file); i++) await new Promise((r) => setTimeout(r, 50));
  expect(fs.existsSync(file), `${link} was downloaded as ${name}`);
  return fs.existsSync(file) ? fs.readFileSync(file) : Buffer.alloc(0);
}

function expectSameRun(got, want, what) {
  expectEqual(got.status, want.status, `${what}: the run's status`);
  expectEqual(got.prompts, want.prompts, `${what}: the message box texts`);
  // The log list holds the newest 80 lines of the log.
  expectEqual(got.log, want.log.slice(-80), `${what}: the log list`);
  const lines = got.log.length;
  if (lines > 23)
    expectEqual(got.scrollTop, Math.min((Math.min(want.log.length, 80) - 24) * 20, got.scrollMax), `${what}: the log's scroll`);
}

// ---- the runs ------------------------------------------------------------------

const page = await openPage();
const files = dataFiles();
const timings = [];

// Every data file, and a UTF-8 copy of it, one run after the other in the same
// page: each gives kanmo-cli's log, questions and report bytes.
for (const file of files) {
  const want = cliRun(file);
  expect(want.status === 0 && want.report, `kanmo-cli completes ${file}`);
  for (const [kind, f] of [
    ["CP932", file],
    ["UTF-8", utf8Copy(file, path.join(tmp, "utf8", String(files.indexOf(file))))],
  ]) {
    const what = `${path.relative(process.cwd(), file)} (${kind})`;
    await chooseFile(page, f);
    const got = await runInPage(page);
    expectSameRun(got, want, what);
    expect(got.download, `${what}: the report is offered for download`);
    if (got.download) {
      const bytes = await download(page);
      expect(bytes.equals(want.report), `${what}: the downloaded report is kanmo-cli's, byte for byte`);
    }
    if (kind === "CP932" && file === files[0]) timings.push(got.runMs);
    console.log(`ok ${what}: ${got.log.length} log lines, report ${want.report.length} bytes`);
  }
}

// The 管網図 view of the example: beside the report after the run; hovering a
// node or a pipe shows its row of the report's node or pipe table; the
// downloaded SVG is kanmo-cli --svg's, byte for byte, for each case chosen;
// printing it gives one A4 landscape page.
{
  const file = files[0];
  const svgOf = (n) => {
    const out = path.join(tmp, `cli-picture-${n}.svg`);
    const r = cliRun(file, ["--svg", out, "--svg-case", String(n)]);
    return { ...r, svg: fs.existsSync(out) ? fs.readFileSync(out) : null };
  };
  const want = svgOf(1);
  expect(want.status === 0 && want.svg, "kanmo-cli --svg draws the example");
  const reportText = new TextDecoder("shift_jis").decode(want.report).split("\r\n");
  await chooseFile(page, file);
  await runInPage(page);
  expect(!!(await page.$("#kanmo-tab-picture")), "the 管網図 view is offered after the run");
  expect(await page.$eval("#kanmo-picture-pane", (p) => p.hidden), "the report is shown first");
  await page.click("#kanmo-tab-picture");
  expect(await page.$eval("#kanmo-report-pane", (p) => p.hidden), "管網図: the report gives way");
  await page.waitForSelector("#kanmo-picture-view svg.kanmo-picture", { visible: true });

  const hover = async (sel, kind) => {
    const items = await page.$$(`#kanmo-picture-view g.${kind}`);
    let shown = 0;
    for (const g of items) {
      const row = await g.evaluate((e) => e.dataset.row);
      if (!row.trim()) continue;
      // A point of it that no other node or pipe covers (a label may).
      const at = await g.evaluate((g) => {
        g.scrollIntoView({ block: "center" });
        for (const part of [g, ...g.querySelectorAll("*")]) {
          const r = part.getBoundingClientRect();
          const x = r.left + r.width / 2;
          const y = r.top + r.height / 2;
          const hit = document.elementFromPoint(x, y);
          if (hit && hit.closest("g.node, g.pipe") === g) return { x, y };
        }
        return null;
      });
      if (!at) continue;
      await page.mouse.move(at.x, at.y);
      const got = await page.$eval("#kanmo-picture-row", (p) => p.textContent);
      const head = await page.$eval("#kanmo-picture-view svg", (s, k) => [s.dataset[k + "Columns"], s.dataset[k + "Units"]], kind);
      expectEqual(got, [...head, row].join("\n"), `管網図: hovering a ${kind} shows its headings and row`);
      // The report's lines, without the blanks of its left margin.
      const inReport = (text) => reportText.some((l) => l.endsWith(text) && !l.slice(0, -text.length).trim());
      expect(inReport(row), `管網図: the ${kind} row "${row}" is a row of the report`);
      expect(inReport(head[0]) && inReport(head[1]), `管網図: the ${kind} headings are the report's`);
      if (++shown === 3) break;
    }
    expect(shown > 0, `管網図: the example has ${kind}s with rows`);
  };
  await hover("#kanmo-picture-view", "node");
  await hover("#kanmo-picture-view", "pipe");

  const svg1 = await download(page, "#kanmo-picture-download", "管網図.svg");
  expect(svg1.equals(want.svg), "管網図: the downloaded SVG is kanmo-cli --svg's, byte for byte");

  const pagePdf = path.join(tmp, "page-picture.pdf");
  await page.pdf({ path: pagePdf, preferCSSPageSize: true });
  const info = execFileSync("pdfinfo", [pagePdf]).toString();
  expectEqual((/Pages:\s+(\d+)/.exec(info) || [])[1], "1", "管網図: printed alone on one page");
  expect(/Page size:\s+84[12](\.\d+)? x 59[45](\.\d+)? pts \(A4\)/.test(info), `管網図: an A4 landscape page (${/Page size:.*/.exec(info)})`);
  const printed = execFileSync("pdftotext", [pagePdf, "-"]).toString();
  expect(printed.includes("管網図") && printed.includes("KGA.DAT"), "管網図: the printed page is the picture");

  const cases = await page.$$eval("#kanmo-picture-case option", (os) => os.map((o) => o.textContent));
  expect(cases.length >= 2, `管網図: the example has several cases (${cases})`);
  if (cases.length >= 2) {
    const want2 = svgOf(2);
    await page.select("#kanmo-picture-case", "1");
    const caseNo = await page.$eval("#kanmo-picture-view svg", (s) => s.dataset.case);
    expectEqual(caseNo, "2", "管網図: choosing the second case draws it");
    const svg2 = await download(page, "#kanmo-picture-download", "管網図_2.svg");
    expect(svg2.equals(want2.svg) && !svg2.equals(svg1), "管網図: case 2's SVG is kanmo-cli --svg-case 2's and not case 1's");
  }
  if (args["picture-screenshot"]) {
    await page.select("#kanmo-picture-case", "0");
    const node = (await page.$$("#kanmo-picture-view g.node"))[3];
    await node.hover();
    await (await page.$("#result")).screenshot({ path: args["picture-screenshot"] });
    console.log("screenshot written to " + args["picture-screenshot"]);
  }
  await page.click("#kanmo-tab-report");
  expect(!(await page.evaluate(() => document.body.classList.contains("print-picture"))), "the report view prints the report");
  console.log(`ok 管網図: ${cases.length} cases, SVG ${want.svg.length} bytes`);
}

// いいえ at the first question: the run ends there, without a report.
{
  await chooseFile(page, files[0]);
  const got = await runInPage(page, ["いいえ"]);
  expectEqual(got.status, 2, "いいえ at the first question ends the run");
  expectEqual(got.prompts, [CONTINUE], "いいえ at the first question: no further box");
  expect(!got.download && !got.printed, "いいえ at the first question: no report");
  console.log("ok いいえ at the first question");
}

// いいえ at a later question: the page's run goes on past the questions at
// once and must end where the user said いいえ, with the log kanmo-cli shows
// when answered the same way.
{
  const want = cliRun(files[0], [], ["y", "y", "n"]);
  expectEqual(want.status, 2, "kanmo-cli ends at いいえ to the third question");
  await chooseFile(page, files[0]);
  const got = await runInPage(page, ["はい", "はい", "いいえ"]);
  expectEqual(got.status, 2, "いいえ at the third question ends the run");
  expectEqual(got.prompts, [CONTINUE, CONTINUE, CONTINUE], "いいえ at the third question: no further box");
  expectEqual(got.log, want.log.slice(-80), "いいえ at the third question: kanmo-cli's log");
  expect(!got.download && !got.printed, "いいえ at the third question: no report");
  console.log(`ok いいえ at the third question: ${got.log.length} log lines`);
}

// The times of day in the log and the picture, without a fixed time: the
// run reads the ones after a question before the question is answered, and
// the page puts the time of the answer in their place.  The first question
// is answered 1.5 s after it shows: the start time of the calculation is the
// time of that answer, not of the question.
{
  const clock = await openPage(pathToFileURL(path.resolve(args.page)).href);
  await chooseFile(clock, files[0]);
  const got = await runInPage(clock, [], { wait: 1500 });
  expectEqual(got.status, 0, "without a fixed time: the run completes");
  const timed = got.log.filter((l) => /時間\s*[=＝]/.test(l));
  expect(timed.length >= 2 && timed.every((l) => /[=＝]\s+\d\d:\d\d:\d\d$/.test(l)),
    `without a fixed time: the log's times are times of day (${timed.map((l) => l.trim()).join(" / ")})`);
  const seconds = (l) => {
    const [h, m, s] = /(\d\d):(\d\d):(\d\d)$/.exec(l).slice(1).map(Number);
    return h * 3600 + m * 60 + s;
  };
  const start = timed.find((l) => /計算開始時間/.test(l));
  // Within the same minute of the day, or just after midnight.
  const late = start ? (seconds(start) - got.answeredAt + 86400) % 86400 : -1;
  expect(late >= 0 && late < 60, `without a fixed time: 計算開始時間 is when the first question was answered (${start}, answered at ${got.answeredAt} s)`);
  const svg = await clock.$eval("#kanmo-picture-view svg", (s) => s.outerHTML).catch(() => "");
  expect(/\d\d:\d\d:\d\d/.test(svg), "without a fixed time: the picture has the time of day");
  expect(!got.log.some((l) => l.includes("[[t")) && !svg.includes("[[t"), "without a fixed time: no mark is left in the log or the picture");
  await clock.close();
  console.log("ok the times of day: " + timed.map((l) => l.trim()).join(" / "));
}

// A data error: the error message, the cause shown, no report.
{
  const dir = path.join(tmp, "bad");
  fs.mkdirSync(dir);
  const bad = path.join(dir, "KGA.DAT");
  const text = fs.readFileSync(files[0]).toString("latin1");
  const lines = text.split("\n");
  const mark = lines.findIndex((l) => l.trim() === "*");
  lines[mark + 1] = lines[mark + 1].replace(/^(\s*\d+\s*,\s*)\d+/, "$1x6");
  fs.writeFileSync(bad, Buffer.from(lines.join("\n"), "latin1"));
  const want = cliRun(bad);
  expectEqual(want.status, 1, "kanmo-cli ends the broken file with an error");
  await chooseFile(page, bad);
  const got = await runInPage(page);
  expectSameRun(got, want, "a data error");
  expectEqual(got.prompts.at(-1), ERROR, "a data error ends with the error message");
  expectEqual(got.cause, want.cause, "a data error: the page shows kanmo-cli's cause");
  expect(
    got.cause.endsWith(': 2 項目目: 計算条件 1の口径数が入るところに "x6" があります。数値として読めません。'),
    `a data error: the cause names the section and field in Japanese (${got.cause})`,
  );
  expect(!got.download && !got.printed, "a data error: no report");
  console.log("ok a data error: " + got.cause);
}

// The printed report: the pages Chromium prints hold kanmo-cli --pdf's pages
// and lines.
function pdfPages(pdf) {
  const text = execFileSync("pdftotext", ["-layout", pdf, "-"]).toString();
  const pages = text.split("\f");
  if (pages.length && pages.at(-1).trim() === "") pages.pop();
  return pages.map((p) =>
    p
      .split("\n")
      .map((l) => l.trim().replace(/\s+/g, " "))
      .filter((l) => l)
  );
}
let printCalls = 0;
for (const file of [files[0], ...files.filter((f) => /REPORTS_A/i.test(f))]) {
  const copy = printerCopy(file, path.join(tmp, "printer", path.basename(file, path.extname(file))));
  const pdf = path.join(tmp, `cli-${path.basename(file)}.pdf`);
  const want = cliRun(copy, ["--pdf", pdf]);
  expectEqual(want.status, 0, `kanmo-cli --pdf completes the printer copy of ${file}`);
  await chooseFile(page, copy);
  const got = await runInPage(page);
  const what = `${path.basename(file)} to the printer`;
  expectSameRun(got, want, what);
  expect(got.printed && !got.download, `${what}: pages to print, no file`);
  await page.waitForFunction((n) => window.printCalls > n, {}, printCalls);
  printCalls = await page.evaluate(() => window.printCalls);
  // To the 管網図 view and back: the report prints as before.
  expect(!!(await page.$("#kanmo-tab-picture")), `${what}: the 管網図 view is offered`);
  await page.click("#kanmo-tab-picture");
  await page.click("#kanmo-tab-report");
  const pagePdf = path.join(tmp, `page-${path.basename(file)}.pdf`);
  await page.pdf({ path: pagePdf, preferCSSPageSize: true });
  const gotPages = pdfPages(pagePdf);
  const wantPages = pdfPages(pdf);
  expectEqual(gotPages.length, wantPages.length, `${what}: the number of pages`);
  for (let i = 0; i < Math.min(gotPages.length, wantPages.length); i++)
    expectEqual(gotPages[i], wantPages[i], `${what}: the lines of page ${i + 1}`);
  const size = execFileSync("pdfinfo", [pagePdf]).toString();
  expect(/Page size:\s+84[12](\.\d+)? x 59[45](\.\d+)? pts \(A4\)/.test(size), `${what}: A4 landscape pages (${/Page size:.*/.exec(size)})`);
  console.log(`ok ${what}: ${gotPages.length} pages`);
}

// No file chosen: the run looks for KGA.DAT, which the page does not have.
{
  const fresh = await openPage();
  const got = await runInPage(fresh);
  expectEqual(got.status, 1, "no file chosen: the run ends with an error");
  expectEqual(got.prompts, [ERROR], "no file chosen: the error message only");
  expect(/KGA\.DAT がありません。/.test(got.cause), `no file chosen: the cause names KGA.DAT (${got.cause})`);
  await fresh.close();
  console.log("ok no file chosen");
}

// The same file from a plain static web server.
{
  const html = fs.readFileSync(args.page);
  const server = http.createServer((req, res) => {
    res.writeHead(200, { "Content-Type": "text/html; charset=utf-8" });
    res.end(html);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const url = `http://127.0.0.1:${server.address().port}/kanmo.html?fixed-time=${CLOCK}`;
  const served = await openPage(url);
  const want = cliRun(files[0]);
  await chooseFile(served, files[0]);
  const got = await runInPage(served);
  expectSameRun(got, want, "from a web server");
  expect(got.download && (await download(served)).equals(want.report), "from a web server: the report");
  await served.close();
  server.close();
  console.log("ok from a web server");
}

// ヘルプ > 利用者の手引き opens the manual the page carries, in a new tab.
if (args.manual) {
  const want = /<title>([^<]*)<\/title>/.exec(fs.readFileSync(args.manual, "utf8"))[1];
  const opened = new Promise((resolve) => browser.once("targetcreated", resolve));
  await menu(page, "hmenu", "hmenu_manual");
  const target = await opened;
  const manual = await target.page();
  manual.on("request", (r) => {
    if (!/^(file|data|blob):/.test(r.url())) offsite.push(r.url());
  });
  await manual.waitForFunction((t) => document.title === t && document.body.innerText.length > 1000, {}, want);
  expect(/^blob:/.test(manual.url()), "the manual opens from the page itself");
  await manual.close();
  console.log("ok the manual: " + want);
}

if (args.screenshot) {
  await chooseFile(page, files[0]);
  await runInPage(page);
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: args.screenshot });
  console.log("screenshot written to " + args.screenshot);
}

expectEqual(offsite, [], "the page asks the network for nothing");
if (args.timing) console.log(`timing: the example's run in the browser: ${timings.join(", ")} ms`);
await browser.close();
fs.rmSync(tmp, { recursive: true, force: true });
console.log(`${checks - failures}/${checks} checks passed`);
process.exit(failures ? 1 : 0);
