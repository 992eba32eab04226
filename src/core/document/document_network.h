// A document's network as plain nodes and pipes, and back: the editor and the
// EPANET import change the nodes and pipes and let the derivation make the
// node table and the loop list.
#pragma once

#include "document/data_document.h"
#include "document/network_tables.h"

namespace kanmo {

// Replaces the node table, the loop list and the node coordinates of `doc`
// by those derived from `net` (derive_tables; a network the file cannot hold
// throws its die_error and leaves `doc` as it was).  The per-node tables the
// conditions call for (node attributes, case flows, miscellaneous-water
// counts) are put in the new node order by name; a new node gets a row of
// zeros, the row of a node no longer there is dropped.  Coordinates are kept
// for the nodes that have a place.
void set_network(data_document& doc, const plain_network& net);

// The nodes (in node-table order, with their places from the coordinates)
// and the pipes (each slot that holds a section, from the node to its
// successor) of a document.
plain_network network_of(const data_document& doc);

}  // namespace kanmo
