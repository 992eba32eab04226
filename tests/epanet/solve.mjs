// Solves one EPANET input file with the EPANET 2.2 engine (epanet-js) and
// prints the steady-state result as one JSON object on stdout:
//
//   { "version": 20200, "units": "LPS", "warnings": [...], "errors": [...],
//     "nodes": [ { "id", "type", "elevation", "head", "pressure", "demand" } ],
//     "links": [ { "id", "type", "from", "to", "flow", "headloss", "velocity",
//                  "status", "setting" } ] }
//
// Flows and demands are in the file's flow units, heads in m.  "headloss" is
// the head loss of the link as EPANET reports it: for a pipe the friction loss
// along the pipe (positive in the direction of flow, so it carries no sign of
// its own), for a pump the negative of the head it adds.
//
// "warnings" holds every warning the engine gave, as "Warning N: text", and
// every line of the engine's report that begins with "WARNING"; "errors" the
// same for errors.  An input file that EPANET refuses is reported in "errors"
// with no nodes and links, and the exit status is 1.
//
// Usage: node solve.mjs FILE.inp
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";
import { Project } from "epanet-js";
import { Workspace } from "epanet-js/slim";
import { EpanetEngine } from "epanet-js/engines/v2.2";

const LinkProp = { flow: 8, velocity: 9, headloss: 10, status: 11, setting: 12 };
const NodeProp = { elevation: 0, demand: 9, head: 10, pressure: 11 };
const nodeTypes = ["junction", "reservoir", "tank"];
const linkTypes = ["cvpipe", "pipe", "pump", "prv", "psv", "pbv", "fcv", "tcv", "gpv"];
const flowUnits = ["CFS", "GPM", "MGD", "IMGD", "AFD", "LPS", "LPM", "MLD", "CMH", "CMD"];

async function main() {
    const file = process.argv[2];
    if (!file) {
        process.stderr.write("usage: node solve.mjs FILE.inp\n");
        process.exit(64);
    }
    const out = { version: 0, units: "", warnings: [], errors: [], nodes: [], links: [] };

    // epanet-js reports warnings through console.warn; collect them instead.
    console.warn = (...args) => out.warnings.push(args.join(" ").replace(/^epanet-js \((.*?)\): /, "$1: "));

    const ws = new Workspace();
    // The engine is compiled to WebAssembly; hand it the module's bytes so
    // that it never tries to fetch them (which fails for local files).
    const engineDir = path.dirname(createRequire(import.meta.url).resolve("epanet-js/engines/v2.2"));
    const wasmBinary = fs.readFileSync(path.join(engineDir, "EpanetEngine.wasm"));
    await ws.loadModuleVersion(() => EpanetEngine({ wasmBinary }));
    out.version = ws.version;
    const model = new Project(ws);
    ws.writeFile("net.inp", fs.readFileSync(file));

    let failed = false;
    try {
        model.open("net.inp", "net.rpt", "");
        out.units = flowUnits[model.getFlowUnits()] ?? String(model.getFlowUnits());
        model.solveH();
    } catch (e) {
        out.errors.push(String(e.message ?? e));
        failed = true;
    }

    if (!failed) {
        const nn = model.getCount(0);
        for (let i = 1; i <= nn; i++) {
            out.nodes.push({
                id: model.getNodeId(i),
                type: nodeTypes[model.getNodeType(i)],
                elevation: model.getNodeValue(i, NodeProp.elevation),
                head: model.getNodeValue(i, NodeProp.head),
                pressure: model.getNodeValue(i, NodeProp.pressure),
                demand: model.getNodeValue(i, NodeProp.demand),
            });
        }
        const nl = model.getCount(2);
        for (let i = 1; i <= nl; i++) {
            const ends = model.getLinkNodes(i);
            out.links.push({
                id: model.getLinkId(i),
                type: linkTypes[model.getLinkType(i)],
                from: model.getNodeId(ends.node1),
                to: model.getNodeId(ends.node2),
                flow: model.getLinkValue(i, LinkProp.flow),
                headloss: model.getLinkValue(i, LinkProp.headloss),
                velocity: model.getLinkValue(i, LinkProp.velocity),
                status: model.getLinkValue(i, LinkProp.status),
                setting: model.getLinkValue(i, LinkProp.setting),
            });
        }
    }
    // Closing the project flushes the report file, which holds the input
    // errors and the hydraulic warnings (unbalanced system, negative
    // pressures, a valve or pump that cannot deliver).
    try {
        model.close();
    } catch (e) {
        out.errors.push(String(e.message ?? e));
    }
    let report = "";
    try {
        report = ws.readFile("net.rpt");
    } catch (e) {
        report = "";
    }
    for (const line of report.split(/\r?\n/)) {
        const t = line.trim();
        if (/^WARNING/i.test(t)) out.warnings.push(t);
        else if (/^Error \d+/i.test(t)) out.errors.push(t);
    }
    // Set the status and let Node end by itself: process.exit() right after
    // a write to a pipe cuts a result longer than the pipe's buffer (64 KiB).
    process.stdout.write(JSON.stringify(out) + "\n");
    process.exitCode = failed || out.errors.length > 0 ? 1 : 0;
}

main().catch((e) => {
    process.stderr.write(`solve.mjs: ${e.stack ?? e}\n`);
    process.exit(2);
});
