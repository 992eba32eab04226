// データ作成: the view of the page in which a network is drawn and its tables
// filled in, checked by the core after every change, saved as a data file,
// run in the run window, or given its cheapest diameters (最適化).
import { render } from "preact";
import { useEffect, useRef, useState } from "preact/hooks";
import { core } from "./core.js";
import { cloneDocument, freshNodeName, newDocument, newNode, pipeKey, resizeNodeLists } from "./document.js";
import { drawing, pairKey } from "./drawing.js";
import { NodeForm, PipeForm } from "./form.jsx";
import { history } from "./history.js";
import { DerivedTables, Tables } from "./tables.jsx";

// The editor's state outside the components: the document's history, the
// selection, the core's last check.  `refresh` re-renders the view.
class editor_state {
  constructor() {
    this.hist = new history(newDocument());
    this.selection = null; // {node: name} | {pipe: index}
    this.mode = "select";
    this.scale = 1; // metres of pipe per unit of the drawing
    this.check = { problems: [], tables: null };
    this.fileName = "KGA.DAT";
    this.encoding = "cp932";
    this.leftOut = null; // the EPANET import's list of what it left out
    this.message = "";
    // 最適化: the time it may take (s, as typed), a limit of designs for the
    // page's tests (0: none), the search running ({line, stop}) and the
    // document it made with its summary and changed pipes.
    this.optimizeSeconds = "60";
    this.optimizeEvaluations = 0;
    this.optimizing = null;
    this.optimized = null;
    this.core = null;
    this.refresh = () => {};
  }
  get doc() {
    return this.hist.current;
  }
  // At once, so that the next click on the drawing is taken in the new mode.
  setMode(m) {
    this.mode = m;
    if (this.drawing) this.drawing.setMode(m);
    this.refresh();
  }
  recheck() {
    this.check = this.core ? this.core.check(this.doc) : { problems: [], tables: null };
  }
  // One change of the document: `edit` works on a copy, which becomes the
  // current document (one step of undo).
  change(edit, resized) {
    if (this.optimizing) return;
    const d = cloneDocument(this.doc);
    edit(d);
    if (resized === "cases" || resized === "misc") resizeNodeLists(d);
    this.hist.push(d);
    this.after();
  }
  after() {
    const d = this.doc;
    if (this.selection && this.selection.node !== undefined && !d.nodes.some((n) => n.name === this.selection.node))
      this.selection = null;
    if (this.selection && this.selection.pipe !== undefined && !(this.selection.pipe < d.pipes.length)) this.selection = null;
    this.recheck();
    document.body.dataset.editorDirty = String(this.hist.dirty);
    this.refresh();
  }
  undo() {
    if (!this.optimizing && this.hist.undo()) this.after();
  }
  redo() {
    if (!this.optimizing && this.hist.redo()) this.after();
  }
  // The search's document while it is the current one or an earlier step of
  // undo (not once undone past it).
  optimizedLive() {
    const o = this.optimized;
    return !!o && (this.hist.current === o.doc || this.hist.past.includes(o.doc));
  }
  // The pipes (by their ends) whose diameter the search changed and that are
  // still as it left them.
  changedPipes() {
    const marked = new Set();
    if (!this.optimizedLive()) return marked;
    const o = this.optimized;
    for (const c of o.changed) {
      const k = pairKey(c.from, c.to);
      const was = o.doc.pipes.find((p) => pairKey(p.a, p.b) === k);
      const now = this.doc.pipes.find((p) => pairKey(p.a, p.b) === k);
      if (was && now && JSON.stringify(was) === JSON.stringify(now)) marked.add(k);
    }
    return marked;
  }
  load(doc, fileName) {
    placeNodes(doc);
    this.hist.reset(doc);
    this.optimized = null;
    this.selection = null;
    if (fileName) this.fileName = fileName;
    this.fitNext = true;
    this.after();
  }
}

