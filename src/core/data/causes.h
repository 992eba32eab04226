// The catalogue of causes: every reason a run can end, in Japanese, in the
// words of the user's manual, with the names of the data file's sections,
// fields and counts that the causes speak of, and the notes with which the
// EPANET import tells what it left out or changed.  The texts live in
// data/causes.inc, one line each.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace kanmo {

enum class cause_id {
#define KANMO_CAUSE(id, text) id,
#include "data/causes.inc"
};

// A section of the data file.
enum class section {
#define KANMO_SECTION(id, text) id,
#include "data/causes.inc"
};

// A field of a section: what the data reader was about to read.
enum class item {
#define KANMO_ITEM(id, text) id,
#include "data/causes.inc"
};

// A count of the data file that sizes tables.
enum class data_count {
#define KANMO_COUNT(id, text) id,
#include "data/causes.inc"
};

// A note of the EPANET import: what it left out or changed, or a reason that
// fills a note's {理由}.  The import goes on after a note.
enum class note_id {
#define KANMO_NOTE(id, text) id,
#include "data/causes.inc"
};

// The cause's text as the catalogue holds it, blanks {…} unfilled.
const char* cause_template(cause_id c);
// The cause's text with its blanks filled in order by `values`; a blank
// without a value stays as it is.
std::string cause_text(cause_id c, std::initializer_list<std::string> values = {});

// The note's text with its blanks filled in order by `values`, as cause_text.
std::string note_text(note_id n, std::initializer_list<std::string> values = {});

const char* section_name(section s);
const char* item_name(item i);
const char* count_name(data_count c);
// The Japanese name of a computed quantity named by the code's word (a word
// the catalogue lacks gives the general "計算の値").
std::string quantity_name(std::string_view word);
// The count of the data file that sizes index `which` (0 of a one-index
// table, 1 or 2) of the named table, if one does.
std::optional<data_count> count_sizing(std::string_view table, int which);

}  // namespace kanmo
