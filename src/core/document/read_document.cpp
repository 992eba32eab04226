/*
 * Reads a data file, from given bytes or from a path, through the same input stages a run uses,
 * and turns the filled run state into a data document. read_with runs read_input under guarded_run
 * with a silent platform, then document_of copies each section that the read conditions say is
 * present. A run that does not complete is thrown as a die_error carrying its cause, so callers
 * get either a whole document or an error.
 */
#include "document/read_document.h"

#include <optional>

#include "app/input_stages.h"
#include "app/silent_platform.h"
#include "data/run_state.h"
#include "network/network_common.h"

namespace kanmo {

namespace {

// Starts with one open walk; an empty field opens the next walk, any other field is added to the
// last one, and "E" ends the list. Fields S A B S, empty, S T, E give the walks S A B S and S T; a
// list that is only "E" gives one empty walk.
std::vector<loop_walk> loop_walks_of(const run_state& st) {
    std::vector<loop_walk> walks(1);
    for (long long p = 1;; ++p) {
        const std::string& f = st.loop_field(p);
        if (f == "E") break;
        if (f.empty())
            walks.emplace_back();
        else
            walks.back().push_back(f);
    }
    return walks;
}

data_document document_of(const run_state& st, const calc_cond& cond) {
    data_document d;
    d.cond = cond;
    const calc_cond& c = st.cond;
    // Population, node attributes and the misc counts are taken only when flow_given is not 1;
    // case flows only when it is not 0.
    if (c.flow_given != 1) {
        d.dom = st.dom;
        for (int32_t i = 1; i <= st.dom.n_pop; ++i)
            d.population.push_back({st.pop(i), st.hour_ratio(i)});
    }
    d.title = st.title;
    for (int32_t k = 1; k <= c.n_case; ++k) d.case_names.push_back(st.case_name(k));
    if (c.n_ptype > 0)
        for (int32_t t = 1; t <= c.n_ptype; ++t)
            d.pipe_types.push_back({st.ptype_name(t), st.ptype_dmin(t), st.ptype_dmax(t)});
    for (int32_t i = 1; i <= c.n_diam; ++i) {
        standard_diameter sd{st.diam(i), {}};
        // Price columns run from type 0 to n_ptype, so two pipe types give three prices per
        // diameter.
        for (int32_t t = 0; t <= c.n_ptype; ++t) sd.price.push_back(st.diam_price(i, t));
        d.diameters.push_back(std::move(sd));
    }
    // Sizing bounds are taken only when diameters are designed; otherwise they stay empty.
    if (c.diam_design != 0) {
        for (int32_t i = 1; i <= c.n_diam; ++i) {
            d.sizing.lo.push_back(st.diam_lo(i));
            d.sizing.hi.push_back(st.diam_hi(i));
        }
        for (int32_t k = 1; k <= c.n_case; ++k) {
            d.sizing.prov_diam.push_back(st.prov_diam(k));
            d.sizing.prov_grad.push_back(st.prov_grad(k));
        }
    }
    const long long n = node_rows(st);
    for (long long i = 1; i <= n; ++i) {
        node_table_row r;
        r.name = st.node_name(i);
        for (int k = 0; k < 3; ++k) {
            r.succ[k] = st.succ_name(i, k + 1);
            r.diam[k] = st.succ_diam(i, k + 1);
            r.len[k] = st.succ_len(i, k + 1);
            // Without pipe types the type stays 0, which the node table reads as by diameter.
            if (c.n_ptype > 0) r.type[k] = st.succ_type(i, k + 1);
        }
        r.in = st.node_in(i);
        r.out = st.node_out(i);
        d.nodes.push_back(std::move(r));
    }
    d.node_end = st.node_end;
    d.loops = loop_walks_of(st);
    if (c.flow_given != 1)
        for (long long i = 1; i <= n; ++i)
            d.attributes.push_back({st.attr_label(i), st.pop_now(i), st.pop_future(i),
                                    st.hydrant_q(i), st.attr_gh(i), st.node_case(i)});
    if (c.flow_given != 0)
        for (long long i = 1; i <= n; ++i) {
            case_flow_row r{st.flow_label(i), st.node_gh(i), {}};
            for (int32_t m = 1; m <= c.n_case; ++m) r.flow.push_back(st.case_demand(i, m));
            d.case_flows.push_back(std::move(r));
        }
    if (c.flow_given != 1 && c.n_misc > 0) {
        for (int32_t m = 1; m <= c.n_misc; ++m)
            d.misc_categories.push_back({st.misc_name(m), st.misc_unit(m)});
        for (long long i = 1; i <= n; ++i) {
            misc_count_row r{st.count_label(i), {}};
            for (int32_t m = 1; m <= c.n_misc; ++m) r.count.push_back(st.misc_count(i, m));
            d.misc_counts.push_back(std::move(r));
        }
    }
    for (int32_t k = 1; k <= c.n_press; ++k)
        d.pressure_points.push_back({st.pchg_name(k), st.pchg_head(k)});
    if (const named_block* b = find_block(st.blocks, k_coordinates_key)) {
        d.has_coordinates = true;
        for (const block_row& r : b->rows)
            d.coordinates.push_back({r.name, {r.values[0], r.values[1]}});
    }
    d.pressure = design_pressure_of(st.blocks);
    return d;
}

data_document read_with(const std::string& name, std::optional<std::string> bytes) {
    silent_platform plat;
    run_options opt;
    opt.data_file = name;
    opt.data_bytes = std::move(bytes);
    run_state st(plat, opt);
    calc_cond cond;
    data_document doc;
    const run_outcome out = guarded_run(st, [&](run_point& at) {
        // An empty stage while reading makes an error cause name the data file itself; stage and
        // the reading flag change only once read_input has returned.
        at.stage = "";  // the cause names the data file itself
        if (st.opt.data_bytes)
            st.in.open_bytes(st.data_file, *st.opt.data_bytes);
        else
            st.in.open(st.data_file);
        read_input(st, at, &cond);
        at.stage = "reading the data document";
        at.reading = false;
        doc = document_of(st, cond);
    });
    // The cause of a failed or stopped run is thrown unchanged, and no part-filled document is
    // returned.
    if (out.status != run_status::completed) throw die_error(out.cause);
    return doc;
}

}  // namespace

// Reads from the given bytes, with the name used only to label the data file.
data_document read_document(const std::string& name, std::string bytes) {
    return read_with(name, std::move(bytes));
}

// Reads from the file at the path.
data_document read_document_file(const std::string& path) {
    return read_with(path, std::nullopt);
}

}  // namespace kanmo
