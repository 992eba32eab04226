// JSON text, read and written by the core itself: the form in which the web
// page's editor and the core hand a data document to each other.  Numbers
// are written so that they read back to the same 32-bit float; texts are
// UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kanmo {

struct json_value {
    enum class kind { null, boolean, number, string, array, object };
    kind k = kind::null;
    bool b = false;
    double num = 0;
    std::string text;               // a string's value; a number's digits when written by the core
    std::vector<json_value> items;  // an array's items; an object's member values
    std::vector<std::string> keys;  // an object's member names, in the order of `items`

    static json_value of_float(float v);
    static json_value of_double(double v);
    static json_value of_int(long long v);
    static json_value of_string(std::string s);
    static json_value of_bool(bool v);
    static json_value array();
    static json_value object();

    // Adds a member to an object or an item to an array; returns it.
    json_value& set(std::string key, json_value v);
    json_value& push(json_value v);

    // The member of an object, or nullptr.
    const json_value* find(std::string_view key) const;
};

// Reads JSON text; a fault ends with a die_error that names the place
// ("JSON text, character 12: expected ':'").
json_value parse_json(std::string_view text);

// The JSON text of a value, on one line.
std::string write_json(const json_value& v);

// The shortest decimal text that reads back to v as a 32-bit float, and as
// a double.
std::string json_float_text(float v);
std::string json_double_text(double v);

}  // namespace kanmo
