// The editor's calls into the calculation core (the WebAssembly module of
// the page): a data file's bytes to the document, the document checked, the
// document written as a data file, an EPANET file imported, the document's
// cheapest diameters searched.  Every call
// hands JSON text or bytes over and takes JSON text or bytes back; a call
// that fails gives the cause in the user's words.

function call(m, name, bytes, flag) {
  if (typeof m["_" + name] !== "function") return { ok: false, text: "この機能はまだ使えません" };
  const ptr = m._malloc(Math.max(1, bytes.length));
  m.HEAPU8.set(bytes, ptr);
  let status;
  try {
    status = m.ccall(name, "number", ["number", "number", typeof flag === "string" ? "string" : "number"], [ptr, bytes.length, flag || 0]);
  } finally {
    m._free(ptr);
  }
  const at = m._kanmo_doc_result();
  const len = m._kanmo_doc_result_len();
  const out = m.HEAPU8.slice(at, at + len);
  return { ok: status === 0, bytes: out, text: new TextDecoder().decode(out) };
}

const utf8 = (s) => new TextEncoder().encode(s);

export class core {
  constructor(module) {
    this.m = module;
  }
  // A data file's bytes (CP932 or UTF-8) → the document, or the cause.
  open(bytes, name) {
    const r = call(this.m, "kanmo_doc_open", bytes, name);
    return r.ok ? { doc: JSON.parse(r.text) } : { cause: r.text };
  }
  // The problems of a document, each with its place, and the node table
  // and loop list it runs with (null when they cannot be made).
  check(doc) {
    const r = call(this.m, "kanmo_doc_check", utf8(JSON.stringify(doc)));
    if (!r.ok) return { problems: [{ text: r.text }], tables: null };
    return JSON.parse(r.text);
  }
  // The data file of a document: bytes in CP932 or UTF-8, or the cause.
  write(doc, encoding) {
    const r = call(this.m, "kanmo_doc_write", utf8(JSON.stringify(doc)), encoding === "utf-8" ? 1 : 0);
    return r.ok ? { bytes: r.bytes } : { cause: r.text };
  }
  // 最適化: the cheapest standard diameters of the document's designed pipes,
  // searched for at most `seconds` (and `evaluations` designs, when not 0).
  // The core searches in slices of a tenth of a second; between them the
  // page has its turn and `step(line)` is called with the progress line; it
  // answers true to stop the search (the best design so far is kept).
  // → {document, summary, changed, rule_cost, cost, stopped} or {cause}.
  // No other call may be made until it has ended.
  async optimize(doc, name, seconds, evaluations, step) {
    const m = this.m;
    if (typeof m._kanmo_doc_optimize_step !== "function") return { cause: "この機能はまだ使えません" };
    const bytes = utf8(JSON.stringify(doc));
    const ptr = m._malloc(Math.max(1, bytes.length));
    m.HEAPU8.set(bytes, ptr);
    let status;
    try {
      status = m.ccall(
        "kanmo_doc_optimize",
        "number",
        ["number", "number", "number", "number", "string"],
        [ptr, bytes.length, seconds, evaluations || 0, name]
      );
    } finally {
      m._free(ptr);
    }
    const result = () => {
      const at = m._kanmo_doc_result();
      return new TextDecoder().decode(m.HEAPU8.slice(at, at + m._kanmo_doc_result_len()));
    };
    while (status === 2) {
      const stop = step(result());
      await new Promise((resolve) => setTimeout(resolve, 0));
      status = m._kanmo_doc_optimize_step(stop || step(null) ? 1 : 0);
    }
    return status === 0 ? JSON.parse(result()) : { cause: result() };
  }
  // An EPANET input file's text → the document and what it left out.
  importInp(bytes) {
    const r = call(this.m, "kanmo_doc_import_inp", bytes);
    return r.ok ? JSON.parse(r.text) : { cause: r.text };
  }
}
