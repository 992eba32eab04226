// File names are UTF-8 texts throughout the program.  The files themselves
// are reached through std::filesystem::path made from those texts as UTF-8,
// so that a name such as 出力結果.txt means the same file on every system
// (a plain narrow name would be taken in the ANSI code page on Windows).
#pragma once

#include <filesystem>
#include <string>

namespace kanmo {

inline std::filesystem::path file_path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

}  // namespace kanmo
