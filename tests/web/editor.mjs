// The データ作成 view of kanmo.html in headless Chromium, driven with the
// mouse and the keyboard: a data file opened, a node moved and the file
// saved; the example's network built from 新規作成 by clicks and typing; an
// EPANET network imported and run; problems shown at their place; undo and
// redo over many edits; 最適化 of the example, its marks, undo and 中止.  Each saved file is run by kanmo-cli.
//
// usage: node editor.mjs --page out/web/kanmo.html --cli build/src/cli/kanmo-cli
//                        --examples examples [--screenshot docs/web-editor.png]
// (the screenshot: the example's network as drawn from 新規作成, node 5 chosen)
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import puppeteer from "puppeteer-core";

const args = {};
for (let i = 2; i < process.argv.length; i++) args[process.argv[i].replace(/^--/, "")] = process.argv[++i];
for (const need of ["page", "cli", "examples"]) {
  if (!args[need]) {
    console.error(`editor.mjs: --${need} is required`);
    process.exit(64);
  }
}
const here = path.dirname(fileURLToPath(import.meta.url));
const CLOCK = "12:00:00";
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), "kanmo-editor-"));
const example = path.resolve(args.examples, "KGA.DAT");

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
  const g = JSON.stringify(got);
  const w = JSON.stringify(want);
  expect(g === w, g === w ? what : `${what}\n  got:  ${String(g).slice(0, 400)}\n  want: ${String(w).slice(0, 400)}`);
}

// ---- kanmo-cli ---------------------------------------------------------------

let cliRuns = 0;
function cliRun(file, extra = []) {
  const work = path.join(tmp, `cli-${cliRuns++}`);
  fs.mkdirSync(work);
  const name = path.basename(file);
  fs.copyFileSync(file, path.join(work, name));
  const r = spawnSync(path.resolve(args.cli), ["--yes", "--fixed-time", CLOCK, ...extra, name], { cwd: work, maxBuffer: 64 << 20 });
  const report = path.join(work, "出力結果.txt");
  return {
    status: r.status,
    stderr: r.stderr.toString(),
    report: fs.existsSync(report) ? fs.readFileSync(report) : null,
    work,
  };
}

// The solved network of load case 1 as the picture carries it: per node its
// row of the node table, per pipe (by its two ends) its diameter and flow.
function solved(file) {
  const svg = path.join(tmp, `solved-${cliRuns}.svg`);
  const r = cliRun(file, ["--svg", path.resolve(svg)]);
  if (r.status !== 0 || !fs.existsSync(svg)) return { status: r.status, cause: r.stderr.split("\n").filter((l) => /error/.test(l)).join(" ") };
  const text = fs.readFileSync(svg, "utf8");
  const nodes = {};
  const nameOf = {}; // node row → name
  for (const m of text.matchAll(/class="node[^"]*"[^>]*data-node="([^"]*)" data-name="([^"]*)"[^>]*data-row="([^"]*)"/g)) {
    nameOf[m[1]] = m[2];
    nodes[m[2]] = m[3].trim();
  }
  const pipes = {};
  for (const m of text.matchAll(/<g class="pipe"[^>]*data-from="([^"]*)" data-to="([^"]*)" data-diam="([^"]*)" data-flow="([^"]*)"/g)) {
    const key = [nameOf[m[1]], nameOf[m[2]]].sort().join("-");
    pipes[key] = `${m[3]} ${Math.abs(Number(m[4])).toFixed(3)}`;
  }
  const sorted = (o) => Object.fromEntries(Object.entries(o).sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));
  return { status: 0, nodes: sorted(nodes), pipes: sorted(pipes), report: r.report, svg: text };
}

// ---- the page ------------------------------------------------------------------

