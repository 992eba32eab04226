// The data file of a design is written in the encoding the engineer's file
// was read in: UTF-8 with its byte-order mark for a UTF-8 file, CP932 for
// any other (a file of plain ASCII included).
#include "optimize/optimised_file.h"

#include <gtest/gtest.h>

#include "document/read_document.h"
#include "output/cp932.h"
#include "test_support.h"

namespace kanmo {
namespace {

const std::string k_two_loop = KANMO_FIXTURES "/optimize/two-loop.dat";
const std::string k_bom = "\xEF\xBB\xBF";

TEST(OptimisedFile, WrittenInTheEncodingOfTheEngineersFile) {
    const std::string cp932 = test::read_file(k_two_loop);
    const std::string utf8 = cp932_to_utf8(cp932).value();
    ASSERT_FALSE(utf8.starts_with(k_bom));
    // Every character that is not ASCII made a question mark: the title,
    // the case name and the skipped headings.
    std::string ascii;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80)
            ascii += utf8[i];
        else if (c >= 0xC0)
            ascii += '?';
    }
    struct file {
        const char* what;
        std::string bytes;
        bool utf8;
    };
    const std::vector<file> files = {
        {"CP932", cp932, false},
        {"UTF-8", utf8, true},
        {"UTF-8 with its mark", k_bom + utf8, true},
        // What follows the end mark (0x1A) is not part of the file.
        {"UTF-8, CP932 after the end mark", utf8 + "\x1A\x82\xA0", true},
        {"ASCII", ascii, false},
    };
    for (const file& f : files) {
        design_model m("in.dat", f.bytes, {{{1, 30.0f}}, {}});
        const std::string out = optimised_data_file(m, "in.dat", f.bytes, m.largest_choice());
        EXPECT_EQ(out.starts_with(k_bom), f.utf8) << f.what;
        // CP932 text is not UTF-8: the headings the writer puts in Japanese
        // make the difference.
        EXPECT_EQ(is_valid_utf8(out), f.utf8) << f.what;
        const data_document doc = read_document("OUT.DAT", out);
        EXPECT_EQ(doc.cond.diam_given, 1) << f.what;
        EXPECT_EQ(doc.nodes.at(0).diam[0], 649.539f) << f.what;
    }
}

}  // namespace
}  // namespace kanmo
