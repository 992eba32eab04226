// The data document: every section of a data file held as values, so that a
// file can be read, changed (by the web page's editor, by the derivation of
// the node table and loop list, by an EPANET import) and written back.
//
// The values are those a run reads, with the types it reads them in: the
// diameter limits of the calculation conditions stay in millimetres here
// (the run turns them into metres only after reading them).  Counts that the
// conditions give and the tables that follow them are kept apart, so that a
// document whose counts disagree with its tables can be found and refused by
// check_document before it is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/input_data.h"
#include "document/network_tables.h"

namespace kanmo {

// One row of the population table: from this population on, this hourly
// peak ratio.
struct population_row {
    float pop = 0;         // persons
    float hour_ratio = 0;  // hourly peak ratio
};

// A pipe type: its name (a material code) and the range of diameters it is
// used for (mm, lower inclusive, upper exclusive).
struct pipe_type {
    std::string name;
    float dmin = 0;
    float dmax = 0;
};

// A standard diameter and its unit prices per pipe type 0..n_ptype (yen per
// metre; type 0 prices the pipes without a type).
struct standard_diameter {
    float diam = 0;  // mm
    std::vector<float> price;
};

// The diameter design data, read only when the diameters are designed: the
// range of computed diameters rounded to each standard diameter (mm, one per
// standard diameter) and the provisional diameter (mm) and hydraulic gradient
// (per mille) of each load case.
struct sizing_data {
    std::vector<float> lo;
    std::vector<float> hi;
    std::vector<float> prov_diam;
    std::vector<float> prov_grad;
};

// A row of the node-attribute table.
struct node_attribute_row {
    std::string name;
    float pop_now = 0;       // present population, persons
    float pop_future = 0;    // future population, persons
    float hydrant_q = 0;     // hydrant discharge, m3/day
    float gh = 0;            // ground height, m
    float hydrant_case = 0;  // load case in which the hydrant discharges
};

// A row of the case-flow table: the node's ground height and its flow in
// each load case (L/s).
struct case_flow_row {
    std::string name;
    float gh = 0;
    std::vector<float> flow;  // one per load case
};

// A miscellaneous-water category and its quantity per counted unit (L/day).
struct misc_category {
    std::string name;
    float unit = 0;
};

// A row of the miscellaneous-water counts: units counted per category.
struct misc_count_row {
    std::string name;
    std::vector<float> count;  // one per category
};

// A booster pump (head > 0) or reducing valve (head < 0) at a node, m.
struct pressure_point {
    std::string name;
    float head = 0;
};

// A node's place in the coordinates block.
struct placed_node {
    std::string name;
    node_place at;
};

struct data_document {
    // Calculation conditions, both groups.  diam_floor and diam_min in mm;
    // diam_design is not part of the file (the run derives it).
    calc_cond cond;
    // Domestic demand conditions and the population table (absent from the
    // file when flow_given is 1).
    dom_cond dom;
    std::vector<population_row> population;

    std::string title;
    std::vector<std::string> case_names;  // case 1 the normal time, then the fire cases

    std::vector<pipe_type> pipe_types;  // absent from the file when n_ptype is 0
    std::vector<standard_diameter> diameters;
    sizing_data sizing;  // absent from the file unless diam_given is 0

    // The node table in file order (the supply first) and the "E" row that
    // ends it: the format reads that row in full and echoes it, so its
    // other fields are kept as they were.
    std::vector<node_table_row> nodes;
    node_table_row node_end{"E", {}, {}, {}, {}, 0, 0};

    // The loop list: closed loops and open paths as walks of node names.
    std::vector<loop_walk> loops;

    std::vector<node_attribute_row> attributes;   // when flow_given is not 1
    std::vector<case_flow_row> case_flows;        // when flow_given is not 0
    std::vector<misc_category> misc_categories;   // when flow_given is not 1 and n_misc > 0
    std::vector<misc_count_row> misc_counts;      // likewise
    std::vector<pressure_point> pressure_points;  // when n_press > 0

    // Optional blocks after the last section.  Node coordinates in metres,
    // in the order of the block; empty when the file has no such block.
    std::vector<placed_node> coordinates;
    bool has_coordinates = false;

    bool operator==(const data_document&) const = default;
};

// The encoding a document is written in.
enum class document_encoding { cp932, utf8 };

}  // namespace kanmo
