// Builds the Japanese manual (docs/ja, all chapters) into one self-contained
// HTML page: the chapters one after the other with a table of contents, the
// style sheet inline, the images embedded as data: URIs (an image that is not
// there is left out), links between the chapters turned into links inside
// the page. The page asks for nothing over the network.
//
//   node tools/manual/build.mjs [OUT.html]     (default out/manual/kanmo-manual.html)
import fs from "node:fs";
import path from "node:path";
import { Marked } from "marked";
import { root, jaDir, chapters, headings } from "./manual.mjs";

const outPath = path.resolve(process.argv[2] ?? path.join(root, "out/manual/kanmo-manual.html"));
const chapterId = (file) => file.replace(/\.md$/, "");
const esc = (s) =>
  s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;");
const mime = { ".png": "image/png", ".svg": "image/svg+xml", ".jpg": "image/jpeg", ".jpeg": "image/jpeg", ".gif": "image/gif" };
const notes = [];

// The page-internal id of an anchor of a chapter ("" = the chapter itself).
const pageId = (file, anchor) => (anchor ? `${chapterId(file)}--${anchor}` : chapterId(file));

function convert(file, md) {
  // The anchors GitHub gives this chapter's headings, in order.
  const anchors = headings(md).map((h) => h.anchor);
  let next = 0;
  const marked = new Marked({ gfm: true });
  marked.use({
    renderer: {
      heading({ tokens, depth }) {
        const anchor = anchors[next++];
        const id = depth === 1 ? pageId(file, "") : pageId(file, anchor);
        return `<h${depth} id="${esc(id)}">${this.parser.parseInline(tokens)}</h${depth}>\n`;
      },
      link({ href, title, tokens }) {
        const text = this.parser.parseInline(tokens);
        const t = title ? ` title="${esc(title)}"` : "";
        if (/^[a-z]+:/i.test(href)) return `<a href="${esc(href)}"${t}>${text}</a>`;
        const [target, anchor] = href.split("#");
        const chapter = target === "" ? file : target;
        if (chapters.includes(chapter))
          return `<a href="#${esc(pageId(chapter, anchor ? decodeURIComponent(anchor) : ""))}"${t}>${text}</a>`;
        // A file of the repository: not part of this page.
        return `${text}（<code>${esc(href)}</code>）`;
      },
      image({ href, title, text }) {
        const p = path.resolve(jaDir, decodeURIComponent(href));
        const type = mime[path.extname(p).toLowerCase()];
        if (!type || !fs.existsSync(p)) {
          notes.push(`docs/ja/${file}: image ${href} is not there: left out`);
          return "";
        }
        const data = fs.readFileSync(p).toString("base64");
        const t = title ? ` title="${esc(title)}"` : "";
        return `<img src="data:${type};base64,${data}" alt="${esc(text)}"${t}>`;
      },
      html({ text }) {
        // Comments of the Markdown (the English headings of data-file.md) stay out.
        return text.replace(/<!--[\s\S]*?-->\s*/g, "");
      },
    },
  });
  // Short cells (numbers, captions, units) are not broken over lines.
  return marked
    .parse(md)
    .replace(/<(td|th)>((?:[^<]|<code>[^<]*<\/code>){1,12})<\/\1>/g, (m, tag, body) =>
      body.replace(/<[^>]*>/g, "").length <= 8 ? `<${tag} class="short">${body}</${tag}>` : m,
    );
}

const parts = [];
const toc = [];
for (const file of chapters) {
  const md = fs.readFileSync(path.join(jaDir, file), "utf8").replace(/\r\n/g, "\n");
  const hs = headings(md);
  for (const h of hs.filter((h) => h.level <= 2)) {
    const text = esc(h.text.replace(/`/g, ""));
    const id = h.level === 1 ? pageId(file, "") : pageId(file, h.anchor);
    toc.push(h.level === 1 ? `<li><a href="#${esc(id)}">${text}</a><ul>` : `<li><a href="#${esc(id)}">${text}</a></li>`);
  }
  toc.push("</ul></li>");
  parts.push(`<section class="chapter" id="chapter-${esc(chapterId(file))}">\n${convert(file, md)}</section>`);
}

const css = `
body { margin: 0 auto; max-width: 60em; padding: 1em 2em 4em; line-height: 1.7; color: #222;
  font-family: "Yu Gothic UI", "Yu Gothic", "Meiryo", "Hiragino Sans", "Noto Sans CJK JP", "IPAexGothic", "IPAPGothic", sans-serif; }
h1 { border-bottom: 3px solid #2a5d8a; padding-bottom: .2em; margin-top: 2em; }
h2 { border-bottom: 1px solid #aac; padding-bottom: .1em; margin-top: 1.8em; }
h3 { margin-top: 1.5em; }
a { color: #1d5a99; }
table { border-collapse: collapse; margin: .8em 0; }
th, td { border: 1px solid #bbb; padding: .25em .6em; vertical-align: top; }
th { background: #eef2f7; }
td.short, th.short { white-space: nowrap; }
code, pre { font-family: "MS Gothic", "ＭＳ ゴシック", "Osaka-Mono", "IPAGothic", "IPAゴシック", "Noto Sans Mono CJK JP", monospace; }
code { background: #f3f3f3; padding: 0 .2em; }
pre { background: #f6f6f6; border: 1px solid #ddd; padding: .6em .8em; overflow-x: auto; line-height: 1.35; }
pre code { background: none; padding: 0; }
img { max-width: 100%; border: 1px solid #ccc; }
nav.toc { background: #f7f9fc; border: 1px solid #dde; padding: .5em 1.5em; }
nav.toc ul { margin: .2em 0; }
@page { size: A4; margin: 15mm 12mm; }
@media print {
  body { max-width: none; padding: 0; font-size: 10pt; }
  pre { font-size: 8pt; }
  section.chapter { page-break-before: always; }
  nav.toc { page-break-after: always; }
  a { color: inherit; text-decoration: none; }
  pre { white-space: pre-wrap; }
}
`;

const html = `<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>kanmo 利用者の手引き</title>
<style>${css}</style>
</head>
<body>
<nav class="toc">
<p><strong>目次</strong></p>
<ul>
${toc.join("\n")}
</ul>
</nav>
${parts.join("\n")}
</body>
</html>
`;

// Nothing may be fetched: no external images, scripts, style sheets or frames.
const fetches = html.match(/<(img|script|link|iframe|source|video|audio)\b[^>]*\b(src|href)="(?!data:|#)[^"]*"/gi);
if (fetches || /url\(\s*['"]?(?!data:)/i.test(html) || /@import/i.test(html)) {
  console.error(`build-manual: the page would fetch: ${(fetches ?? ["a url() or @import"]).join(", ")}`);
  process.exit(1);
}
fs.mkdirSync(path.dirname(outPath), { recursive: true });
fs.writeFileSync(outPath, html);
for (const n of notes) console.error(`build-manual: note: ${n}`);
console.error(`build-manual: ${path.relative(process.cwd(), outPath) || outPath} (${Buffer.byteLength(html)} bytes)`);