const browser = await puppeteer.launch({
  executablePath: args.chromium || "/usr/bin/chromium",
  headless: true,
  args: ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${path.join(tmp, "profile")}`],
  defaultViewport: { width: 1400, height: 900 },
});
const cdp = await browser.target().createCDPSession();
const pageUrl = pathToFileURL(path.resolve(args.page)).href + "?fixed-time=" + CLOCK;
const offsite = [];

async function openEditor() {
  const page = await browser.newPage();
  page.on("request", (r) => {
    if (!/^(file|data|blob):/.test(r.url()) && r.url() !== pageUrl) offsite.push(r.url());
  });
  page.on("pageerror", (e) => {
    failures++;
    console.error("FAIL: page error: " + e.message);
  });
  page.on("dialog", (d) => d.accept());
  await page.goto(pageUrl);
  await page.waitForSelector("body[data-state=idle]", { timeout: 60000 });
  await page.click("#view-editor");
  await page.waitForSelector("body[data-editor=ready]");
  return page;
}

// The view drawn and fitted after a document was loaded.
async function settled(page) {
  await page.waitForFunction(() => !window.kanmoEditor.fitNext && window.kanmoEditor.drawing);
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}
const docOf = (page) => page.evaluate(() => window.kanmoEditor.doc);
const docText = (page) => page.evaluate(() => JSON.stringify(window.kanmoEditor.doc));
const problemsOf = (page) => page.evaluate(() => window.kanmoEditor.check.problems);

// The place on the screen of a point of the drawing (metres, y upwards).
function screenOf(page, x, y) {
  return page.evaluate(
    (x, y) => {
      const cy = window.kanmoEditor.drawing.cy;
      const box = cy.container().getBoundingClientRect();
      const z = cy.zoom();
      const p = cy.pan();
      return { x: box.left + x * z + p.x, y: box.top - y * z + p.y };
    },
    x,
    y
  );
}
async function nodeOnScreen(page, name) {
  const n = (await docOf(page)).nodes.find((q) => q.name === name);
  return screenOf(page, n.x, n.y);
}
async function drag(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 8; i++) await page.mouse.move(from.x + ((to.x - from.x) * i) / 8, from.y + ((to.y - from.y) * i) / 8);
  await page.mouse.up();
}
async function mode(page, m) {
  await page.click(`#ed-mode-${m}`);
}
// Types a value into a field and leaves it, as a user would.
async function type(page, selector, value) {
  await page.click(selector, { clickCount: 3 });
  await page.keyboard.type(String(value));
  await page.keyboard.press("Enter");
}
async function selectNode(page, name) {
  await mode(page, "select");
  const at = await nodeOnScreen(page, name);
  await page.mouse.click(at.x, at.y);
  await page.waitForFunction((n) => document.getElementById("ed-node-name")?.value === n, {}, name);
}
async function selectPipe(page, a, b) {
  await mode(page, "select");
  const shown = () =>
    page.evaluate(
      (a, b) => {
        const h = document.querySelector("#ed-pipe-form h3");
        return !!h && [`管路 ${a} － ${b}`, `管路 ${b} － ${a}`].includes(h.textContent.trim());
      },
      a,
      b
    );
  // A third of the way along: clear of the other pipes' labels.
  for (let i = 0; i < 5 && !(await shown()); i++) {
    await settled(page);
    const pa = await nodeOnScreen(page, a);
    const pb = await nodeOnScreen(page, b);
    const t = 0.3 + 0.05 * i;
    await page.mouse.click(pa.x + (pb.x - pa.x) * t, pa.y + (pb.y - pa.y) * t);
    await new Promise((r) => setTimeout(r, 100));
  }
  expect(await shown(), `clicking pipe ${a}-${b} selects it`);
}

async function pickFile(page, button, file) {
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click(button)]);
  await chooser.accept([file]);
}

let downloads = 0;
async function save(page, name, encoding = "cp932") {
  const dir = path.join(tmp, `download-${downloads++}`);
  fs.mkdirSync(dir);
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: dir });
  await type(page, "#ed-file-name", name);
  await page.select("#ed-encoding", encoding);
  await page.click("#ed-save");
  const file = path.join(dir, name);
  const done = () => fs.existsSync(file) && !fs.readdirSync(dir).some((f) => f.endsWith(".crdownload"));
  for (let i = 0; i < 400 && !done(); i++) await new Promise((r) => setTimeout(r, 50));
  expect(fs.existsSync(file), `保存 downloads ${name}`);
  return file;
}

// 計算開始 in the editor: the run window runs the document, every question
// answered はい.  Returns the run's status.
async function runFromEditor(page) {
  let seen = 0;
  await page.click("#ed-run");
  await page.waitForSelector("body[data-state=running]");
  for (;;) {
    const next = await page.waitForFunction(
      (seen) => {
        const b = document.getElementById("message_box");
        if (b && Number(b.dataset.seq) > seen) return Number(b.dataset.seq);
        return !b && document.body.dataset.state === "done" && -1;
      },
      { timeout: 120000, polling: "mutation" },
      seen
    );
    seen = await next.jsonValue();
    if (seen < 0) break;
    await page.click("#Button1");
  }
  return page.evaluate(() => Number(document.body.dataset.status));
}

