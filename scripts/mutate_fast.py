"""The fast mode of scripts/mutate: one build holds every mutant of the core's
.cpp files (see mutate_schemata.py), a mutant is switched on at run time with
KANMO_MUTANT=N, and only the tests that reach it are run.

Steps, each kept in the build folder (build-mutate-fast/ by default) so that a
stopped run goes on where it stopped:
  tree/            a copy of the sources with the schematised core files
  build/           its build (no -Werror: the guards are generated code)
  mutants.json     the number, id and state of every mutant
  times.json       each test's time in a run without any mutant
  coverage.json    for each mutant, the tests that reach it (trace mode)
  results.jsonl    the verdicts, in the form of the per-mutant rebuild's
"""

import concurrent.futures
import hashlib
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import mutate_schemata as schemata

SKIP_DIRS = {".git", "node_modules", "out"}


def sync_tree(root, tree, skip=()):
    """Copies the sources into tree, leaving unchanged files untouched (their
    modification time too, so the build stays incremental); the files in skip
    are written by the schematiser."""
    for dirpath, dirnames, filenames in os.walk(root):
        rel = Path(dirpath).relative_to(root)
        dirnames[:] = [d for d in dirnames
                       if d not in SKIP_DIRS and not (rel == Path(".") and d.startswith("build"))]
        (tree / rel).mkdir(parents=True, exist_ok=True)
        for f in filenames:
            src, dst = Path(dirpath) / f, tree / rel / f
            if (rel / f).as_posix() in skip:
                continue
            st = src.stat()
            if dst.exists():
                dt = dst.stat()
                if dt.st_size == st.st_size and int(dt.st_mtime) == int(st.st_mtime):
                    continue
            shutil.copy2(src, dst)


def write_if_changed(path, data):
    if path.exists() and path.read_bytes() == data:
        return
    path.write_bytes(data)


def compile_args(root, tree, rel):
    """The compiler arguments of one core file in the tree (those of the
    build's kanmo_core)."""
    args = ["-I" + str(tree / "src" / "core"), "-std=c++20", "-O2", "-DNDEBUG",
            "-ffp-contract=off"]
    return args


def _schematise_one(job):
    root, tree, rel, mutants, numbers = job
    src = root / rel
    out = tree / rel
    # a file placed before, from the same source by the same placer, with the
    # same numbers, is kept
    key = hashlib.sha1(src.read_bytes() + Path(schemata.__file__).read_bytes() +
                       json.dumps([numbers[mu.id] for mu in mutants]).encode()).hexdigest()
    memo = tree.parent / "placed" / (rel.replace("/", "+") + ".json")
    if memo.exists() and out.exists():
        got = json.loads(memo.read_text(encoding="utf-8"))
        if got["key"] == key:
            return rel, got["placed"], got["left"]
    tmp = out.with_suffix(".schemata.cpp")
    args = compile_args(root, tree, rel)
    cmd = ["g++"] + args + ["-fsyntax-only", "-fdiagnostics-column-unit=byte",
                            "-fmax-errors=50", str(tmp)]
    placed, left = schemata.schematise(src, tmp, mutants, numbers,
                                       args + ["-I" + str(src.parent)], cmd)
    data = tmp.read_bytes()
    tmp.unlink()
    # the original's own folder for its quoted includes
    write_if_changed(out, data)
    memo.parent.mkdir(exist_ok=True)
    memo.write_text(json.dumps({"key": key, "placed": placed, "left": left}), encoding="utf-8")
    return rel, placed, left