// A document without places gets the drawing's own layout.
function placeNodes(doc) {
  if (doc.nodes.every((n) => typeof n.x === "number" && typeof n.y === "number")) return;
  const pos = drawing.layout(doc);
  doc.nodes.forEach((n, i) => {
    if (typeof n.x !== "number" || typeof n.y !== "number") {
      n.x = pos[i].x;
      n.y = pos[i].y;
    }
  });
}

// Problems by place: "table:row:column" → text, for the cells and fields.
function problemMap(doc, problems) {
  const m = new Map();
  const add = (k, t) => m.set(k, m.has(k) ? m.get(k) + "\n" + t : t);
  for (const p of problems) {
    if (p.table) add(`${p.table}:${p.row || 0}:${p.col || ""}`, p.text);
    if (p.node) {
      const i = doc.nodes.findIndex((n) => n.name === p.node);
      if (i >= 0) add(`nodes:${i}:${p.col || "name"}`, p.text);
    }
    if (p.pipe) {
      const k = pairKey(p.pipe[0], p.pipe[1]);
      const i = doc.pipes.findIndex((q) => pairKey(q.a, q.b) === k);
      if (i >= 0) add(`pipes:${i}:${p.col || "len"}`, p.text);
    }
  }
  return m;
}

function placeText(p) {
  if (p.node) return `節点 ${p.node}`;
  if (p.pipe) return `管路 ${p.pipe[0]}－${p.pipe[1]}`;
  if (p.table) return TABLE_NAMES[p.table] ? `${TABLE_NAMES[p.table]}${p.row !== undefined ? ` ${p.row + 1}行` : ""}` : p.table;
  return "";
}
const TABLE_NAMES = {
  cond1: "計算条件 1",
  cond2: "計算条件 2",
  domestic: "家庭用水量",
  pop_table: "人口別時間係数",
  cases: "ケース",
  pipe_types: "管種",
  diameters: "標準口径・単価",
  misc: "雑給水の種別",
  press: "加減圧点",
  design_pressure: "設計水圧",
  pressure_exempt: "設計水圧対象外",
  title: "表題",
  nodes: "節点",
  pipes: "管路",
};