// ---- open, move a node, save ---------------------------------------------------

const want = solved(example);
expect(want.status === 0, "kanmo-cli solves the example");
{
  const page = await openEditor();
  await pickFile(page, "#ed-open", example);
  await page.waitForFunction(() => window.kanmoEditor.doc.nodes.length === 9);
  await settled(page);
  const before = await docOf(page);
  expectEqual([before.nodes.length, before.pipes.length], [9, 10], "開く: the example's nodes and pipes");
  expectEqual(await problemsOf(page), [], "開く: the example has no problems");
  await mode(page, "select");
  const from = await nodeOnScreen(page, "5");
  await drag(page, from, { x: from.x + 60, y: from.y + 40 });
  const after = await docOf(page);
  const moved = after.nodes.find((n) => n.name === "5");
  const was = before.nodes.find((n) => n.name === "5");
  expect(moved.x > was.x && moved.y < was.y, `the node moved right and down (${was.x},${was.y} → ${moved.x},${moved.y})`);
  const file = await save(page, "KGA.DAT");
  const got = solved(file);
  expect(got.status === 0 && got.report && got.report.equals(want.report), `the saved file runs to the example's report, byte for byte (${got.status} ${got.cause || ""})`);
  const text = new TextDecoder("shift_jis").decode(fs.readFileSync(file));
  const row = text.split("\r\n").find((l, i, all) => /^\s*"?5"?\s*,/.test(l) && all.slice(0, i).some((h) => /座標/.test(h)) && l.includes(String(moved.x)));
  expect(!!row, `the coordinates block holds the moved node at ${moved.x}, ${moved.y}`);
  if (row) expect(row.includes(String(moved.y)), `the moved node's y in the coordinates block (${row})`);
  await page.close();
  console.log("ok 開く, move, 保存");
}

// ---- the example's network from 新規作成 --------------------------------------------

