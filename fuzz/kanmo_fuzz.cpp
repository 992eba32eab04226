// libFuzzer target: one whole run on arbitrary data-file bytes.
//
// Every question is answered はい, the progress log is discarded and the
// report (file or printer, as the data file chooses) goes to memory.  A run
// must end completed or failed; anything else is a finding:
//   - a crash or a sanitizer report (the build adds ASan and UBSan),
//   - a run that ended without the report sink closed,
//   - a failed run whose last message is not the error message,
//   - "NaN" or "Inf" in the log or the report when the data file holds
//     neither text (a non-finite result that should have ended the run).
// After a completed run the EPANET export of the batch runner (load case 1)
// is built as well, in memory.
// The same bytes are then read as a data document: a file whose run
// completed must read, and one that is refused is refused with the run's
// cause; a document that reads and that its checks pass must write, in CP932
// and in UTF-8, and the written bytes must read back to the same document;
// one its checks refuse must be refused by the writer.
// The same bytes are also read as an EPANET input file and imported: that
// must end with a data document that writes and reads back, or a die_error.
// When the file designs its diameters, a short cheapest-diameter search
// runs on it and the data file of its design is written and run: that run
// must complete too.
// libFuzzer itself reports runs that take too long (-timeout) and memory
// beyond its limits (-rss_limit_mb, -malloc_limit_mb).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "app/run.h"
#include "data/run_state.h"
#include "document/check_document.h"
#include "document/read_document.h"
#include "document/write_document.h"
#include "export/epanet_export.h"
#include "import/import_inp.h"
#include "import/inp_to_network.h"
#include "optimize/design_model.h"
#include "optimize/diameter_search.h"
#include "optimize/optimised_file.h"
#include "output/run_prompts.h"

namespace {

using namespace kanmo;

struct fuzz_platform;

// The report file and the print document both land here.
class memory_device : public report_device {
public:
    explicit memory_device(fuzz_platform& p) : p_(p) {}
    void line(std::string_view text) override;
    void newpage() override;
    void close() override;

private:
    fuzz_platform& p_;
};

struct fuzz_platform : platform {
    std::string seen;  // log and report lines, for the non-finite check
    std::string last_prompt;
    int opened = 0;
    int closed = 0;
    size_t report_bytes = 0;

    void log_line_added(const progress_log&, std::string_view line) override { note(line); }
    std::optional<int> msg_show(const std::string& text, int, const std::string&) override {
        last_prompt = text;
        return 6;
    }
    std::string time_text() override { return "12:00:00"; }
    std::unique_ptr<report_device> open_report_file(const std::string&) override {
        ++opened;
        return std::make_unique<memory_device>(*this);
    }
    std::unique_ptr<report_device> open_printer(const std::string&, float) override {
        ++opened;
        return std::make_unique<memory_device>(*this);
    }

    // Keeps only the lines that show a non-finite number, so that a long
    // run does not hold its whole output.
    void note(std::string_view line) {
        if (line.find("NaN") != std::string_view::npos ||
            line.find("Inf") != std::string_view::npos) {
            if (seen.size() < 4096) seen.append(line).push_back('\n');
        }
    }
};

void memory_device::line(std::string_view text) {
    p_.report_bytes += text.size() + 2;
    p_.note(text);
}
void memory_device::newpage() {}
void memory_device::close() {
    ++p_.closed;
}

[[noreturn]] void finding(const char* what, const std::string& detail) {
    std::fprintf(stderr, "kanmo_fuzz: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// The importer on the bytes: a data document that writes and reads back to
// itself, or a die_error.
void fuzz_inp_import(std::string_view bytes) {
    inp_import imp;
    try {
        imp = import_inp(bytes);
    } catch (const die_error&) {
        return;
    }
    if (imp.doc.nodes.empty() || imp.doc.nodes.size() > k_max_import_nodes)
        finding("an imported network with a wrong node count", "");
    std::string out;
    try {
        out = write_document(imp.doc, document_encoding::cp932);
    } catch (const die_error& e) {
        finding("an imported document could not be written", e.cause());
    }
    try {
        if (!(read_document("IMPORT.DAT", out) == imp.doc))
            finding("an imported document read back to another one", out);
    } catch (const die_error& e) {
        finding("an imported document could not be read back", e.cause() + "\n" + out);
    }
}

// A search of a few designs, and a run of the file of the best one.
void fuzz_optimise(const std::string& bytes) {
    std::string out;
    try {
        design_model m("KGA.DAT", bytes, {});
        search_options o;
        o.seconds = 0;
        o.max_evaluations = 40;
        const search_result r = search_diameters(m, serial_evaluator(m), o, nullptr);
        out = optimised_data_file(m, "KGA.DAT", bytes, r.best);
    } catch (const die_error&) {
        return;  // nothing to optimise, no design keeps the pressures, or a file it cannot write
    }
    fuzz_platform plat;
    run_options opt;
    opt.data_file = "OUT.DAT";
    opt.data_bytes = out;
    run_state st(plat, opt);
    const run_outcome r = run_calc(st);
    if (r.status != run_status::completed)
        finding("the data file of the optimised design does not run", r.cause);
}

void check_document_round_trip(const std::string& bytes, const run_outcome& run) {
    data_document doc;
    try {
        doc = read_document("KGA.DAT", bytes);
    } catch (const die_error& e) {
        if (run.status != run_status::failed || run.cause != e.cause())
            finding("the document was refused with another cause than the run's",
                    e.cause() + "\n" + run.cause);
        return;
    }
    const bool writable = check_document(doc).empty();
    for (const auto enc : {document_encoding::cp932, document_encoding::utf8}) {
        std::string out;
        try {
            out = write_document(doc, enc);
        } catch (const die_error& e) {
            if (writable) finding("a document that its checks pass was refused", e.cause());
            return;
        }
        if (!writable) finding("a document that its checks refuse was written", "");
        try {
            if (!(read_document("KGA.DAT", out) == doc))
                finding("the written document read back to another one", out);
        } catch (const die_error& e) {
            finding("the written document could not be read back", e.cause() + "\n" + out);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_inp_import(std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz_platform plat;
    epanet_capture capture(1);
    run_options opt;
    opt.data_file = "KGA.DAT";
    opt.observer = &capture;
    opt.data_bytes = std::string(reinterpret_cast<const char*>(data), size);
    const bool names_non_finite = opt.data_bytes->find("NaN") != std::string::npos ||
                                  opt.data_bytes->find("Inf") != std::string::npos;
    run_outcome r;
    bool designed = false;
    {
        run_state st(plat, opt);
        r = run_calc(st);
        designed = st.cond.diam_given == 0;
        if (st.in.is_open()) finding("the data file is still open after the run", r.cause);
    }
    if (r.status == run_status::declined)
        finding("a run declined although every answer was yes", "");
    if (plat.opened != plat.closed)
        finding("the report sink was not closed at the end of the run", r.cause);
    if (r.status == run_status::failed && plat.last_prompt != k_error_text)
        finding("a failed run did not end with the error message", r.cause);
    if (r.status == run_status::completed && plat.last_prompt != k_done_text)
        finding("a completed run did not end with the closing message", r.cause);
    if (!names_non_finite && !plat.seen.empty())
        finding("a non-finite number reached the log or the report", plat.seen);
    if (r.status == run_status::completed && capture.captured()) {
        const epanet_file f = epanet_inp(capture.model());
        if (f.text.empty()) finding("an empty EPANET file", "");
    }
    check_document_round_trip(*opt.data_bytes, r);
    if (r.status == run_status::completed && designed) fuzz_optimise(*opt.data_bytes);
    return 0;
}
