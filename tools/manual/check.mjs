// Keeps the Japanese manual in step with docs/data-file.md and checks that
// the manual's own links lead somewhere.
//
// For docs/ja/data-file.md:
//  - every heading of docs/data-file.md has a Japanese section marked with
//    the comment <!-- en: HEADING --> on the line after its heading; a
//    numbered section ("14. 節点表 — ...") keeps its number and Japanese name
//    in the Japanese heading;
//  - every caption of a table (the column "Caption") appears in that section;
//  - every Japanese word of docs/data-file.md appears somewhere in it.
// For docs/ja/errors.md: every cause and every note of the EPANET import in
// the program's catalogue (src/core/data/causes.inc) appears there as the
// catalogue writes it, and every section, field, count and quantity name the
// causes fill in.
// For every chapter of docs/ja: each link to a chapter (and anchor) exists;
// an image that is missing is only reported.
import fs from "node:fs";
import path from "node:path";
import { root, jaDir, chapters, headings } from "./manual.mjs";

const enPath = "docs/data-file.md";
const jaPath = "docs/ja/data-file.md";
const read = (p) => fs.readFileSync(path.join(root, p), "utf8").replace(/\r\n/g, "\n");
const en = read(enPath);
const ja = read(jaPath);
const enLines = en.split("\n");
const jaLines = ja.split("\n");
const problems = [];
const notes = [];

// ---- Sections ---------------------------------------------------------------
const enHeads = headings(en).filter((h) => h.level >= 2);
const jaHeads = headings(ja);

// The Japanese sections by the English heading they carry.
const jaByEn = new Map();
jaHeads.forEach((h, k) => {
  let i = h.line; // the line after the heading (0-based index of the next line)
  while (i < jaLines.length && jaLines[i].trim() === "") i++;
  const m = /^<!--\s*en:\s*(.*?)\s*-->\s*$/.exec(jaLines[i] ?? "");
  if (!m) return;
  const end = k + 1 < jaHeads.length ? jaHeads[k + 1].line - 1 : jaLines.length;
  jaByEn.set(m[1], { head: h, text: jaLines.slice(h.line - 1, end).join("\n") });
});

const enTexts = new Set(enHeads.map((h) => h.text));
for (const [text, s] of jaByEn)
  if (!enTexts.has(text))
    problems.push(
      `${jaPath}:${s.head.line}: marked <!-- en: ${text} -->, but ${enPath} has no such heading`,
    );

enHeads.forEach((h, k) => {
  const s = jaByEn.get(h.text);
  if (!s) {
    problems.push(
      `${enPath}:${h.line}: heading "${h.text}": no section of ${jaPath} is marked <!-- en: ${h.text} -->`,
    );
    return;
  }
  const num = /^(\d+)\.\s+(.*?)\s+—/.exec(h.text);
  if (num && !s.head.text.startsWith(`${num[1]}. `))
    problems.push(`${jaPath}:${s.head.line}: heading "${s.head.text}" should begin with "${num[1]}. "`);
  if (num && !s.head.text.includes(num[2]))
    problems.push(`${jaPath}:${s.head.line}: heading "${s.head.text}" should name "${num[2]}"`);

  // Captions of the section's tables.
  const end = k + 1 < enHeads.length ? enHeads[k + 1].line - 1 : enLines.length;
  let col = -1;
  for (let i = h.line; i < end; i++) {
    const line = enLines[i];
    if (!line.startsWith("|")) {
      col = -1;
      continue;
    }
    const cells = line.split("|").slice(1, -1).map((c) => c.trim());
    if (col < 0) {
      col = cells.indexOf("Caption");
      if (col < 0) col = -2; // a table without captions
      continue;
    }
    if (col === -2 || /^-+$/.test(cells[0] ?? "")) continue;
    for (const c of (cells[col] ?? "").split(",")) {
      const cap = c.replace(/…/g, "").trim();
      if (cap && cap !== "—" && !s.text.includes(cap))
        problems.push(
          `${enPath}:${i + 1}: caption "${cap}" of "${h.text}" is not in its Japanese section (${jaPath}:${s.head.line})`,
        );
    }
  }
});