def prepare(m, root, work, files, jobs, log):
    tree = work / "tree"
    mutants = []
    for f in files:
        mutants += m.file_mutants(f)
    print("mutate: copying the sources", file=log)
    sync_tree(root, tree, {mu.path for mu in mutants})
    numbers = {mu.id: k for k, mu in enumerate(mutants, 1)}
    by_file = {}
    for mu in mutants:
        by_file.setdefault(mu.path, []).append(mu)
    state = {}
    t0 = time.monotonic()
    print(f"mutate: placing the guards of {len(mutants)} mutants in {len(by_file)} files",
          file=log)
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as ex:
        work_items = [(root, tree, rel, mus, numbers) for rel, mus in by_file.items()]
        for rel, placed, left in ex.map(_schematise_one, work_items):
            for i in placed:
                state[i] = "schematised"
            for i in left:
                state[i] = "not-schematised"
            print(f"  {rel}: {len(placed)} guarded, {len(left)} left", file=log)
    print(f"mutate: guards placed in {time.monotonic() - t0:.0f} s", file=log)
    (tree / "src" / "core" / "zz_mutant_switch.cpp").write_text(
        schemata.switch_source(len(mutants)), encoding="utf-8")
    table = [{"n": numbers[mu.id], "id": mu.id, "path": mu.path, "line": mu.line, "op": mu.op,
              "before": mu.before, "after": mu.after, "state": state.get(mu.id, "not-schematised")}
             for mu in mutants]
    (work / "mutants.json").write_text(json.dumps(table, ensure_ascii=False), encoding="utf-8")
    return table