// The example: nodes with their places (a drawing of it), ground heights,
// populations, hydrants and counts of 事業所; pipes with diameter (1 =
// designed), length and pipe type.
const NODES = [
  ["1", 0, 300, 0, 0, 0, 58.0, 0, 0],
  ["2", 300, 300, 300, 50, 0, 32.5, 0, 0],
  ["3", 600, 300, 450, 100, 0, 30.0, 0, 80],
  ["4", 300, 0, 380, 60, 0, 28.4, 0, 0],
  ["5", 600, 0, 520, 120, 0, 26.8, 0, 150],
  ["6", 900, 300, 400, 80, 0, 27.5, 0, 60],
  ["7", 900, 0, 350, 50, 1440, 24.0, 2, 0],
  ["8", 900, -300, 200, 40, 0, 12.0, 0, 0],
  ["9", 900, -600, 150, 30, 0, 8.5, 0, 0],
];
const PIPES = [
  ["1", "2", 250, 850, 2],
  ["2", "3", 1, 320, 0],
  ["2", "4", 1, 280, 0],
  ["3", "5", 1, 290, 0],
  ["3", "6", 1, 350, 0],
  ["4", "5", 1, 330, 0],
  ["5", "7", 1, 360, 0],
  ["6", "7", 1, 270, 0],
  ["7", "8", 1, 400, 0],
  ["8", "9", 1, 250, 0],
];
{
  const page = await openEditor();
  await page.click("#ed-new");
  await page.waitForFunction(() => window.kanmoEditor.doc.nodes.length === 3);
  await settled(page);
  // The new network's pipe 2-3 is not the example's: delete it.
  await selectPipe(page, "2", "3");
  await page.click("#ed-pipe-delete");
  // Nodes 4 to 9 by clicks on empty space, below the new network.
  await mode(page, "node");
  for (let i = 0; i < 6; i++) {
    const at = await screenOf(page, 100 * i, -120);
    await page.mouse.click(at.x, at.y);
  }
  expectEqual((await docOf(page)).nodes.map((n) => n.name), ["1", "2", "3", "4", "5", "6", "7", "8", "9"], "節点追加: nodes 4 to 9");
  // Every node's values and place typed into the side form.
  for (const [name, x, y, now, fut, hyd, gh, fire, misc] of NODES) {
    await selectNode(page, name);
    await type(page, "#ed-node-gh", gh);
    await type(page, "#ed-node-pop-now", now);
    await type(page, "#ed-node-pop-future", fut);
    await type(page, "#ed-node-hydrant", hyd);
    await type(page, "#ed-node-fire-case", fire);
    await type(page, "#ed-node-x", x);
    await type(page, "#ed-node-y", y);
    await page.click("#ed-fit");
    await settled(page);
    NODES.find((n) => n[0] === name).misc = misc;
  }
  // The tables: the fire case, the 事業所, the reducing valve at node 8, the title.
  await page.click("#ed-tab-tables");
  await type(page, "#ed-title", "サンプル町配水管網");
  await page.click('[data-table=cases] .row-add');
  await type(page, '[data-place="cases:1:name"]', "火災時");
  await type(page, '[data-place="cases:1:prov_diam"]', 150);
  await type(page, '[data-place="cases:1:prov_grad"]', 10.0);
  await page.click('[data-table=misc] .row-add');
  await type(page, '[data-place="misc:0:name"]', "事業所");
  await type(page, '[data-place="misc:0:unit"]', 100);
  await page.click('[data-table=press] .row-add');
  await type(page, '[data-place="press:0:node"]', "8");
  await type(page, '[data-place="press:0:head"]', -40.0);
  await page.click("#ed-tab-drawing");
  for (const [name, , , , , , , , misc] of NODES) {
    if (!misc) continue;
    await selectNode(page, name);
    await type(page, '[data-place="nodes:' + NODES.findIndex((n) => n[0] === name) + ':misc.0"]', misc);
  }
  // The pipes: dragged from node to node, then their values typed.
  await page.click("#ed-fit");
  await settled(page);
  for (const [a, b, diam, len, ptype] of PIPES) {
    const doc = await docOf(page);
    if (!doc.pipes.some((p) => (p.a === a && p.b === b) || (p.a === b && p.b === a))) {
      await mode(page, "pipe");
      await drag(page, await nodeOnScreen(page, a), await nodeOnScreen(page, b));
    }
    await selectPipe(page, a, b);
    await type(page, "#ed-pipe-len", len);
    await type(page, "#ed-pipe-diam", diam);
    await page.select("#ed-pipe-type", String(ptype));
  }
  expectEqual(await problemsOf(page), [], "the drawn network has no problems");
  const enabled = await page.$eval("#ed-run", (b) => !b.disabled);
  expect(enabled, "計算開始 is offered for the complete network");
  const file = await save(page, "SAMPLE.DAT", "utf-8");
  const got = solved(file);
  expect(got.status === 0, `the drawn network's file runs (${got.cause || ""})`);
  if (got.status === 0) {
    expectEqual(got.nodes, want.nodes, "the drawn network: every node's heads as the example's");
    expectEqual(got.pipes, want.pipes, "the drawn network: every pipe's diameter and flow as the example's");
    console.log(`ok 新規作成: the example drawn; report ${got.report.equals(want.report) ? "byte-identical" : "differs (loop numbering)"}`);
  }
  if (args.screenshot) {
    await selectNode(page, "5");
    await page.screenshot({ path: args.screenshot });
    console.log("screenshot written to " + args.screenshot);
  }
  // 計算開始 from the editor runs the document in the run window.
  expectEqual(await runFromEditor(page), 0, "計算開始 from データ作成 completes");
  expect(await page.$eval("#body", (b) => !b.hidden), "計算開始 shows the run window");
  await page.close();
}

// ---- EPANET 取込 -------------------------------------------------------------------

