/*
 * Chooses fonts for column-aligned text. pick_font converts points to pixels at the device's
 * resolution and, for a column font, rounds to an even size. It then tries the requested family,
 * its fallbacks and, for columns, every installed Japanese family, and returns the first installed
 * one that has_double_width accepts. device_dpi_x and device_dpi_y take the resolution from the
 * device, else from the primary screen, else 96.
 */
#include "report_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <cmath>

namespace kanmo::gui {

QStringList mincho_fallbacks() {
    return {"IPAMincho", "IPA明朝", "IPAexMincho", "TakaoMincho", "Noto Serif CJK JP",
            "IPAGothic", "IPAゴシック", "TakaoGothic", "Noto Sans Mono CJK JP"};
}

QStringList gothic_fallbacks() {
    return {"IPAPGothic", "IPA Pゴシック", "IPAexGothic", "TakaoPGothic", "Noto Sans CJK JP",
            "IPAGothic", "IPAゴシック"};
}

double device_dpi_x(const QPaintDevice* dev) {
    if (dev) return dev->logicalDpiX();
    if (auto* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInchX();
    return 96.0;
}

double device_dpi_y(const QPaintDevice* dev) {
    if (dev) return dev->logicalDpiY();
    if (auto* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInchY();
    return 96.0;
}

bool has_double_width(const QFont& f, const QPaintDevice* dev) {
    // QFontMetricsF takes a non-const device; it only reads its resolution.
    QFontMetricsF fm(f, const_cast<QPaintDevice*>(dev));
    // The width of "0" is the unit every other glyph is compared against; a font that gives it no
    // positive advance is rejected outright.
    const double half = fm.horizontalAdvance(QStringLiteral("0"));
    if (half <= 0) return false;
    // Digits, Latin letters, signs and half-width katakana take one column;
    // kana, kanji, full-width signs and the full-width blank take two.
    static const QString halves = QStringLiteral("09AZaz .,-=()*ｱﾞﾊﾟ");
    // Each of these must measure twice the unit, within a thousandth of a pixel.
    static const QString fulls = QStringLiteral("管路網水理計算あア＝（）　－");
    for (QChar c : halves)
        if (std::abs(fm.horizontalAdvance(QString(c)) - half) > 1e-3) return false;
    for (QChar c : fulls)
        if (std::abs(fm.horizontalAdvance(QString(c)) - 2 * half) > 1e-3) return false;
    return true;
}

namespace {

bool installed(const QString& family) {
    return QFontDatabase::hasFamily(family);
}

QFont make_font(const QString& family, int px, bool bold) {
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    // Kerning would move glyph pairs off the column grid that has_double_width measured.
    f.setKerning(false);
    return f;
}

}  // namespace

QFont pick_font(const font_request& req, const QPaintDevice* dev) {
    // At 96 dpi, 12 pt gives 16 px, and 11 pt gives 14.67 px, which a column font rounds to 7 × 2
    // = 14 px; the minimum of 2 keeps tiny sizes from reaching 0.
    double px = req.points * device_dpi_y(dev) / 72.0;
    int size = static_cast<int>(std::lround(px));
    if (req.columns) size = std::max(2, static_cast<int>(std::lround(px / 2.0)) * 2);

    QStringList candidates{req.family};
    candidates += req.fallbacks;
    if (req.columns) {
        // Any other installed Japanese font that keeps the columns.
        for (const QString& fam : QFontDatabase::families(QFontDatabase::Japanese))
            if (!candidates.contains(fam)) candidates += fam;
    }
    QString first_installed;
    for (const QString& fam : candidates) {
        if (!installed(fam)) continue;
        QFont f = make_font(fam, size, req.bold);
        if (!req.columns || has_double_width(f, dev)) return f;
        if (first_installed.isEmpty()) first_installed = fam;
    }
    // When no candidate keeps the columns, the first installed one is still used; when none is
    // installed, the requested family is returned.
    return make_font(first_installed.isEmpty() ? req.family : first_installed, size, req.bold);
}

}  // namespace kanmo::gui
