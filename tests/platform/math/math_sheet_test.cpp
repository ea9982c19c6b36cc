// Paints the formula sheet (text style inside a sentence, and display style) light and dark at
// two text sizes into $QM_SHOTS_DIR/math/, for a person to look at; every formula must lay out.
#include "math_formulas.h"
#include "platform/math/math_formula.h"
#include "qt_printers.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace qm::math {
namespace {

// At 16 px; larger text sizes widen the sheet in proportion.
constexpr int kSheetWidth = 1280;
constexpr qreal kBasePx = 16;
constexpr int kPerPage = 20;
constexpr qreal kMargin = 24;
constexpr qreal kRowPadding = 14;
constexpr qreal kSourceColumn = 420;
constexpr qreal kTextColumn = 420;

struct Theme
{
    const char* name;
    QColor paper;
    QColor ink;
    QColor muted;
};

QImage paintPage(int page, qreal px, const Theme& theme)
{
    using testing::kSheetFormulas;
    const int first = page * kPerPage;
    const int last = std::min<int>(first + kPerPage, int(kSheetFormulas.size()));
    QFont body(QStringLiteral("DejaVu Serif"));
    body.setPixelSize(qRound(px));
    QFont source(QStringLiteral("DejaVu Sans Mono"));
    source.setPixelSize(qRound(px * 0.62));
    const QFontMetricsF fm(body);

    struct Row
    {
        MathFormula text, display;
        qreal height;
    };
    std::vector<Row> rows;
    qreal total = 2 * kMargin;
    for (int i = first; i < last; ++i) {
        const QString tex = QString::fromUtf8(kSheetFormulas[i]);
        Row r{MathFormula::layout(tex, MathStyle::Text, px), MathFormula::layout(tex, MathStyle::Display, px),
              0};
        const qreal ascent = std::max({r.text.ascent(), r.display.ascent(), fm.ascent()});
        const qreal descent = std::max({r.text.descent(), r.display.descent(), fm.descent()});
        r.height = ascent + descent + 2 * kRowPadding;
        total += r.height;
        rows.push_back(std::move(r));
    }
    const qreal scale = px / kBasePx;
    const int sheetWidth = qRound(kSheetWidth * scale);
    const qreal sourceColumn = kSourceColumn * scale;
    const qreal textColumn = kTextColumn * scale;
    QImage image(sheetWidth, int(std::ceil(total)), QImage::Format_ARGB32_Premultiplied);
    image.fill(theme.paper);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    qreal y = kMargin;
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& r = rows[i];
        const qreal ascent = std::max({r.text.ascent(), r.display.ascent(), fm.ascent()});
        const qreal baseline = y + kRowPadding + ascent;
        p.setPen(theme.muted);
        p.setFont(source);
        const QString label =
            QStringLiteral("%1  %2").arg(first + i + 1).arg(QString::fromUtf8(kSheetFormulas[first + i]));
        p.drawText(QRectF(kMargin, y + kRowPadding / 2, sourceColumn - 2 * kMargin, r.height - kRowPadding),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, label);
        // Text style, inside a sentence: the formula shares the line's baseline.
        p.setFont(body);
        p.setPen(theme.ink);
        qreal x = sourceColumn;
        const QString before = QStringLiteral("so ");
        p.drawText(QPointF(x, baseline), before);
        x += fm.horizontalAdvance(before);
        r.text.paint(&p, QPointF(x, baseline), theme.ink);
        x += r.text.width();
        const QString after = QStringLiteral(" holds.");
        p.drawText(QPointF(x, baseline), after);
        x += fm.horizontalAdvance(after);
        // Display style, on its own.
        const qreal displayX = std::max(sourceColumn + textColumn, x + 2 * px);
        r.display.paint(&p, QPointF(displayX, baseline), theme.ink);
        y += r.height;
        p.setPen(QColor(theme.muted.red(), theme.muted.green(), theme.muted.blue(), 40));
        p.drawLine(QPointF(kMargin, y), QPointF(sheetWidth - kMargin, y));
    }
    return image;
}

TEST(MathSheet, EveryFormulaOfTheSheetLaysOutAndPaints)
{
    for (const char* tex : testing::kSheetFormulas) {
        for (const MathStyle style : {MathStyle::Text, MathStyle::Display}) {
            const MathFormula f = MathFormula::layout(QString::fromUtf8(tex), style, 16);
            EXPECT_TRUE(f.ok()) << tex << ": " << f.error().toStdString();
            EXPECT_GT(f.width(), 0) << tex;
            EXPECT_GT(f.height(), 0) << tex;
        }
    }
    const QString dir = qEnvironmentVariable("QM_SHOTS_DIR") + QStringLiteral("/math");
    ASSERT_TRUE(QDir().mkpath(dir));
    const Theme themes[] = {
        {"light", QColor(0xFFFFFF), QColor(0x1A1A1A), QColor(0x707070)},
        {"dark", QColor(0x121417), QColor(0xE8E8E8), QColor(0x9A9A9A)},
    };
    const int pages = (int(testing::kSheetFormulas.size()) + kPerPage - 1) / kPerPage;
    for (const Theme& theme : themes) {
        for (const qreal px : {16.0, 24.0}) {
            for (int page = 0; page < pages; ++page) {
                const QImage image = paintPage(page, px, theme);
                const QString file = QStringLiteral("%1/sheet_%2_%3px_%4.png")
                                                        .arg(dir, QLatin1String(theme.name))
                                                        .arg(int(px))
                                                        .arg(page + 1);
                EXPECT_TRUE(image.save(file)) << file.toStdString();
            }
        }
    }
}

} // namespace
} // namespace qm::math