{
  const inp = path.join(here, "fixtures", "editor-grid.inp");
  const page = await openEditor();
  await pickFile(page, "#ed-import", inp);
  await page.waitForFunction(() => window.kanmoEditor.doc.nodes.length === 26);
  await settled(page);
  const doc = await docOf(page);
  const leftOut = await page.$$eval("#ed-left-out li", (ls) => ls.map((l) => l.textContent));
  expect(leftOut.some((l) => /PATTERNS|パターン|pattern/i.test(l)), `EPANET 取込 lists what it left out (${leftOut.join(" / ")})`);
  expectEqual(await problemsOf(page), [], "the imported network has no problems");
  const closed = await page.evaluate(() => window.kanmoEditor.check.tables && window.kanmoEditor.check.tables.closed);
  expectEqual(closed, 16, "the imported grid has 16 closed loops, numbered in the drawing");
  expectEqual(await runFromEditor(page), 0, "計算開始 completes the imported network");
  // The picture of the run places the nodes as the EPANET file does.
  await page.click("#kanmo-tab-picture");
  const placed = await page.$$eval("#kanmo-picture-view g.node", (gs) =>
    gs
      .map((g) => [g.dataset.name, g.querySelector("circle.node-mark")])
      .filter(([, c]) => c)
      .map(([name, c]) => ({ name, x: Number(c.getAttribute("cx")), y: Number(c.getAttribute("cy")) }))
  );
  const byName = Object.fromEntries(placed.map((p) => [p.name, p]));
  let same = 0;
  let pairs = 0;
  for (const a of doc.nodes) {
    for (const b of doc.nodes) {
      if (a === b || !byName[a.name] || !byName[b.name]) continue;
      pairs++;
      const sx = Math.sign(Math.round(a.x - b.x)) === Math.sign(Math.round(byName[a.name].x - byName[b.name].x));
      const sy = Math.sign(Math.round(a.y - b.y)) === -Math.sign(Math.round(byName[a.name].y - byName[b.name].y));
      if (sx && sy) same++;
    }
  }
  expect(pairs > 0 && same === pairs, `the picture shows the imported layout (${same}/${pairs} pairs in place)`);
  await page.close();
  console.log("ok EPANET 取込, 計算開始");
}

// ---- problems at their place -----------------------------------------------------

{
  const page = await openEditor();
  await page.click("#ed-new");
  await page.waitForFunction(() => window.kanmoEditor.doc.nodes.length === 3);
  await settled(page);
  // A node that no pipe reaches.
  await mode(page, "node");
  const at = await screenOf(page, 300, -100);
  await page.mouse.click(at.x, at.y);
  let ps = await problemsOf(page);
  expect(ps.some((p) => p.node === "4"), "a node the supply does not reach: a problem at the node");
  expect(await page.evaluate(() => window.kanmoEditor.drawing.cy.nodes().filter((n) => n.data("name") === "4").hasClass("problem")), "…marked in the drawing");
  expect(!!(await page.$('#ed-problems li[data-node="4"]')), "…listed with its node");
  expect(await page.$eval("#ed-run", (b) => b.disabled), "…and 計算開始 is not offered");
  // Four pipes into a node: a network where every way of directing them
  // leaves four ending at one node.
  await page.evaluate(() =>
    window.kanmoEditor.change((d) => {
      const names = ["A", "B", "C", "D", "F"];
      d.nodes = d.nodes.slice(0, 1).concat(names.map((n, i) => ({ ...d.nodes[1], name: n, x: 100 * i, y: 100 * (i % 2) })));
      d.pipes = [["1", "A"], ["1", "B"]];
      for (let i = 0; i < 5; i++) for (let j = i + 1; j < 5; j++) if (!(i === 0 && j === 1)) d.pipes.push([names[i], names[j]]);
      d.pipes = d.pipes.map(([a, b]) => ({ a, b, diam: 1, len: 100, type: 0 }));
    })
  );
  ps = await problemsOf(page);
  expect(ps.length === 1 && ps[0].node && /4 本/.test(ps[0].text), `four pipes into a node: a problem at the node (${JSON.stringify(ps)})`);
  await page.click("#ed-undo");
  // A price left out and a count beyond a capacity: at their cells.
  await page.click("#ed-tab-tables");
  await type(page, '[data-place="diameters:2:prices.1"]', 0);
  for (let i = 0; i < 20; i++) await page.click("[data-table=cases] .row-add");
  ps = await problemsOf(page);
  const cells = await page.$$eval("input.problem", (is) => is.map((i) => i.dataset.place));
  expect(ps.some((p) => p.table === "diameters" && p.row === 2), `a missing price: a problem at its row (${JSON.stringify(ps)})`);
  expect(ps.some((p) => p.table === "cases"), "21 load cases: a problem at the cases table");
  expect(cells.includes("diameters:2:prices.1"), `the price's cell is marked (${cells})`);
  await page.close();
  console.log("ok problems at their place");
}

