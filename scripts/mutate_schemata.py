"""Mutant schemata: every mutant of a core source compiled into one build.

Each mutant listed by scripts/mutate (same ids) gets a guard in a generated
copy of its file: the smallest expression E that holds the changed span
becomes `(kanmo_mutant_on(N) ? (E') : (E))`, a forced branch becomes
`(kanmo_mutant_on(N) ? true : static_cast<bool>(C))` and a deleted statement
S becomes `if (!kanmo_mutant_on(N)) { S }`.  The guards never add a line, so
the generated file keeps the line numbers of the original.  The expressions
come from the compiler's own parse (libclang); a guard the compiler refuses
(constant expressions, template arguments, differing types) is dropped and its
mutant is left to the per-mutant rebuild ("not schematised").

kanmo_mutant_on(N) is defined in a generated file of the mutation build only:
it reads the active mutant from KANMO_MUTANT once, and with
KANMO_MUTANT_TRACE=DIR it notes every mutant it is asked about and writes them
to DIR/<pid>.ids when the process ends (kanmo-cli run by a test counts too).
"""

import os
import re
import subprocess
import sys

try:
    import clang.cindex as cindex
except ImportError:  # Debian's bindings live outside another Python's path
    sys.path.append("/usr/lib/python3/dist-packages")
    import clang.cindex as cindex

LIBCLANG = "/usr/lib/llvm-14/lib/libclang-14.so.1"
if os.path.exists(LIBCLANG) and not cindex.Config.loaded:
    cindex.Config.set_library_file(LIBCLANG)

PRELUDE = ("bool kanmo_mutant_ask(int id);\n"
           "extern int kanmo_mutant_active;\n"
           "static inline bool kanmo_mutant_on(int id) {\n"
           "  const int a = kanmo_mutant_active;\n"
           "  return a == id || (a < -1 && kanmo_mutant_ask(id));\n"
           "}\n"
           "#line 1\n")

SWITCH = r"""// Generated for the mutation build: which mutant is switched on.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// -2: not read yet; -1: none; -3: tracing (every question is noted).
int kanmo_mutant_active = -2;

namespace {
struct mutant_trace {
  std::string dir;
  std::vector<unsigned char> seen = std::vector<unsigned char>(@COUNT@ + 1, 0);
  ~mutant_trace() {
    if (dir.empty()) return;
    const std::string path = dir + "/" + std::to_string(@PID@) + ".ids";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
      for (size_t k = 0; k < seen.size(); ++k)
        if (seen[k]) std::fprintf(f, "%zu\n", k);
      std::fclose(f);
    }
  }
};
mutant_trace& trace() {
  static mutant_trace t;
  return t;
}
}  // namespace

bool kanmo_mutant_ask(int id) {
  if (kanmo_mutant_active == -2) {
    const char* dir = std::getenv("KANMO_MUTANT_TRACE");
    const char* on = std::getenv("KANMO_MUTANT");
    if (dir && *dir) {
      trace().dir = dir;
      kanmo_mutant_active = -3;
    } else {
      kanmo_mutant_active = on && *on ? std::atoi(on) : -1;
      return kanmo_mutant_active == id;
    }
  }
  if (kanmo_mutant_active == -3) {
    if (id >= 0 && static_cast<size_t>(id) < trace().seen.size()) trace().seen[id] = 1;
    return false;
  }
  return kanmo_mutant_active == id;
}
"""


def switch_source(count):
    pid = "kanmo_pid()"
    text = SWITCH.replace("@COUNT@", str(count)).replace("@PID@", pid)
    # The process id without POSIX headers in the core's own files: this file
    # is only ever built natively for the mutation run.
    return text.replace("#include <vector>\n",
                        "#include <vector>\n#include <unistd.h>\n"
                        "static long kanmo_pid() { return static_cast<long>(getpid()); }\n")


