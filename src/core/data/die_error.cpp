#include "data/die_error.h"

namespace kanmo {

die_error die_error::at_field(const std::string& file, int line, int field,
                              const std::string& expected, const std::string& found) {
    std::string s = file + ":" + std::to_string(line) + ": field " + std::to_string(field) +
                    ": expected " + expected + ", found " + found;
    return die_error(s);
}

die_error die_error::table_index(const std::string& table, long long index, long long lo,
                                 long long hi) {
    return die_error("table " + table + ": index " + std::to_string(index) +
                         " is outside its range " + std::to_string(lo) + ".." +
                     std::to_string(hi));
}

die_error die_error::arithmetic(const std::string& what) {
    return die_error("arithmetic fault: " + what);
}

}  // namespace kanmo