// ---- undo and redo ----------------------------------------------------------------

{
  const page = await openEditor();
  await page.click("#ed-new");
  await page.waitForFunction(() => window.kanmoEditor.doc.nodes.length === 3);
  await settled(page);
  const start = await docText(page);
  // 50 edits: nodes added, pipes drawn, nodes moved, values typed.
  let edits = 0;
  await mode(page, "node");
  for (let i = 0; i < 6; i++, edits++) {
    const at = await screenOf(page, 100 * i, -150);
    await page.mouse.click(at.x, at.y);
  }
  await mode(page, "pipe");
  for (let i = 0; i < 4; i++, edits++)
    await drag(page, await nodeOnScreen(page, String(1 + i)), await nodeOnScreen(page, String(4 + i)));
  await mode(page, "select");
  for (let i = 0; i < 20; i++, edits++) {
    const name = String(1 + (i % 9));
    const from = await nodeOnScreen(page, name);
    await drag(page, from, { x: from.x + 12, y: from.y + 8 });
  }
  for (let i = 0; i < 20; i++, edits++) {
    await selectNode(page, String(1 + (i % 9)));
    await type(page, "#ed-node-gh", 10 + i);
  }
  const end = await docText(page);
  const depth = await page.evaluate(() => window.kanmoEditor.hist.past.length);
  expectEqual(depth, edits, `${edits} edits, ${edits} steps of undo`);
  await page.click("#ed-tab-tables"); // focus away from the fields
  await page.click("#ed-tab-drawing");
  for (let i = 0; i < edits; i++) await page.keyboard.down("Control"), await page.keyboard.press("z"), await page.keyboard.up("Control");
  expectEqual(await docText(page), start, "Ctrl+Z over every edit: the document as opened");
  for (let i = 0; i < edits; i++) await page.keyboard.down("Control"), await page.keyboard.press("y"), await page.keyboard.up("Control");
  expectEqual(await docText(page), end, "Ctrl+Y over every edit: the document as edited");
  await page.close();
  console.log(`ok undo and redo over ${edits} edits`);
}

// ---- 最適化 ---------------------------------------------------------------------

// 最適化 with a time (s, as typed) and a limit of designs (0: none); with
// `stopAfter`, 中止 is pressed once the progress line shows that many
// designs solved.  Waits for the end and returns the core's answer, or the
// cause shown.
async function optimizeFromEditor(page, { seconds, evaluations = 0, stopAfter = 0 }) {
  await page.evaluate((n) => {
    window.kanmoEditor.optimizeEvaluations = n;
    delete document.body.dataset.optimize;
  }, evaluations);
  await type(page, "#ed-optimize-seconds", seconds);
  await page.click("#ed-optimize");
  if (stopAfter) {
    await page.waitForFunction(
      (n) => {
        const m = /評価 ([\d,]+) 回/.exec(document.getElementById("ed-optimize-progress")?.textContent || "");
        return m && Number(m[1].replace(/,/g, "")) >= n;
      },
      { timeout: 120000, polling: 50 },
      stopAfter
    );
    expect(await page.$("#ed-busy"), "中止: the view is held while the search runs");
    await page.click("#ed-optimize-stop");
  }
  await page.waitForFunction(() => ["done", "failed"].includes(document.body.dataset.optimize), { timeout: 120000 });
  return page.evaluate(() =>
    document.body.dataset.optimize === "done"
      ? { optimized: window.kanmoEditor.optimized }
      : { cause: document.getElementById("ed-message")?.textContent || "" }
  );
}
// The pipes drawn as changed, once the view has caught up with the document.
async function markedPipes(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  return page.evaluate(() =>
    window.kanmoEditor.drawing.cy
      .edges(".changed")
      .map((e) => [e.source().data("name"), e.target().data("name")].sort().join("-"))
      .sort()
  );
}
const pipeDiams = (doc) => Object.fromEntries(doc.pipes.map((p) => [[p.a, p.b].sort().join("-"), p.diam]));