function download(bytes, name) {
  const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  const a = document.createElement("a");
  a.href = url;
  a.download = name;
  a.id = "ed-save-link";
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

function pickFile(accept, then) {
  const input = document.createElement("input");
  input.type = "file";
  input.accept = accept;
  input.id = "ed-file-input";
  input.hidden = true;
  input.addEventListener("change", async () => {
    const f = input.files && input.files[0];
    input.remove();
    if (f) then(f.name, new Uint8Array(await f.arrayBuffer()));
  });
  document.body.appendChild(input);
  input.click();
}

function Drawing({ st }) {
  const box = useRef(null);
  useEffect(() => {
    st.drawing = new drawing(box.current, {
      select: (sel) => {
        st.selection = sel;
        st.refresh();
      },
      addNode: (p) =>
        st.change((d) => {
          const name = freshNodeName(d);
          d.nodes.push(newNode(name, Math.round(p.x * 10) / 10, Math.round(p.y * 10) / 10, d));
          st.selection = { node: name };
        }),
      addPipe: (a, b, dist) => {
        const k = pipeKey(a, b);
        if (st.doc.pipes.some((p) => pipeKey(p.a, p.b) === k)) return;
        st.change((d) => {
          d.pipes.push({ a, b, diam: 1, len: Math.max(1, Math.round(dist * st.scale)), type: 0 });
          st.selection = { pipe: d.pipes.length - 1 };
        });
      },
      move: (name, p) =>
        st.change((d) => {
          const n = d.nodes.find((q) => q.name === name);
          n.x = Math.round(p.x * 10) / 10;
          n.y = Math.round(p.y * 10) / 10;
        }),
      scaleDistance: (dist) => {
        const real = Number(prompt("2点間の実際の距離 (m)", "100"));
        if (real > 0 && dist > 0) st.scale = real / dist;
        st.refresh();
      },
    });
    st.refresh();
  }, []);
  useEffect(() => {
    if (!st.drawing) return;
    st.drawing.setMode(st.mode);
    st.drawing.show(st.doc, st.selection, st.check.problems, st.check.tables, st.changedPipes());
    if (st.fitNext) {
      st.drawing.fit();
      st.fitNext = false;
    }
  });
  return <div id="ed-drawing" ref={box}></div>;
}

function Legend({ st }) {
  if (!st.changedPipes().size) return null;
  return (
    <div id="ed-legend">
      <span class="swatch changed"></span>口径を変えた管
    </div>
  );
}

function Toolbar({ st }) {
  const doc = st.doc;
  const busy = !!st.optimizing;
  const complete = st.core && st.check.problems.length === 0 && !busy;
  const modes = [
    ["select", "選択・移動"],
    ["node", "節点追加"],
    ["pipe", "管路追加"],
    ["scale", "縮尺（2点）"],
  ];
  return (
    <div id="ed-toolbar">
      <button type="button" id="ed-new" disabled={busy} onClick={() => confirmDiscard(st) && st.load(newDocument(), "KGA.DAT")}>
        新規作成
      </button>
      <button
        type="button"
        id="ed-open" disabled={busy}
        onClick={() =>
          confirmDiscard(st) &&
          pickFile(".dat,.txt,.DAT", (name, bytes) => {
            const r = st.core.open(bytes, name);
            if (r.cause) return showMessage(st, "開けませんでした: " + r.cause);
            st.leftOut = null;
            st.load(r.doc, name);
          })
        }
      >
        開く
      </button>
      <button
        type="button"
        id="ed-import" disabled={busy}
        onClick={() =>
          confirmDiscard(st) &&
          pickFile(".inp,.INP", (name, bytes) => {
            const r = st.core.importInp(bytes);
            if (r.cause) return showMessage(st, "取り込めませんでした: " + r.cause);
            st.leftOut = r.left_out || [];
            st.load(r.document, name.replace(/\.inp$/i, "") + ".DAT");
          })
        }
      >
        EPANET 取込
      </button>
      <span class="sep"></span>
      <label>
        ファイル名 <input type="text" id="ed-file-name" value={st.fileName} onChange={(e) => ((st.fileName = e.currentTarget.value), st.refresh())} />
      </label>
      <select id="ed-encoding" value={st.encoding} onChange={(e) => ((st.encoding = e.currentTarget.value), st.refresh())}>
        <option value="cp932">Shift_JIS (CP932)</option>
        <option value="utf-8">UTF-8</option>
      </select>
      <button type="button" id="ed-save" disabled={busy} onClick={() => save(st)}>
        保存
      </button>
      <span class="sep"></span>
      <button type="button" id="ed-undo" disabled={busy || !st.hist.past.length} onClick={() => st.undo()} title="Ctrl+Z">
        元に戻す
      </button>
      <button type="button" id="ed-redo" disabled={busy || !st.hist.future.length} onClick={() => st.redo()} title="Ctrl+Y">
        やり直し
      </button>
      <span class="sep"></span>
      {modes.map(([m, label]) => (
        <button type="button" id={"ed-mode-" + m} class={st.mode === m ? "on" : ""} onClick={() => st.setMode(m)}>
          {label}
        </button>
      ))}
      <label title="図上の長さ 1 あたりの実際の延長 (m)">
        縮尺{" "}
        <input
          type="text"
          id="ed-scale"
          class="num"
          value={String(Math.round(st.scale * 10000) / 10000)}
          onChange={(e) => {
            const v = Number(e.currentTarget.value);
            if (v > 0) st.scale = v;
            st.refresh();
          }}
        />{" "}
        m/単位
      </label>
      <button type="button" id="ed-fit" onClick={() => st.drawing && st.drawing.fit()}>
        全体表示
      </button>
      <span class="sep"></span>
      <button type="button" id="ed-run" disabled={!complete} onClick={() => run(st)} title={complete ? "" : "問題を解消すると計算できます"}>
        計算開始
      </button>
      <span class="sep"></span>
      <label title="最適化に使う時間">
        時間{" "}
        <input
          type="text"
          id="ed-optimize-seconds"
          class="num"
          value={st.optimizeSeconds}
          disabled={busy}
          onChange={(e) => ((st.optimizeSeconds = e.currentTarget.value.trim()), st.refresh())}
        />{" "}
        秒
      </label>
      {busy ? (
        <button type="button" id="ed-optimize-stop" disabled={st.optimizing.stop} onClick={() => ((st.optimizing.stop = true), st.refresh())}>
          中止
        </button>
      ) : (
        <button
          type="button"
          id="ed-optimize"
          disabled={!complete}
          onClick={() => optimize(st)}
          title={complete ? "設計する管路に、設計水圧を保つ最も安い標準口径を選びます" : "問題を解消すると最適化できます"}
        >
          最適化
        </button>
      )}
      <span id="ed-status">
        節点 {doc.nodes.length}　管路 {doc.pipes.length}　{st.hist.dirty ? "（未保存）" : ""}
      </span>
    </div>
  );
}

function confirmDiscard(st) {
  return !st.hist.dirty || confirm("保存していない変更があります。破棄しますか。");
}

function showMessage(st, text) {
  st.message = text;
  st.refresh();
}

function save(st) {
  const r = st.core.write(st.doc, st.encoding);
  if (r.cause) return showMessage(st, "保存できません: " + r.cause);
  download(r.bytes, st.fileName || "KGA.DAT");
  st.hist.markSaved();
  st.after();
}

function run(st) {
  const r = st.core.write(st.doc, "cp932");
  if (r.cause) return showMessage(st, "計算できません: " + r.cause);
  window.kanmoPage.runBytes(st.fileName || "KGA.DAT", r.bytes);
}

// 最適化: the cheapest diameters of the document's designed pipes, searched
// by the core on the page's one thread in slices of a tenth of a second;
// the page has its turn between them.  The document it gives (the diameters given) replaces
// the current one as one step of undo.
async function optimize(st) {
  if (st.optimizing) return;
  const text = st.optimizeSeconds;
  const seconds = Number(text);
  if (text === "" || !(seconds >= 0)) return showMessage(st, "最適化できません: 時間は 0 以上の秒数で入れてください");
  const before = st.doc;
  st.optimizing = { line: "最適化: 設計しています", stop: false };
  st.message = "";
  document.body.dataset.optimize = "running";
  window.kanmoPage.hold(true);
  st.refresh();
  let r;
  try {
    r = await st.core.optimize(before, st.fileName || "KGA.DAT", seconds, st.optimizeEvaluations, (line) => {
      if (line !== null && line !== st.optimizing.line) {
        st.optimizing.line = line;
        st.refresh();
      }
      return st.optimizing.stop;
    });
  } catch (e) {
    r = { cause: "内部エラー: " + e };
  } finally {
    st.optimizing = null;
    window.kanmoPage.hold(false);
  }
  if (r.cause) {
    showMessage(st, "最適化できません: " + r.cause);
  } else {
    const doc = r.document;
    const at = new Map(before.nodes.map((n) => [n.name, n]));
    for (const n of doc.nodes) {
      const was = at.get(n.name);
      if (was && (typeof n.x !== "number" || typeof n.y !== "number")) ((n.x = was.x), (n.y = was.y));
    }
    placeNodes(doc);
    st.hist.push(doc);
    st.optimized = { doc, changed: r.changed, summary: r.summary, stopped: r.stopped };
    st.after();
  }
  document.body.dataset.optimize = r.cause ? "failed" : "done";
}

function OptimizePanel({ st }) {
  if (st.optimizing)
    return (
      <div id="ed-optimize-panel" class="running">
        <span id="ed-optimize-progress">{st.optimizing.line}</span>
        {st.optimizing.stop ? "　中止しています…" : ""}
      </div>
    );
  const o = st.optimized;
  if (!o || o.closed || !st.optimizedLive()) return null;
  return (
    <div id="ed-optimize-panel">
      <b>最適化の結果{o.stopped ? "（中止までに見つかった最良の設計）" : ""}</b>{" "}
      <button type="button" onClick={() => ((o.closed = true), st.refresh())}>
        閉じる
      </button>
      <pre id="ed-optimize-summary">{o.summary.join("\n")}</pre>
    </div>
  );
}

function Problems({ st }) {
  const ps = st.check.problems;
  return (
    <div id="ed-problems" class={ps.length ? "some" : "none"}>
      <h3>{ps.length ? `問題 ${ps.length} 件` : "問題はありません"}</h3>
      <ul>
        {ps.map((p) => (
          <li
            class="problem-item"
            data-node={p.node || ""}
            data-pipe={p.pipe ? p.pipe.join("-") : ""}
            data-table={p.table || ""}
            onClick={() => {
              if (p.node) st.selection = { node: p.node };
              else if (p.pipe) {
                const k = pairKey(p.pipe[0], p.pipe[1]);
                const i = st.doc.pipes.findIndex((q) => pairKey(q.a, q.b) === k);
                if (i >= 0) st.selection = { pipe: i };
              } else if (p.table) st.tab = "tables";
              st.refresh();
            }}
          >
            <span class="place">{placeText(p)}</span> {p.text}
          </li>
        ))}
      </ul>
    </div>
  );
}

function Side({ st, problems }) {
  const doc = st.doc;
  const sel = st.selection;
  const change = (f, r) => st.change(f, r);
  let form = <div class="ed-form-empty">節点か管路をクリックすると、ここに値が表示されます。</div>;
  if (sel && sel.node !== undefined) {
    const index = doc.nodes.findIndex((n) => n.name === sel.node);
    if (index >= 0)
      form = (
        <NodeForm
          doc={doc}
          index={index}
          change={change}
          problems={problems}
          rename={(from, to) => {
            if (!to || to === from) return st.refresh();
            if (doc.nodes.some((n) => n.name === to)) return showMessage(st, `節点名 ${to} は既にあります`);
            st.change((d) => {
              for (const n of d.nodes) if (n.name === from) n.name = to;
              for (const p of d.pipes) {
                if (p.a === from) p.a = to;
                if (p.b === from) p.b = to;
              }
              for (const q of d.press) if (q.node === from) q.node = to;
              for (const q of d.pressure_exempt || []) if (q.node === from) q.node = to;
              if (d.tables) d.tables = null;
              st.selection = { node: to };
            });
          }}
          remove={() =>
            st.change((d) => {
              d.nodes.splice(index, 1);
              d.pipes = d.pipes.filter((p) => p.a !== sel.node && p.b !== sel.node);
              d.press = d.press.filter((q) => q.node !== sel.node);
              if (d.pressure_exempt) d.pressure_exempt = d.pressure_exempt.filter((q) => q.node !== sel.node);
              st.selection = null;
            })
          }
          makeSupply={() =>
            st.change((d) => {
              const [n] = d.nodes.splice(index, 1);
              d.nodes.unshift(n);
              d.tables = null;
            })
          }
        />
      );
  } else if (sel && sel.pipe !== undefined && sel.pipe < doc.pipes.length) {
    form = (
      <PipeForm
        doc={doc}
        index={sel.pipe}
        change={change}
        problems={problems}
        remove={() =>
          st.change((d) => {
            d.pipes.splice(sel.pipe, 1);
            st.selection = null;
          })
        }
        scaleFromPipe={() => {
          const p = doc.pipes[sel.pipe];
          const a = doc.nodes.find((n) => n.name === p.a);
          const b = doc.nodes.find((n) => n.name === p.b);
          const dist = Math.hypot(a.x - b.x, a.y - b.y);
          if (dist > 0 && p.len > 0) st.scale = p.len / dist;
          st.refresh();
        }}
      />
    );
  }
  return (
    <div id="ed-side">
      {form}
      <Problems st={st} />
    </div>
  );
}

function Editor({ st }) {
  const [, setTick] = useState(0);
  st.refresh = () => setTick((t) => t + 1);
  const tab = st.tab || "drawing";
  const problems = problemMap(st.doc, st.check.problems);
  const tabs = [
    ["drawing", "管網図"],
    ["tables", "計算条件・表"],
    ["derived", "節点表・管網（参照）"],
  ];
  return (
    <div id="ed-root">
      <Toolbar st={st} />
      {st.message ? (
        <div id="ed-message" onClick={() => showMessage(st, "")}>
          {st.message}
        </div>
      ) : null}
      <OptimizePanel st={st} />
      {st.leftOut && st.leftOut.length ? (
        <div id="ed-left-out">
          <b>取り込まなかったもの（{st.leftOut.length} 件）</b>
          <button type="button" onClick={() => ((st.leftOut = null), st.refresh())}>
            閉じる
          </button>
          <ul>
            {st.leftOut.map((l) => (
              <li>{l}</li>
            ))}
          </ul>
        </div>
      ) : null}
      <div id="ed-tabs" role="tablist">
        {tabs.map(([t, label]) => (
          <button type="button" role="tab" id={"ed-tab-" + t} aria-selected={String(tab === t)} onClick={() => ((st.tab = t), st.refresh())}>
            {label}
          </button>
        ))}
      </div>
      <div id="ed-main">
        <div id="ed-pane-drawing" hidden={tab !== "drawing"}>
          <Drawing st={st} />
          <Legend st={st} />
        </div>
        <div id="ed-pane-tables" hidden={tab !== "tables"}>
          <Tables doc={st.doc} change={(f, r) => st.change(f, r)} problems={problems} />
        </div>
        <div id="ed-pane-derived" hidden={tab !== "derived"}>
          <DerivedTables tables={st.check.tables} typed={st.doc.pipe_types.length > 0} />
        </div>
        <Side st={st} problems={problems} />
        {st.optimizing ? <div id="ed-busy" title="最適化しています"></div> : null}
      </div>
    </div>
  );
}

// Starts the view in `root` once the page's module is ready.
export function mountEditor(root, page) {
  const st = new editor_state();
  window.kanmoEditor = st; // for the page's tests
  render(<Editor st={st} />, root);
  page.ready.then((m) => {
    st.core = new core(m);
    st.load(newDocument(), "KGA.DAT");
    document.body.dataset.editor = "ready";
  });
  document.addEventListener("keydown", (e) => {
    if (root.hidden || !(e.ctrlKey || e.metaKey)) return;
    const t = e.target;
    if (t && (t.tagName === "INPUT" || t.tagName === "SELECT" || t.tagName === "TEXTAREA")) return;
    const k = e.key.toLowerCase();
    if (k === "z" && !e.shiftKey) st.undo();
    else if (k === "y" || (k === "z" && e.shiftKey)) st.redo();
    else return;
    e.preventDefault();
  });
  document.addEventListener("keydown", (e) => {
    if (root.hidden || e.key !== "Delete" || st.optimizing) return;
    const t = e.target;
    if (t && (t.tagName === "INPUT" || t.tagName === "SELECT")) return;
    const sel = st.selection;
    if (sel && sel.node !== undefined) {
      const name = sel.node;
      st.change((d) => {
        d.nodes = d.nodes.filter((n) => n.name !== name);
        d.pipes = d.pipes.filter((p) => p.a !== name && p.b !== name);
        d.press = d.press.filter((q) => q.node !== name);
        if (d.pressure_exempt) d.pressure_exempt = d.pressure_exempt.filter((q) => q.node !== name);
      });
    } else if (sel && sel.pipe !== undefined) {
      const i = sel.pipe;
      st.change((d) => d.pipes.splice(i, 1));
    }
  });
  window.addEventListener("beforeunload", (e) => {
    if (st.hist.dirty) {
      e.preventDefault();
      e.returnValue = "";
    }
  });
  return st;
}
