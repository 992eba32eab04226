// kanmo-pdf: renders a printed report that kanmo-cli collected (--pdf) into
// a PDF file, A4 landscape pages in the report font.  kanmo-cli runs it from
// its own folder:
//
//   kanmo-pdf PAGES PDF FONT POINTS
//
// PAGES is the file of report lines and page breaks (pdf_pages.h).  Exit
// status 0 when the PDF was written; otherwise 1 and the cause on stderr.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/die_error.h"
#include "pdf_pages.h"
#include "qt_print.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: kanmo-pdf PAGES PDF FONT POINTS\n");
        return 64;
    }
    char* end = nullptr;
    const double points = std::strtod(argv[4], &end);
    if (*end != '\0' || !(points > 0)) {
        std::fprintf(stderr, "kanmo-pdf: bad font size %s\n", argv[4]);
        return 64;
    }
    std::FILE* pages = std::fopen(argv[1], "rb");
    if (!pages) {
        std::fprintf(stderr, "kanmo-pdf: cannot read %s\n", argv[1]);
        return 1;
    }
    int rc = 0;
    {
        // Qt is let go after the document.
        struct qt_release {
            ~qt_release() { kanmo::gui::release_qt_app(); }
        } release_last;
        try {
            auto dev = kanmo::gui::open_pdf_printer(argv[2], argv[3], static_cast<float>(points));
            std::string text;
            for (bool more = true; more;) {
                switch (kanmo::pdf_pages::get(pages, text)) {
                    case kanmo::pdf_pages::record::line:
                        dev->line(text);
                        break;
                    case kanmo::pdf_pages::record::page:
                        dev->newpage();
                        break;
                    case kanmo::pdf_pages::record::end:
                        more = false;
                        break;
                    case kanmo::pdf_pages::record::bad:
                        throw kanmo::die_error(kanmo::cause_id::pdf_pages_damaged, {argv[1]});
                }
            }
            dev->close();
        } catch (const kanmo::die_error& e) {
            std::fprintf(stderr, "%s\n", e.cause().c_str());
            rc = 1;
        }
    }
    std::fclose(pages);
    return rc;
}
