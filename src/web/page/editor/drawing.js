// The drawing of the network (cytoscape): nodes with their names, pipes with
// diameter and length, the supply as a reservoir, the closed loops numbered
// at their middle.  Pan with the mouse on empty space, zoom with the wheel.
//
// Modes: "select" (click selects, drag moves a node), "node" (click on empty
// space adds a node), "pipe" (drag from a node to a node adds a pipe),
// "scale" (click two points, then give their distance in metres).
//
// Places are the document's: metres, y upwards; on the screen y runs down.
import cytoscape from "cytoscape";

const STYLE = [
  {
    selector: "node.node",
    style: {
      width: 14,
      height: 14,
      "background-color": "#ffffff",
      "border-width": 2,
      "border-color": "#202020",
      label: "data(label)",
      "font-size": 15,
      "text-valign": "top",
      "text-margin-y": -4,
      "font-family": "IPAGothic, sans-serif",
    },
  },
  {
    selector: "node.supply",
    style: {
      shape: "round-rectangle",
      width: 26,
      height: 18,
      "background-color": "#7fb4e8",
      "border-color": "#1d4f86",
    },
  },
  {
    selector: "edge.pipe",
    style: {
      width: 3,
      "line-color": "#3a3a3a",
      label: "data(label)",
      "font-size": 13,
      "text-rotation": "autorotate",
      "text-margin-y": -8,
      "font-family": "IPAGothic, sans-serif",
      "text-background-color": "#ffffff",
      "text-background-opacity": 0.7,
    },
  },
  { selector: "edge.changed", style: { width: 7, "line-color": "#e07800" } },
  { selector: "node.loop", style: { shape: "ellipse", width: 1, height: 1, "background-opacity": 0, label: "data(label)", "font-size": 16, color: "#1d4f86", "text-valign": "center", events: "no" } },
  { selector: "node.ghost", style: { width: 1, height: 1, "background-opacity": 0, events: "no" } },
  { selector: "edge.ghost", style: { width: 2, "line-style": "dashed", "line-color": "#0a64d8", events: "no" } },
  { selector: ".problem", style: { "border-color": "#d00000", "line-color": "#d00000", color: "#d00000", "border-width": 3 } },
  { selector: ":selected", style: { "border-color": "#0a64d8", "line-color": "#0a64d8", "border-width": 4, "overlay-opacity": 0 } },
];

function pipeLabel(p, typeNames) {
  const d = p.diam === 1 ? "設計" : p.diam === 10 ? "設計(10)" : `φ${p.diam}`;
  const t = p.type > 0 && typeNames[p.type - 1] ? ` ${typeNames[p.type - 1]}` : "";
  return `${d}${t} L=${p.len}`;
}

export class drawing {
  constructor(container, on) {
    this.on = on;
    this.mode = "select";
    this.cy = cytoscape({
      container,
      style: STYLE,
      boxSelectionEnabled: false,
      minZoom: 0.02,
      maxZoom: 20,
    });
    this.fitted = false;
    // The view is hidden until データ作成 is chosen: the drawing takes its
    // size, and is fitted to the network, when it gets one.
    new ResizeObserver(() => {
      this.cy.resize();
      if (this.wantFit && container.clientWidth > 0) this.fit();
    }).observe(container);
    this.pipeFrom = null;
    this.scalePoints = [];
    const cy = this.cy;
    cy.on("tap", (e) => {
      if (e.target === cy) {
        if (this.mode === "node") this.on.addNode(this.toDoc(e.position));
        else if (this.mode === "scale") this.scalePoint(e.position);
        else this.on.select(null);
        return;
      }
      if (this.mode === "scale") return this.scalePoint(e.position);
      const el = e.target;
      if (el.hasClass("node")) this.on.select({ node: el.data("name") });
      else if (el.hasClass("pipe")) this.on.select({ pipe: el.data("index") });
    });
    cy.on("dragfree", "node.node", (e) => {
      if (this.mode !== "select") return;
      this.on.move(e.target.data("name"), this.toDoc(e.target.position()));
    });
    cy.on("tapstart", "node.node", (e) => {
      if (this.mode !== "pipe") return;
      this.pipeFrom = e.target;
      cy.userPanningEnabled(false);
      cy.add([
        { group: "nodes", data: { id: "ghost-end" }, position: { ...e.position }, classes: "ghost" },
        { group: "edges", data: { id: "ghost-edge", source: e.target.id(), target: "ghost-end" }, classes: "ghost" },
      ]);
    });
    cy.on("tapdrag", (e) => {
      if (!this.pipeFrom) return;
      cy.$id("ghost-end").position({ ...e.position });
    });
    cy.on("tapend", (e) => {
      if (!this.pipeFrom) return;
      const from = this.pipeFrom;
      this.pipeFrom = null;
      cy.remove("#ghost-end, #ghost-edge");
      cy.userPanningEnabled(true);
      const to = this.nodeAt(e.position);
      if (to && to.id() !== from.id()) {
        const a = this.toDoc(from.position());
        const b = this.toDoc(to.position());
        this.on.addPipe(from.data("name"), to.data("name"), Math.hypot(a.x - b.x, a.y - b.y));
      }
    });
  }

  toDoc(p) {
    return { x: p.x, y: -p.y };
  }

  nodeAt(p) {
    const r = 12 / Math.max(this.cy.zoom(), 0.01);
    let best = null;
    let bestD = r;
    this.cy.nodes(".node").forEach((n) => {
      const q = n.position();
      const d = Math.hypot(q.x - p.x, q.y - p.y);
      if (d <= bestD) {
        best = n;
        bestD = d;
      }
    });
    return best;
  }