// ---- Japanese words -----------------------------------------------------------
const word =
  /[\u3005\u3041-\u3096\u30A1-\u30FA\u30FC\u4E00-\u9FFF\uFF10-\uFF19\uFF21-\uFF3A\uFF41-\uFF5A\uFF66-\uFF9F]+/g;
const reported = new Set();
enLines.forEach((line, i) => {
  for (const w of line.match(word) ?? []) {
    if (ja.includes(w) || reported.has(w)) continue;
    reported.add(w);
    problems.push(`${enPath}:${i + 1}: "${w}" does not appear in ${jaPath}`);
  }
});

// ---- Causes ----------------------------------------------------------------------
const causesPath = "src/core/data/causes.inc";
const errorsPath = "docs/ja/errors.md";
const errors = read(errorsPath);
const catalogue = read(causesPath);
let entries = 0;
for (const m of catalogue.matchAll(/^KANMO_(CAUSE|NOTE|SECTION|ITEM|COUNT|QUANTITY)\(\s*([^,]+),\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\)/gm)) {
  const [, kind, id] = m;
  const text = [...m[3].matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((s) => s[1].replace(/\\(.)/g, "$1")).join("");
  const line = catalogue.slice(0, m.index).split("\n").length;
  entries++;
  const shown = kind === "CAUSE" || kind === "NOTE" ? `\`${text}\`` : text;
  if (!errors.includes(shown))
    problems.push(`${causesPath}:${line}: ${kind.toLowerCase()} ${id.trim()} ("${text}") is not explained in ${errorsPath}`);
}
if (entries === 0) problems.push(`${causesPath}: no entries found`);

// ---- Links and images of the manual ---------------------------------------------
const present = chapters.filter((c) => {
  if (fs.existsSync(path.join(jaDir, c))) return true;
  problems.push(`docs/ja/${c}: the chapter is missing`);
  return false;
});
const anchors = new Map(
  present.map((c) => [c, new Set(headings(fs.readFileSync(path.join(jaDir, c), "utf8")).map((h) => h.anchor))]),
);
for (const c of present) {
  const lines = fs.readFileSync(path.join(jaDir, c), "utf8").split("\n");
  let fence = false;
  lines.forEach((line, i) => {
    if (/^\s*(```|~~~)/.test(line)) fence = !fence;
    if (fence) return;
    for (const m of line.matchAll(/(!?)\[[^\]]*\]\(([^)\s]+)[^)]*\)/g)) {
      const [, bang, target] = m;
      if (/^[a-z]+:/i.test(target)) continue; // http:, https:, mailto:
      const [file, anchor] = target.split("#");
      const where = `docs/ja/${c}:${i + 1}`;
      if (bang) {
        if (!fs.existsSync(path.join(jaDir, file)))
          notes.push(`${where}: image ${file} is not there yet (the HTML leaves it out)`);
        continue;
      }
      const chapter = file === "" ? c : file;
      if (file !== "" && !chapters.includes(file)) {
        if (!fs.existsSync(path.join(jaDir, file)))
          problems.push(`${where}: link to ${file}, which does not exist`);
        continue;
      }
      if (anchor !== undefined && anchors.has(chapter) && !anchors.get(chapter).has(decodeURIComponent(anchor)))
        problems.push(`${where}: link to ${chapter}#${anchor}: no heading has that anchor`);
    }
  });
}

for (const n of notes) console.error(`check-manual: note: ${n}`);
if (problems.length) {
  console.error(`check-manual: the Japanese manual (docs/ja) is out of step:`);
  for (const p of problems) console.error(`  ${p}`);
  console.error(
    `check-manual: ${problems.length} problem(s). A new section of ${enPath} gets a ` +
      `Japanese section in ${jaPath} whose heading is followed by <!-- en: ITS ENGLISH HEADING -->; ` +
      `its captions and Japanese words go into that section.`,
  );
  process.exit(1);
}
console.error(`check-manual: docs/ja is in step with ${enPath} (${enHeads.length} sections)`);
