// The printed report through Qt Print Support: the default printer, or a PDF
// file that holds the same pages.
//
// A page is A4 (or the printer's own paper) in landscape, written in the
// report font at its line height, one report line under the other; columns
// are half-width character widths of that font, so the tab rule of the
// report sink places text at the same columns as in the report file.  A line
// that would run past the bottom of the page continues on a new page.
#pragma once

#include <memory>
#include <string>

#include "app/platform.h"

namespace kanmo::gui {

// Makes sure a Qt application object exists, so that fonts and printers can
// be used from a program that has no window (the batch runner).  Without a
// display it uses the off-screen platform.
void ensure_qt_app();

// Deletes the application object that ensure_qt_app made, if it made one, so
// that Qt gives its font and printer resources back before the program ends.
void release_qt_app();

// The report on the system's default printer.  No default printer, or a
// printer that cannot start the document, throws die_error.
std::unique_ptr<report_device> open_default_printer(const std::string& font_name,
                                                    float font_points);

// The same pages written to a PDF file instead of a printer.
std::unique_ptr<report_device> open_pdf_printer(const std::string& pdf_path,
                                                const std::string& font_name,
                                                float font_points);

}  // namespace kanmo::gui