  scalePoint(p) {
    this.scalePoints.push(this.toDoc(p));
    if (this.scalePoints.length === 2) {
      const [a, b] = this.scalePoints;
      this.scalePoints = [];
      this.on.scaleDistance(Math.hypot(a.x - b.x, a.y - b.y));
    }
  }

  setMode(mode) {
    this.mode = mode;
    this.scalePoints = [];
    this.cy.autoungrabify(mode !== "select");
  }

  // Draws the document: every element anew (the view keeps its pan and zoom).
  // `changed`: the pipes (by pairKey) drawn as the ones whose diameter 最適化
  // changed.
  show(doc, selection, problems, tables, changed) {
    const cy = this.cy;
    const bad = problemPlaces(problems);
    const typeNames = doc.pipe_types.map((t) => t.name);
    const els = [];
    const ids = new Map();
    doc.nodes.forEach((n, i) => {
      const id = "n" + i;
      ids.set(n.name, id);
      const classes = ["node"];
      if (i === 0) classes.push("supply");
      if (bad.nodes.has(n.name)) classes.push("problem");
      els.push({
        group: "nodes",
        data: { id, name: n.name, label: n.name },
        position: { x: n.x, y: -n.y },
        classes: classes.join(" "),
        selected: !!(selection && selection.node === n.name),
      });
    });
    doc.pipes.forEach((p, i) => {
      const source = ids.get(p.a);
      const target = ids.get(p.b);
      if (!source || !target) return;
      const classes = ["pipe"];
      if (changed && changed.has(pairKey(p.a, p.b))) classes.push("changed");
      if (bad.pipes.has(pairKey(p.a, p.b))) classes.push("problem");
      els.push({
        group: "edges",
        data: { id: "p" + i, index: i, source, target, label: pipeLabel(p, typeNames) },
        classes: classes.join(" "),
        selected: !!(selection && selection.pipe === i),
      });
    });
    // The closed loops, numbered at the middle of their nodes with their
    // number in the loop list (as the report and the picture number them).
    if (tables && tables.loops) {
      const at = new Map(doc.nodes.map((n) => [n.name, n]));
      tables.loops.forEach((walk, k) => {
        if (!(walk.length > 1 && walk[0] === walk[walk.length - 1])) return;
        const ns = walk.slice(0, -1).map((name) => at.get(name)).filter(Boolean);
        if (!ns.length) return;
        const x = ns.reduce((s, n) => s + n.x, 0) / ns.length;
        const y = ns.reduce((s, n) => s + n.y, 0) / ns.length;
        els.push({ group: "nodes", data: { id: "loop" + k, label: `管網${k + 1}` }, position: { x, y: -y }, classes: "loop" });
      });
    }
    cy.batch(() => {
      cy.elements().remove();
      cy.add(els);
    });
    if (!this.fitted && doc.nodes.length) {
      this.fit();
      this.fitted = true;
    }
  }

  fit() {
    if (this.cy.container().clientWidth === 0) {
      this.wantFit = true;
      return;
    }
    this.wantFit = false;
    this.cy.resize();
    this.cy.fit(this.cy.nodes(".node"), 50);
    const c = this.cy.container();
    if (this.cy.zoom() > 3) this.cy.zoom({ level: 3, renderedPosition: { x: c.clientWidth / 2, y: c.clientHeight / 2 } });
  }

  // Places for a document without them: the supply on the left, each node
  // one step further right than the nearest node nearer the supply, the
  // nodes of a step one under the other; a step as long as a typical pipe.
  static layout(doc) {
    const lens = doc.pipes.map((p) => p.len).filter((l) => l > 0).sort((a, b) => a - b);
    const step = lens.length ? lens[Math.floor(lens.length / 2)] : 100;
    const at = new Map(doc.nodes.map((n, i) => [n.name, i]));
    const next = doc.nodes.map(() => []);
    for (const p of doc.pipes) {
      if (!at.has(p.a) || !at.has(p.b)) continue;
      next[at.get(p.a)].push(at.get(p.b));
      next[at.get(p.b)].push(at.get(p.a));
    }
    const level = doc.nodes.map(() => -1);
    const rows = [];
    let todo = doc.nodes.length ? [0] : [];
    if (todo.length) level[0] = 0;
    while (todo.length) {
      rows.push(todo);
      const more = [];
      for (const i of todo)
        for (const j of next[i])
          if (level[j] < 0) {
            level[j] = rows.length;
            more.push(j);
          }
      todo = more;
    }
    const unreached = doc.nodes.map((_, i) => i).filter((i) => level[i] < 0);
    if (unreached.length) rows.push(unreached);
    // Each step's nodes in the order of the nodes that reach them, so that
    // few pipes cross.
    const pos = doc.nodes.map(() => ({ x: 0, y: 0 }));
    rows.forEach((row, k) => {
      const key = (i) => {
        const ys = next[i].filter((j) => level[j] >= 0 && level[j] < k).map((j) => pos[j].y);
        return ys.length ? ys.reduce((a, b) => a + b, 0) / ys.length : 0;
      };
      const keys = new Map(row.map((i) => [i, key(i)]));
      [...row].sort((a, b) => keys.get(b) - keys.get(a)).forEach((i, m) => (pos[i] = { x: k * step, y: -m * step }));
    });
    return pos;
  }
}

export function pairKey(a, b) {
  return a < b ? a + "\u0000" + b : b + "\u0000" + a;
}

export function problemPlaces(problems) {
  const nodes = new Set();
  const pipes = new Set();
  for (const p of problems || []) {
    if (p.node) nodes.add(p.node);
    if (p.pipe) pipes.add(pairKey(p.pipe[0], p.pipe[1]));
  }
  return { nodes, pipes };
}
