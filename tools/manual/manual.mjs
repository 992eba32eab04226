// What the manual's check and its HTML build share: where the chapters are,
// their order, and the anchor a heading gets.
import { fileURLToPath } from "node:url";
import path from "node:path";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const jaDir = path.join(root, "docs/ja");

// The chapters of the manual, in reading order.
export const chapters = [
  "index.md",
  "editor.md",
  "data-file.md",
  "calculation.md",
  "output.md",
  "errors.md",
  "epanet.md",
];

// The anchor of a heading, as GitHub makes it: lower case, punctuation and
// symbols dropped (letters, digits, "_" and "-" kept, Japanese included),
// blanks turned into "-".
export function slug(text) {
  return text
    .toLowerCase()
    .replace(/<[^>]*>/g, "")
    .replace(/[^\p{L}\p{M}\p{N}\p{Pc}\- ]/gu, "")
    .replace(/ /g, "-");
}

// Headings of a Markdown text outside fenced code blocks: {level, text, line}
// (line counted from 1), with the anchors GitHub gives them (a repeated
// anchor gets -1, -2, ...).
export function headings(md) {
  const out = [];
  const seen = new Map();
  let fence = false;
  md.split("\n").forEach((raw, i) => {
    const line = raw.replace(/\r$/, "");
    if (/^\s*(```|~~~)/.test(line)) fence = !fence;
    if (fence) return;
    const m = /^(#{1,6})\s+(.*?)\s*#*\s*$/.exec(line);
    if (!m) return;
    const base = slug(m[2].replace(/`/g, ""));
    const n = seen.get(base) ?? 0;
    seen.set(base, n + 1);
    out.push({ level: m[1].length, text: m[2], line: i + 1, anchor: n ? `${base}-${n}` : base });
  });
  return out;
}
