// The data document as the editor holds it: the JSON form the core reads and
// writes (plain values, every table a list of rows), and the new network of
// 新規作成.
//
// {
//   title, cond1: {flow_given, diam_given, diam_floor, diam_min, show_progress,
//                  print_opt, stmt_opt, echo_input, piping, rep_to_file},
//   cond2: {conv_tol, hwl, lwl},
//   domestic: {unit_supply, peak_ratio}, pop_table: [{pop, ratio}],
//   cases: [{name, prov_diam, prov_grad}],
//   pipe_types: [{name, dmin, dmax}],
//   diameters: [{diam, prices: [no type, type 1, …], lo, hi}],
//   misc: [{name, unit}], press: [{node, head}],
//   design_pressure: [{case, head}], pressure_exempt: [{node}],
//   nodes: [{name, x, y, pop_now, pop_future, hydrant, gh, fire_case,
//            flows: [per case], misc: [per category]}]   (the supply first)
//   pipes: [{a, b, diam, len, type}],
//   tables: {rows: [...], loops: [[names]], closed} | null
// }
//
// The counts of the first sections (pipe types, diameters, cases, …) are the
// lengths of their tables.  `tables` is the node table and loop list the
// document holds: the core keeps them while the pipes join the same pairs of
// nodes, and derives them anew from the pipes after a change of shape.

export const EXAMPLE_DIAMETERS = [
  { diam: 50, prices: [20000, 16000, 30000], lo: 0, hi: 60 },
  { diam: 75, prices: [25000, 20000, 35000], lo: 60, hi: 85 },
  { diam: 100, prices: [30000, 25000, 40000], lo: 85, hi: 125 },
  { diam: 150, prices: [38000, 32000, 48000], lo: 125, hi: 175 },
  { diam: 200, prices: [47000, 40000, 58000], lo: 175, hi: 225 },
  { diam: 250, prices: [58000, 50000, 70000], lo: 225, hi: 300 },
];

export function newNode(name, x, y, doc) {
  return {
    name,
    x,
    y,
    pop_now: 0,
    pop_future: 0,
    hydrant: 0,
    gh: 0,
    fire_case: 0,
    flows: doc.cases.map(() => 0),
    misc: doc.misc.map(() => 0),
  };
}

// 新規作成: a supply and two nodes along one line, one load case, the
// example's pipe types, diameters and prices.
export function newDocument() {
  const doc = {
    title: "新しい管網",
    cond1: {
      flow_given: 0,
      diam_given: 0,
      diam_floor: 50,
      diam_min: 75,
      show_progress: 0,
      print_opt: 3,
      stmt_opt: 1,
      echo_input: 1,
      piping: 0,
      rep_to_file: 1,
    },
    cond2: { conv_tol: 0.001, hwl: 65, lwl: 62 },
    domestic: { unit_supply: 350, peak_ratio: 1.8 },
    pop_table: [
      { pop: 0, ratio: 3.0 },
      { pop: 500, ratio: 2.5 },
      { pop: 1000, ratio: 2.2 },
      { pop: 3000, ratio: 2.0 },
      { pop: 5000, ratio: 1.8 },
    ],
    cases: [{ name: "平常時", prov_diam: 150, prov_grad: 5.0 }],
    pipe_types: [
      { name: "VP", dmin: 0, dmax: 100 },
      { name: "DIP", dmin: 100, dmax: 1000 },
    ],
    diameters: EXAMPLE_DIAMETERS.map((d) => ({ ...d, prices: [...d.prices] })),
    misc: [],
    press: [],
    design_pressure: [],
    pressure_exempt: [],
    nodes: [],
    pipes: [],
    tables: null,
  };
  doc.nodes = [
    { ...newNode("1", 0, 0, doc), gh: 50 },
    { ...newNode("2", 300, 0, doc), pop_now: 200, gh: 20 },
    { ...newNode("3", 600, 0, doc), pop_now: 200, gh: 20 },
  ];
  doc.pipes = [
    { a: "1", b: "2", diam: 1, len: 300, type: 0 },
    { a: "2", b: "3", diam: 1, len: 300, type: 0 },
  ];
  return doc;
}

// A node name not yet taken: the next number after the largest numeric name.
export function freshNodeName(doc) {
  const taken = new Set(doc.nodes.map((n) => n.name));
  let k = 1;
  for (const n of doc.nodes) if (/^\d+$/.test(n.name)) k = Math.max(k, Number(n.name) + 1);
  while (taken.has(String(k))) k++;
  return String(k);
}

export function pipeKey(a, b) {
  return a < b ? a + "\u0000" + b : b + "\u0000" + a;
}

// The document with its changeable parts copied: every edit works on such a
// copy, so the earlier documents of the undo history stay as they were.
export function cloneDocument(doc) {
  return JSON.parse(JSON.stringify(doc));
}

// One canonical text of a document, for comparing two of them.
export function documentText(doc) {
  return JSON.stringify(doc);
}

// A table change that resizes the per-case or per-category rows of every node.
export function resizeNodeLists(doc) {
  for (const n of doc.nodes) {
    n.flows = doc.cases.map((_, i) => (n.flows && i < n.flows.length ? n.flows[i] : 0));
    n.misc = doc.misc.map((_, i) => (n.misc && i < n.misc.length ? n.misc[i] : 0));
  }
}