def build(work, jobs, log):
    tree, bdir = work / "tree", work / "build"
    if not (bdir / "build.ninja").exists():
        subprocess.run(["cmake", "-S", str(tree), "-B", str(bdir), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DKANMO_GUI=OFF",
                        "-DKANMO_BENCH=OFF", "-DKANMO_WERROR=OFF"],
                       check=True, stdout=subprocess.DEVNULL)
    print("mutate: building the mutation build", file=log)
    p = subprocess.run(["nice", "-n", "10", "cmake", "--build", str(bdir), "-j", str(jobs),
                        "--target", "kanmo_tests", "kanmo-cli"],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if p.returncode != 0:
        sys.exit("mutate: the mutation build fails:\n" + p.stdout.decode("utf-8", "replace")[-4000:])


def test_env(extra=None):
    env = dict(os.environ)
    for k in ("KANMO_UPDATE_GOLDEN", "KANMO_MUTANT", "KANMO_MUTANT_TRACE"):
        env.pop(k, None)
    env.update(extra or {})
    return env


def tests_bin(work):
    return work / "build" / "tests" / "kanmo_tests"


def baseline(m, work, log):
    """Each test's time without any mutant; the whole suite must pass."""
    out = work / "baseline.json"
    cmd = [str(tests_bin(work)), "--gtest_output=json:" + str(out)]
    print("mutate: the whole suite with no mutant switched on", file=log)
    rc, text = m.run_limited(cmd, 900, cwd=str(work / "build" / "tests"), env=test_env())
    if rc != 0:
        sys.exit("mutate: the tests fail in the mutation build with no mutant on:\n" + text[-3000:])
    data = json.loads(out.read_text(encoding="utf-8"))
    times = {}
    for suite in data["testsuites"]:
        for t in suite["testsuite"]:
            times[f"{suite['name']}.{t['name']}"] = float(t["time"].rstrip("s"))
    (work / "times.json").write_text(json.dumps(times), encoding="utf-8")
    print(f"mutate: {len(times)} tests pass, {sum(times.values()):.1f} s", file=log)
    return times


def trace(m, work, table, times, jobs, log):
    """For each mutant number, the tests that reach it (kept while the tests
    and the guarded mutants stay the same)."""
    path = work / "coverage.json"
    guarded = [r["id"] for r in table if r["state"] == "schematised"]
    if path.exists():
        cov = json.loads(path.read_text(encoding="utf-8"))
        if cov["tests"] == sorted(times) and cov.get("guarded") == guarded:
            return {int(k): v for k, v in cov["reach"].items()}
    print(f"mutate: tracing which mutants each of {len(times)} tests reaches", file=log)
    reach = {}
    lock = threading.Lock()
    t0 = time.monotonic()

    def one(test):
        with tempfile.TemporaryDirectory(prefix="kanmo-trace-") as d:
            cmd = [str(tests_bin(work)), "--gtest_filter=" + test]
            rc, text = m.run_limited(cmd, 600, cwd=str(work / "build" / "tests"),
                                     env=test_env({"KANMO_MUTANT_TRACE": d}))
            if rc != 0:
                sys.exit(f"mutate: {test} fails in trace mode:\n{text[-2000:]}")
            ids = set()
            for f in Path(d).glob("*.ids"):
                ids.update(int(x) for x in f.read_text().split())
        with lock:
            for i in ids:
                reach.setdefault(i, []).append(test)

    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as ex:
        list(ex.map(one, sorted(times)))
    path.write_text(json.dumps({"tests": sorted(times), "guarded": guarded, "reach": reach}),
                    encoding="utf-8")
    print(f"mutate: traced in {time.monotonic() - t0:.0f} s; {len(reach)} mutants reached",
          file=log)
    return reach


# The tests that reach a mutant run in three rounds, the quickest first: the
# whole core goes through a round before the next starts, so most mutants are
# settled by the quick tests early, and a run stopped before the end has
# every mutant either settled or "open" (passed the quicker tests).
ROUNDS = ((0, 3), (3, 23), (23, None))


def run_round(m, work, num, tests, times, k):
    """(status, first failing test) of one mutant over round k of its tests."""
    tests = sorted(tests, key=lambda t: (times.get(t, 1.0), t))
    lo, hi = ROUNDS[k]
    part = tests[lo:hi]
    last = hi is None or hi >= len(tests)
    if not part:
        return ("survived" if last else "open"), ""
    env = test_env({"KANMO_MUTANT": str(num)})
    limit = 5 * sum(times.get(t, 1.0) for t in part) + 2
    cmd = [str(tests_bin(work)), "--gtest_fail_fast", "--gtest_brief=1",
           "--gtest_filter=" + ":".join(part)]
    rc, out = m.run_limited(["nice", "-n", "10"] + cmd, limit,
                            cwd=str(work / "build" / "tests"), env=env)
    if rc is None:
        return "timeout", ""
    if rc != 0:
        return "caught", m.first_failure(out) or "(exit %d)" % rc
    return ("survived" if last else "open"), ""


def main(m, args, files):
    root = m.ROOT
    work = (args.build if args.build != m.DEFAULT_BUILD else root / "build-mutate-fast").resolve()
    work.mkdir(parents=True, exist_ok=True)
    log = sys.stderr
    # Every .cpp file of the core is schematised, whatever is asked: the
    # numbers of the mutants stay those of the whole core's build.
    every = [f for f in m.core_sources() if f.suffix == ".cpp"]
    table = prepare(m, root, work, every, args.jobs, log)
    asked = {f.relative_to(root).as_posix() for f in files}
    build(work, args.jobs, log)
    times = baseline(m, work, log)
    reach = trace(m, work, table, times, args.jobs, log)
    results_path = args.resume or args.results or work / "results.jsonl"
    results = m.load_results(args.resume) if args.resume else {}
    if not args.resume and results_path.exists():
        results_path.unlink()
    chosen = [r for r in table if r["path"] in asked]
    if args.id:
        chosen = [r for r in chosen if r["id"] in args.id]
    if args.op:
        chosen = [r for r in chosen if r["op"] in args.op]
    if args.sample is not None and args.sample < len(chosen):
        chosen = random.Random(args.seed).sample(chosen, args.sample)
    else:  # in a random order: a run stopped early is still a fair sample
        chosen = random.Random(args.seed).sample(chosen, len(chosen))
    todo = [r for r in chosen if r["id"] not in results]
    print(f"mutate: {len(chosen)} mutants, {len(todo)} to go", file=log)
    lock = threading.Lock()
    t0 = time.monotonic()

    def one(r, k, count):
        t = time.monotonic()
        failed, ntests = "", 0
        if r["state"] != "schematised":
            status = "not-schematised"
        elif r["n"] not in reach:
            status = "not-reached"
        else:
            ntests = len(reach[r["n"]])
            status, failed = run_round(m, work, r["n"], reach[r["n"]], times, k)
        old = results.get(r["id"], {})
        res = {"id": r["id"], "path": r["path"], "line": r["line"], "op": r["op"],
               "before": r["before"], "after": r["after"], "status": status,
               "failed": failed, "tests": ntests, "round": k + 1,
               "secs": round(old.get("secs", 0) + time.monotonic() - t, 2)}
        with lock:
            results[r["id"]] = res
            log_f.write(json.dumps(res, ensure_ascii=False) + "\n")
            log_f.flush()
            count[0] += 1
            if count[0] % 500 == 0 or status == "survived":
                el = time.monotonic() - t0
                print(f"[round {k + 1}: {count[0]}/{count[1]}] {el:.0f} s  {status:<15} "
                      f"{r['id']} {r['path']}:{r['line']} [{r['op']}]", file=log)

    try:
        with open(results_path, "a", encoding="utf-8") as log_f:
            for k in range(len(ROUNDS)):
                todo = [r for r in chosen if r["id"] not in results or
                        (results[r["id"]]["status"] == "open" and
                         results[r["id"]].get("round", 0) == k)]
                print(f"mutate: round {k + 1}, {len(todo)} mutants", file=log)
                count = [0, len(todo)]
                with concurrent.futures.ThreadPoolExecutor(max_workers=2) as ex:
                    futs = [ex.submit(one, r, k, count) for r in todo]
                    for f in futs:
                        f.result()
    except KeyboardInterrupt:
        print(f"\nmutate: interrupted. Go on with --fast --resume {results_path}", file=log)
        os._exit(130)
    print(f"mutate: the rounds took {time.monotonic() - t0:.0f} s", file=log)
    print(f"results: {results_path}\n")
    ids = {r["id"] for r in chosen}
    m.report({k: v for k, v in results.items() if k in ids}, m.read_equivalent())


def _object_text(cmd, src, text, obj):
    src.write_text(text, encoding="utf-8")
    p = subprocess.run(cmd + ["-c", str(src), "-o", str(obj)],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if p.returncode != 0:
        return None
    out = subprocess.run(["objdump", "-s", "-r", str(obj)], stdout=subprocess.PIPE).stdout
    # the first lines name the object file
    return out.split(b"\n", 2)[-1]


def same_code(m, records, log=sys.stderr, found=None):
    """The ids among records (survivors) whose file compiles at -O2 to the
    same machine code, constants and relocations as the original's; found,
    when given, is called with each file's ids as soon as they are known."""
    by_file = {}
    for r in records:
        by_file.setdefault(r["path"], []).append(r)
    flags = ["g++", "-I" + str(m.CORE), "-O2", "-DNDEBUG", "-std=c++20", "-ffp-contract=off"]
    same = []
    with tempfile.TemporaryDirectory(prefix="kanmo-tce-") as d:
        for path, rs in sorted(by_file.items()):
            orig_path = m.ROOT / path
            text = orig_path.read_text(encoding="utf-8")
            cmd = flags + ["-iquote", str(orig_path.parent)]
            src, obj = Path(d) / orig_path.name, Path(d) / "x.o"
            base = _object_text(cmd, src, text, obj)
            lines = text.split("\n")
            for r in rs:
                if lines[r["line"] - 1] != r["before"]:
                    continue
                mut = lines[:]
                mut[r["line"] - 1] = r["after"]
                got = _object_text(cmd, src, "\n".join(mut), obj)
                if got is not None and got == base:
                    same.append(r["id"])
            mine = [r["id"] for r in rs if r["id"] in same]
            if found:
                found(mine)
            print(f"  {path}: {len(mine)} of {len(rs)} compile to the same code", file=log)
    return same