{
  // The same search by kanmo-cli, on one thread, as the page searches.
  const LIMIT = 3000;
  const cli = cliRun(example, ["--optimize", "OUT.DAT", "--optimize-evaluations", String(LIMIT), "--threads", "1"]);
  expect(cli.status === 0, `kanmo-cli --optimize on the example (${cli.stderr})`);
  const cliDesign = solved(path.join(cli.work, "OUT.DAT"));

  const page = await openEditor();
  await pickFile(page, "#ed-open", example);
  await page.waitForFunction(() => window.kanmoEditor.doc.nodes.length === 9);
  await settled(page);
  const before = await docText(page);
  const depth = await page.evaluate(() => window.kanmoEditor.hist.past.length);
  const r = await optimizeFromEditor(page, { seconds: "0", evaluations: LIMIT });
  expect(!r.cause, `最適化 of the example (${r.cause || ""})`);
  const o = r.optimized || { changed: [], summary: [] };
  const after = await docOf(page);
  expect(await page.evaluate(() => window.kanmoEditor.hist.past.length) === depth + 1, "最適化 is one step of undo");
  expect(after.cond1.diam_given === 1, "the optimised document has its diameters given");
  const diams = pipeDiams(after);
  const changed = o.changed.map((c) => [c.from, c.to].sort().join("-")).sort();
  expect(changed.length > 0 && o.changed.every((c) => diams[[c.from, c.to].sort().join("-")] === c.chosen && c.chosen !== c.rule),
    `every changed pipe has its chosen diameter (${JSON.stringify(o.changed)})`);
  expectEqual(await markedPipes(page), changed, "the drawing marks the changed pipes");
  expect(await page.$eval("#ed-legend", (e) => e.textContent.includes("口径を変えた管")).catch(() => false), "the legend names the marked pipes");
  const summary = await page.$eval("#ed-optimize-summary", (e) => e.textContent).catch(() => "");
  const cost = (label) => Number((new RegExp(label + "\\s+([\\d,]+)").exec(summary) || [0, "0"])[1].replace(/,/g, ""));
  expect(/最適口径/.test(summary) && cost("最適化した設計の工事費") > 0 && cost("最適化した設計の工事費") < cost("規則による設計の工事費"),
    `the summary shows a cheaper design (${summary.split("\n").slice(0, 6).join(" / ")})`);
  expect(summary.includes(`口径を変えた管路: ${changed.length} 本`), "the summary lists the changed pipes");
  // The document saved runs to the design kanmo-cli finds.
  const file = await save(page, "OPT.DAT");
  const got = solved(file);
  expect(got.status === 0, `the optimised document runs (${got.cause || ""})`);
  expectEqual(got.pipes, cliDesign.pipes, "the page's design is kanmo-cli's, pipe by pipe");

  // An edit of one changed pipe takes its mark away; undo brings the mark
  // back, and undo of 最適化 the rule's document.
  const [a, b] = o.changed[0] ? [o.changed[0].from, o.changed[0].to] : ["1", "2"];
  await selectPipe(page, a, b);
  await type(page, "#ed-pipe-len", 123);
  expectEqual(await markedPipes(page), changed.filter((k) => k !== [a, b].sort().join("-")), "an edited pipe loses its mark");
  await page.click("#ed-undo");
  expectEqual(await markedPipes(page), changed, "undo of the edit: the mark again");
  await page.click("#ed-undo");
  expectEqual(await docText(page), before, "元に戻す: the designed document as it was");
  expectEqual(await markedPipes(page), [], "元に戻す: no pipe marked");
  expect(!(await page.$("#ed-legend")) && !(await page.$("#ed-optimize-summary")), "元に戻す: no legend and no summary");
  await page.click("#ed-redo");
  expectEqual(pipeDiams(await docOf(page)), diams, "やり直し: the optimised diameters");

  // Causes, nothing changed: the optimised document has no pipe to design;
  // a time of 0 without a limit of designs; 200 m in case 1, which no
  // diameter reaches.
  for (const [what, before, opts, cause] of [
    ["a document with no designed pipe", null, { seconds: "5" }, /管路がありません/],
    ["a time of 0", "undo", { seconds: "0" }, /0 秒/],
    ["a design pressure no diameter reaches", "200 m", { seconds: "0", evaluations: 200 }, /ケース 1.*節点 \S+ で有効水頭 200/],
  ]) {
    if (before === "undo") await page.click("#ed-undo");
    if (before === "200 m") await page.evaluate(() => window.kanmoEditor.change((d) => (d.design_pressure = [{ case: 1, head: 200 }])));
    const text = await docText(page);
    const steps = await page.evaluate(() => window.kanmoEditor.hist.past.length);
    const c = await optimizeFromEditor(page, opts);
    expect(c.cause && /^最適化できません: \S/.test(c.cause) && cause.test(c.cause), `${what}: the cause is shown (${c.cause})`);
    expect((await docText(page)) === text && (await page.evaluate(() => window.kanmoEditor.hist.past.length)) === steps, `${what}: nothing changed`);
  }
  await page.close();
  console.log("ok 最適化, its marks, undo, causes");
}

