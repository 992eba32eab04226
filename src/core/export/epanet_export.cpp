// EPANET 2.2 input file of one solved load case (see epanet_export.h for what
// maps to what).  The file is plain text, UTF-8: IDs and keywords are ASCII,
// node names that are not ASCII appear in comments only.
#include "export/epanet_export.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "data/causes.h"
#include "export/epanet_layout.h"

namespace kanmo {

namespace {

constexpr size_t k_max_id = 31;  // EPANET keeps at most 31 characters of an ID
constexpr float k_small_pipe = 0.055f;

// A number in plain decimal notation with at most `decimals` decimals and no
// trailing zeros ("150", "0.123", "-2.5").
std::string num(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0') s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    if (s == "-0") s = "0";
    return s;
}

// Reads one UTF-8 code point from s at i and advances i; a malformed byte
// reads as itself.
char32_t next_cp(const std::string& s, size_t& i) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = 1;
    char32_t cp = b;
    if (b >= 0xF0 && b < 0xF8) {
        len = 4;
        cp = b & 0x07;
    } else if (b >= 0xE0) {
        len = 3;
        cp = b & 0x0F;
    } else if (b >= 0xC0) {
        len = 2;
        cp = b & 0x1F;
    }
    if (len > 1 && i + len <= s.size()) {
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    } else {
        len = 1;
        cp = b;
    }
    i += len;
    return cp;
}

// Hands out IDs that no earlier call has handed out.  The fallbacks are a
// letter and a row or section number, so with "_" and a count they stay far
// below EPANET's 31 characters.
class id_pool {
public:
    std::string take(const std::string& wanted, const std::string& fallback) {
        if (!wanted.empty() && taken_.insert(wanted).second) return wanted;
        if (taken_.insert(fallback).second) return fallback;
        for (int k = 2;; ++k) {
            std::string id = fallback + "_" + std::to_string(k);
            if (taken_.insert(id).second) return id;
        }
    }

private:
    std::set<std::string> taken_;
};

// One data line: the fields left-aligned in columns of 16 (wider fields push
// the rest right), then the comment, if any.
std::string row(const std::vector<std::string>& fields, const std::string& comment = "") {
    std::string line = " ";
    for (size_t k = 0; k < fields.size(); ++k) {
        line += fields[k];
        if (k + 1 < fields.size())
            line += std::string(fields[k].size() < 15 ? 16 - fields[k].size() : 1, ' ');
    }
    if (!comment.empty()) line += "  ;" + comment;
    return line + "\n";
}

std::string head_text(double v) {
    return num(v, 4);
}

// L/s.  The design flows are held to 0.000001 m3/s: four decimals keep them
// whole and drop the noise of their 32-bit storage.
std::string flow_text(double m3s) {
    return num(m3s * 1000.0, 4);
}

}  // namespace

std::string epanet_safe_id(const std::string& name, int row) {
    std::string id;
    bool lost = false;
    for (size_t i = 0; i < name.size();) {
        char32_t cp = next_cp(name, i);
        if (cp >= 0xFF01 && cp <= 0xFF5E) cp -= 0xFEE0;  // full-width letters, digits, signs
        if (cp == 0x3000 || cp == U' ' || cp == U'\t') {
            id += '_';
        } else if (cp > 0x20 && cp < 0x7F) {
            if (cp == U';' || cp == U'"' || (id.empty() && cp == U'[')) cp = U'_';
            id += static_cast<char>(cp);
        } else {
            lost = true;
        }
    }
    if (lost || id.empty()) return std::string(1, 'N').append(std::to_string(row));
    if (id.size() > k_max_id) id.resize(k_max_id);
    return id;
}