def strip_comments(text):
    """The text with comments blanked (string literals kept), as bytes at the
    same byte offsets."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            e = text.find("\n", i)
            e = n if e < 0 else e
            for k in range(i, e):
                out[k] = " " * len(text[k].encode("utf-8"))
            i = e
        elif text.startswith("/*", i):
            e = text.find("*/", i + 2)
            e = n if e < 0 else e + 2
            for k in range(i, e):
                if out[k] != "\n":
                    out[k] = " " * len(text[k].encode("utf-8"))
            i = e
        elif c == "R" and text.startswith('R"', i) and not (i and (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^()\\\s]{0,16})\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i + m.end())
            i = n if end < 0 else end + len(m.group(1)) + 2
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        else:
            i += 1
    return "".join(out).encode("utf-8")


class Guard:
    __slots__ = ("num", "mid", "kind", "s", "e", "prime", "out_s", "out_e", "line")


def _ast_nodes(path, args):
    """(start, end, kind, parent kind) of every expression and statement of
    the file itself, as byte offsets."""
    index = cindex.Index.create()
    tu = index.parse(str(path), args=args)
    fname = str(path)
    nodes = []

    def walk(cur, parent_kind):
        for ch in cur.get_children():
            loc = ch.location
            if loc.file is None or loc.file.name != fname:
                continue
            ext = ch.extent
            if ext.start.file is None or ext.start.file.name != fname or \
                    ext.end.file is None or ext.end.file.name != fname:
                walk(ch, ch.kind)
                continue
            k = ch.kind
            if k.is_expression() or k.is_statement():
                nodes.append((ext.start.offset, ext.end.offset, k, parent_kind))
            walk(ch, k)

    walk(tu.cursor, None)
    return nodes


STMT_PARENTS = None
CONST_LINE = re.compile(r"^\s*(static |inline )*(constexpr|consteval|static_assert|template)\b")
# a named constant: its guard can stand once the constant is merely const
CONST_VALUE = re.compile(r"^\s*(static |inline )*constexpr\b[^(]*=[^=]")


def place_guards(path, text, mutants, numbers, args, relax=True):
    """Guards for the mutants of one file; returns (guards, unplaced ids,
    lines of named constants to be made run-time values)."""
    global STMT_PARENTS
    if STMT_PARENTS is None:
        K = cindex.CursorKind
        STMT_PARENTS = {K.COMPOUND_STMT, K.CASE_STMT, K.DEFAULT_STMT}
    data = text.encode("utf-8")
    nodes = _ast_nodes(path, args)
    exprs = [(s, e, k) for s, e, k, _ in nodes if k.is_expression()]
    # a declaration is no statement to delete: what follows needs its name
    stmts = {(s, e) for s, e, k, p in nodes
             if p in STMT_PARENTS and k != cindex.CursorKind.DECL_STMT}
    calls = [(s, e) for s, e, k in exprs if k == cindex.CursorKind.CALL_EXPR]
    # byte offset of each line's start
    starts = [0]
    for m in re.finditer(b"\n", data):
        starts.append(m.end())
    clean = strip_comments(text)
    guards, unplaced, relaxed = [], [], set()
    for mu in mutants:
        lb = starts[mu.line - 1]
        orig = mu.before
        a = lb + len(orig[:mu.start].encode("utf-8"))
        b = lb + len(orig[:mu.end].encode("utf-8"))
        rep = mu.rep.encode("utf-8")
        g = Guard()
        g.num, g.mid, g.line = numbers[mu.id], mu.id, mu.line
        if CONST_LINE.match(orig):  # compile-time values take no run-time switch
            if relax and CONST_VALUE.match(orig) and orig.rstrip().endswith(";") and \
                    not mu.op.endswith("deleted"):
                relaxed.add(mu.line)
            else:
                unplaced.append(mu.id)
                continue
        if mu.op in ("statement deleted", "reset deleted"):
            semi = clean.rfind(b";", a, starts[mu.line] if mu.line < len(starts) else len(clean))
            if semi < 0 or not any(s == a and e in (semi, semi + 1) for s, e in stmts if s == a):
                unplaced.append(mu.id)
                continue
            g.kind, g.s, g.e, g.prime = "stmt", a, semi + 1, b""
        elif mu.op == "branch":
            g.kind, g.s, g.e, g.prime = "branch", a, b, rep
        else:
            best = None
            if mu.op == "swap":  # the whole call: min and max are overload sets
                pool = calls + [(s, e) for s, e, _k in exprs if s == a and e > b + 1]
            else:
                pool = [(s, e) for s, e, _k in exprs]
            for s, e in pool:
                if s <= a and b <= e and (best is None or e - s < best[1] - best[0]):
                    best = (s, e)
            if best is None:
                unplaced.append(mu.id)
                continue
            s, e = best
            prime = clean[s:a] + rep + clean[b:e]
            g.kind, g.s, g.e, g.prime = "expr", s, e, prime.replace(b"\n", b" ")
        guards.append(g)
    return guards, unplaced, relaxed


def relax_constants(data, lines):
    """constexpr made const (same length) on the given lines."""
    out = data.split(b"\n")
    for ln in lines:
        out[ln - 1] = out[ln - 1].replace(b"constexpr", b"const    ", 1)
    return b"\n".join(out)


def render(data, guards):
    """The file's bytes with the guards in; sets each guard's out_s/out_e.
    Returns (bytes, guards dropped for overlapping without nesting)."""
    gs = sorted(guards, key=lambda g: (g.s, -g.e))
    # Tree of ranges: a node is (s, e, [guards], [children]).
    root = (0, len(data), [], [])
    stack = [root]
    dropped = []
    for g in gs:
        while stack[-1] is not root and not (stack[-1][0] <= g.s and g.e <= stack[-1][1]):
            stack.pop()
        top = stack[-1]
        if top is not root and (top[0], top[1]) == (g.s, g.e):
            top[2].append(g)
            continue
        # a partial overlap with a sibling already placed
        sib = top[3][-1] if top[3] else None
        if sib and g.s < sib[1]:
            dropped.append(g)
            continue
        node = (g.s, g.e, [g], [])
        top[3].append(node)
        stack.append(node)
    out = bytearray()

    def emit(s, e, children):
        pos = s
        for ch in children:
            out.extend(data[pos:ch[0]])
            emit_node(ch)
            pos = ch[1]
        out.extend(data[pos:e])

    def emit_node(node):
        s, e, chain, children = node
        if chain[0].kind == "stmt":
            g = chain[0]
            g.out_s = len(out)
            out.extend(b"if (!kanmo_mutant_on(%d)) { " % g.num)
            emit(s, e, children)
            out.extend(b" }")
            g.out_e = len(out)
            for other in chain[1:]:
                other.out_s = other.out_e = -1
                dropped.append(other)
            return
        branch = any(g.kind == "branch" for g in chain)
        starts = []
        for g in chain:
            starts.append(len(out))
            out.extend(b"(kanmo_mutant_on(%d) ? (%s) : (" % (g.num, g.prime))
        if branch:
            out.extend(b"static_cast<bool>(")
        emit(s, e, children)
        if branch:
            out.extend(b")")
        for g, st in zip(reversed(chain), reversed(starts)):
            out.extend(b"))")
            g.out_s, g.out_e = st, len(out)

    emit(0, len(data), root[3])
    return bytes(out), dropped


ERROR = re.compile(r"^(.*?):(\d+):(\d+): error: ")


def compile_errors(cmd, src):
    """(line, column) of each error the compiler reports in src."""
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if p.returncode == 0:
        return []
    errs = []
    for line in p.stdout.decode("utf-8", "replace").splitlines():
        m = ERROR.match(line)
        if m and os.path.abspath(m.group(1)) == os.path.abspath(src):
            errs.append((int(m.group(2)), int(m.group(3))))
    return errs or [(-1, -1)]


def schematise(path, out_path, mutants, numbers, args, compile_cmd, log=None):
    """Writes the schematised copy of one file; returns (placed ids, left ids)."""
    text = path.read_text(encoding="utf-8")
    data = text.encode("utf-8")
    guards, left, relaxed = place_guards(path, text, mutants, numbers, args)
    prelude = PRELUDE.encode()
    for _round in range(40):
        body, dropped = render(relax_constants(data, relaxed), guards)
        left += [g.mid for g in dropped]
        dropped_ids = {id(g) for g in dropped}
        guards = [g for g in guards if id(g) not in dropped_ids]
        with open(out_path, "wb") as f:
            f.write(prelude + body)
        errs = compile_errors(compile_cmd, out_path)
        if not errs:
            return [g.mid for g in guards], left
        line_starts = [0]
        for m in re.finditer(b"\n", body):
            line_starts.append(m.end())
        bad = set()
        for ln, col in errs:
            if ln < 1 or ln > len(line_starts):
                continue
            off = line_starts[ln - 1] + col - 1
            inner = [g for g in guards if g.out_s <= off < g.out_e]
            if inner:
                bad.add(id(min(inner, key=lambda g: g.out_e - g.out_s)))
                continue
            lo = line_starts[ln - 1]
            hi = line_starts[ln] if ln < len(line_starts) else len(body)
            bad |= {id(g) for g in guards if g.out_s < hi and g.out_e > lo}
        if not bad and relaxed:  # a constant is needed at compile time after all
            bad = {id(g) for g in guards if g.line in relaxed}
            relaxed = set()
        if not bad:  # an error a few lines after the guard that causes it
            near = {ln for ln, _c in errs}
            bad = {id(g) for g in guards if any(0 <= ln - g.line <= 10 for ln in near)}
        if not bad:  # the errors are not near any guard: the file stays as it is
            break
        if log:
            print(f"  {path.name}: {len(bad)} guard(s) dropped", file=log)
        left += [g.mid for g in guards if id(g) in bad]
        guards = [g for g in guards if id(g) not in bad]
    with open(out_path, "wb") as f:
        f.write(data)
    return [], left + [g.mid for g in guards]