{
  // The design pressures typed into the editor's table are the ones the
  // search keeps: 10 m in the fire case gives kanmo-cli's design with
  // --min-head 2=10.
  const LIMIT = 3000;
  const cli = cliRun(example, ["--optimize", "OUT.DAT", "--optimize-evaluations", String(LIMIT), "--threads", "1", "--min-head", "2=10"]);
  expect(cli.status === 0, `kanmo-cli --optimize --min-head 2=10 on the example (${cli.stderr})`);
  const cliDesign = solved(path.join(cli.work, "OUT.DAT"));
  const page = await openEditor();
  await pickFile(page, "#ed-open", example);
  await page.waitForFunction(() => window.kanmoEditor.doc.nodes.length === 9);
  await settled(page);
  await page.click("#ed-tab-tables");
  const table = "section[data-table=design_pressure]";
  await page.click(`${table} .row-add`);
  await type(page, `${table} tbody tr:nth-child(1) td:nth-child(2) input`, 2);
  await type(page, `${table} tbody tr:nth-child(1) td:nth-child(3) input`, 10);
  expectEqual((await docOf(page)).design_pressure, [{ case: 2, head: 10 }], "設計水圧: the fire case's row typed in");
  await page.click("#ed-tab-drawing");
  const r = await optimizeFromEditor(page, { seconds: "0", evaluations: LIMIT });
  expect(!r.cause, `最適化 with 10 m in the fire case (${r.cause || ""})`);
  const fire = ((r.optimized && r.optimized.summary) || []).find((l) => /火災時/.test(l)) || "";
  const heads = [...fire.matchAll(/([\d.]+) m/g)].map((m) => Number(m[1]));
  expect(heads.length === 3 && heads[0] === 10 && heads[2] >= 10, `the summary: the fire case kept at 10 m (${fire.trim()})`);
  expectEqual((await docOf(page)).design_pressure, [{ case: 2, head: 10 }], "the optimised document holds the design pressure it kept");
  const got = solved(await save(page, "OPT10.DAT"));
  expectEqual(got.pipes, cliDesign.pipes, "the page's design is kanmo-cli's with --min-head 2=10");
  await page.close();
  console.log("ok 設計水圧 in the editor, kept by 最適化");
}

{
  // 中止 during a long search keeps the best design found so far.
  const page = await openEditor();
  await pickFile(page, "#ed-open", example);
  await page.waitForFunction(() => window.kanmoEditor.doc.nodes.length === 9);
  await settled(page);
  const r = await optimizeFromEditor(page, { seconds: "600", stopAfter: 2000 });
  expect(!r.cause && r.optimized && r.optimized.stopped, `中止: the search ends with its best design (${r.cause || ""})`);
  const summary = await page.$eval("#ed-optimize-panel", (e) => e.textContent).catch(() => "");
  expect(/中止/.test(summary) && /節減額\s+[1-9]/.test(summary), `中止: the summary of a cheaper design (${summary.slice(0, 200)})`);
  const doc = await docOf(page);
  expect(doc.cond1.diam_given === 1 && (await markedPipes(page)).length > 0, "中止: the design is applied and its changed pipes marked");
  const got = solved(await save(page, "STOP.DAT"));
  expect(got.status === 0, `中止: the design runs (${got.cause || ""})`);
  await page.close();
  console.log("ok 最適化 中止");
}

expectEqual(offsite, [], "the page asks the network for nothing");
await browser.close();
fs.rmSync(tmp, { recursive: true, force: true });
console.log(`${checks - failures}/${checks} checks passed`);
process.exit(failures ? 1 : 0);