epanet_file epanet_inp(const epanet_model& m) {
    epanet_file f;
    std::string& o = f.text;
    const int n_nodes = static_cast<int>(m.nodes.size()) - 1;

    // Nodes that the file holds: the supply and every end of an exported pipe.
    std::vector<bool> used(m.nodes.size(), false);
    if (n_nodes >= 1) used[1] = true;
    for (const epanet_pipe& p : m.pipes) {
        used.at(p.from) = true;
        used.at(p.to) = true;
    }

    // The design draw of each node: what its exported pipes bring in less
    // what they carry on.  A section that no loop walks is not exported, so
    // the water it carries is drawn at the node it leaves.
    std::vector<double> draw(m.nodes.size(), 0.0);
    for (const epanet_pipe& p : m.pipes) {
        draw[p.to] += p.design_flow;
        draw[p.from] -= p.design_flow;
    }

    id_pool node_ids;
    f.node_id.assign(m.nodes.size(), "");
    for (int i = 1; i <= n_nodes; ++i) {
        if (!used[i]) continue;
        const std::string want = epanet_safe_id(m.nodes[i].name, i);
        f.node_id[i] = node_ids.take(want, "N" + std::to_string(i));
    }

    // Pressure-change points that can be carried: a PRV or a pump behind the
    // pipe that leads into the point, on a node of its own between the two.
    struct device {
        size_t pipe;
        bool valve;
        std::string split_id;  // junction between the pipe and the device
        std::string link_id;   // the valve or pump
        double setting = 0;    // PRV: pressure, m; pump: head rise, m
        double q = 0;          // pump: design flow, L/s
    };
    std::vector<device> devices;
    std::vector<int> device_of(m.pipes.size(), -1);
    id_pool link_ids;
    for (size_t k = 0; k < m.pipes.size(); ++k) {
        const epanet_pipe& p = m.pipes[k];
        if (p.point == 0 || p.point_setting == 0.0f) continue;
        const std::string& at = m.nodes[p.to].name;
        const bool valve = p.point_setting < 0;
        const std::string kind = valve ? "減圧弁" : "ブースターポンプ";
        if (p.on_closed_loop) {
            f.warnings.push_back(note_text(note_id::export_device_on_loop, {at, kind, kind}));
            continue;
        }
        if (!(p.flow > 0)) {
            f.warnings.push_back(note_text(note_id::export_device_no_flow, {at, kind}));
            continue;
        }
        device d;
        d.pipe = k;
        d.valve = valve;
        const double arriving = static_cast<double>(p.head_from) - p.loss;
        if (valve) {
            const double wanted = std::fabs(static_cast<double>(p.point_setting));
            d.setting = wanted - m.nodes[p.to].ground;
            if (arriving < wanted - 0.0005) {
                f.warnings.push_back(
                    note_text(note_id::export_valve_below_setting,
                              {at, num(arriving, 3), num(wanted, 3), num(p.head_to, 3)}));
            }
        } else {
            d.setting = static_cast<double>(p.head_to) - arriving;
            d.q = p.flow * 1000.0;
            if (!(d.setting > 0)) {
                f.warnings.push_back(note_text(note_id::export_booster_no_head, {at}));
                continue;
            }
        }
        const std::string base = f.node_id[p.to];
        const std::string stem = base.size() > k_max_id - 4 ? base.substr(0, k_max_id - 4) : base;
        d.split_id = node_ids.take(stem + "_in", "D" + std::to_string(p.sect));
        d.link_id = link_ids.take((valve ? "PRV_" : "PMP_") + stem, "D" + std::to_string(p.sect));
        device_of[k] = static_cast<int>(devices.size());
        devices.push_back(d);
    }

    f.pipe_id.assign(m.pipes.size(), "");
    for (size_t k = 0; k < m.pipes.size(); ++k) {
        const epanet_pipe& p = m.pipes[k];
        std::string want = f.node_id[p.from] + "-" + f.node_id[p.to];
        if (want.size() > k_max_id) want.clear();
        f.pipe_id[k] = link_ids.take(want, std::string(1, 'S').append(std::to_string(p.sect)));
    }

    // ---- Title and notes ----------------------------------------------------
    o += "[TITLE]\n";
    o += "kanmo network, load case " + std::to_string(m.case_no) + ", final pass\n";
    o += "Hazen-Williams C as in kanmo; demands are kanmo's design draws\n\n";
    if (!m.title.empty()) o += ";Network: " + m.title + "\n";
    o += ";Load case " + std::to_string(m.case_no) + ": " + m.case_name + "\n";
    o += ";Exported from the solution of load case " + std::to_string(m.case_no) +
         " with the final working diameters.\n";
    o += ";kanmo balances the loops until each loop's head-loss sum is within " +
         num(m.conv_tol, 6) + " m.\n";
    o += ";Flows in L/s, lengths and heads in m, diameters in mm.\n\n";

    // ---- Junctions ----------------------------------------------------------
    o += "[JUNCTIONS]\n";
    o += row({";ID", "Elev", "Demand", "Pattern"});
    for (int i = 2; i <= n_nodes; ++i) {
        if (!used[i]) continue;
        const epanet_node& n = m.nodes[i];
        o += row({f.node_id[i], num(n.ground, 4), flow_text(draw[i])},
                 f.node_id[i] != n.name ? "node " + n.name : "");
    }
    for (const device& d : devices) {
        const epanet_pipe& p = m.pipes[d.pipe];
        o += row({d.split_id, num(m.nodes[p.to].ground, 4), "0"},
                 std::string("inlet of the ") + (d.valve ? "reducing valve" : "booster pump") +
                     " at node " + m.nodes[p.to].name);
    }
    o += "\n";

    // ---- Supply -------------------------------------------------------------
    o += "[RESERVOIRS]\n";
    o += row({";ID", "Head", "Pattern"});
    if (n_nodes >= 1) {
        o += row({f.node_id[1], head_text(m.lwl)},
                 "supply node" + (f.node_id[1] != m.nodes[1].name ? " " + m.nodes[1].name : "") +
                     ", low water level; ground height " + num(m.nodes[1].ground, 4) + " m");
    }
    o += "\n";

    // ---- Pipes --------------------------------------------------------------
    int n_small = 0;
    o += "[PIPES]\n";
    o += row({";ID", "Node1", "Node2", "Length", "Diameter", "Roughness", "MinorLoss", "Status"});
    for (size_t k = 0; k < m.pipes.size(); ++k) {
        const epanet_pipe& p = m.pipes[k];
        const std::string to = device_of[k] >= 0 ? devices[device_of[k]].split_id : f.node_id[p.to];
        std::string note = "section " + std::to_string(p.sect);
        if (p.diam <= k_small_pipe) {
            note += "; 55 mm or less: kanmo uses Weston's formula, EPANET Hazen-Williams";
            ++n_small;
        }
        for (float d : p.other_diams)
            note +=
                "; another loop position holds " + num(static_cast<double>(d) * 1000.0, 3) + " mm";
        o += row({f.pipe_id[k], f.node_id[p.from], to, num(p.length, 4),
                  num(static_cast<double>(p.diam) * 1000.0, 3), num(p.coef, 3), "0", "Open"},
                 note);
    }
    o += "\n";
    if (n_small > 0) {
        f.warnings.push_back(note_text(note_id::export_small_pipes, {std::to_string(n_small)}));
    }

    // ---- Pumps, valves and the pump curves -----------------------------------
    o += "[PUMPS]\n";
    o += row({";ID", "Node1", "Node2", "Parameters"});
    for (const device& d : devices) {
        if (d.valve) continue;
        const epanet_pipe& p = m.pipes[d.pipe];
        o += row({d.link_id, d.split_id, f.node_id[p.to], "HEAD " + d.link_id},
                 "booster pump at node " + m.nodes[p.to].name + ", wanted head " +
                     num(p.point_setting, 3) + " m");
    }
    o += "\n[VALVES]\n";
    o += row({";ID", "Node1", "Node2", "Diameter", "Type", "Setting", "MinorLoss"});
    for (const device& d : devices) {
        if (!d.valve) continue;
        const epanet_pipe& p = m.pipes[d.pipe];
        o += row({d.link_id, d.split_id, f.node_id[p.to],
                  num(static_cast<double>(p.diam) * 1000.0, 3), "PRV", num(d.setting, 4), "0"},
                 "reducing valve at node " + m.nodes[p.to].name + ": wanted head " +
                     num(std::fabs(static_cast<double>(p.point_setting)), 3) +
                     " m less ground height " + num(m.nodes[p.to].ground, 3) + " m");
    }
    o += "\n[CURVES]\n";
    o += row({";ID", "Flow", "Head"});
    for (const device& d : devices) {
        if (d.valve) continue;
        o += ";PUMP: design point of the booster pump, kanmo's flow and head rise\n";
        o += row({d.link_id, num(d.q, 6), num(d.setting, 4)});
    }
    o += "\n";

    // ---- Options ------------------------------------------------------------
    o += "[TIMES]\n Duration           0\n\n";
    o += "[REPORT]\n Status             No\n Summary            No\n\n";
    o += "[OPTIONS]\n";
    o += " Units              LPS\n";
    o += " Headloss           H-W\n";
    o += " Specific Gravity   1.0\n";
    o += " Viscosity          1.0\n";
    o += " Trials             1000\n";
    o += " Accuracy           0.0000001\n";
    o += " Unbalanced         Stop\n";
    o += " Demand Multiplier  1.0\n";
    o += " Quality            None\n\n";

    // ---- Map ----------------------------------------------------------------
    const std::vector<layout_point> xy = epanet_places(m);
    o += "[COORDINATES]\n";
    o += row({";Node", "X-Coord", "Y-Coord"});
    for (int i = 1; i <= n_nodes; ++i) {
        if (!used[i]) continue;
        o += row({f.node_id[i], num(xy[i].x, 2), num(xy[i].y, 2)});
    }
    for (const device& d : devices) {
        const epanet_pipe& p = m.pipes[d.pipe];
        const double x = xy[p.from].x + 0.85 * (xy[p.to].x - xy[p.from].x);
        const double y = xy[p.from].y + 0.85 * (xy[p.to].y - xy[p.from].y);
        o += row({d.split_id, num(x, 2), num(y, 2)});
    }
    o += "\n[END]\n";

    // ---- What the file could not carry --------------------------------------
    for (const auto& x : m.missing)
        f.warnings.push_back(
            note_text(note_id::export_missing_pipe,
                      {std::to_string(x.loop), std::to_string(x.pipe), x.from, x.to}));
    for (const auto& [sect, ends] : m.unwalked) {
        const std::string& from = m.nodes.at(ends.first).name;
        f.warnings.push_back(
            note_text(note_id::export_unwalked_section,
                      {std::to_string(sect), from, m.nodes.at(ends.second).name, from}));
    }
    return f;
}

}  // namespace kanmo
