// Fonts for the log and the printed report.
//
// The log and the report lay their tables out in columns of half-width
// characters, with every full-width character taking exactly two columns.
// The fonts the program asks for ("ＭＳ 明朝", "ＭＳ Ｐゴシック") are seldom
// installed outside Japanese Windows; pick_font then falls back to an
// installed Japanese font, and for a column font only to one whose
// full-width characters measure exactly twice its half-width ones on the
// device the text goes to (IPAMincho does, at even pixel sizes).
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPaintDevice;

namespace kanmo::gui {

struct font_request {
    QString family;           // the family the program asks for
    QStringList fallbacks;    // installed families to try after it, in order
    double points = 12.0;
    bool bold = false;
    bool columns = false;     // full-width must be exactly two half-widths
};

// Mincho fallbacks for column text; Gothic fallbacks for captions.
QStringList mincho_fallbacks();
QStringList gothic_fallbacks();

// The font for the request, sized in pixels of the device (the screen when
// dev is null).  A column font gets an even pixel size, at which the
// full-width glyphs of the fallback fonts are exactly twice the half-width
// ones.
QFont pick_font(const font_request& req, const QPaintDevice* dev = nullptr);

// Whether the font, on the device, draws every full-width character exactly
// as wide as two half-width ones (measured, not taken from the font's flags).
bool has_double_width(const QFont& f, const QPaintDevice* dev = nullptr);

// Pixels per inch of the device (the primary screen when dev is null).
double device_dpi_x(const QPaintDevice* dev);
double device_dpi_y(const QPaintDevice* dev);

}  // namespace kanmo::gui
