#pragma once
// Small pieces the avatar pages share: a section that is built again whenever the observables
// its builder reads change (read with value(); read with peek() what must not rebuild it), a
// plain-text label in a theme style, and the page's centred, width-capped column.
//
//   qm::avatarSection(holder, [c]() -> QWidget* { return c->items().empty() ? nullptr : list(c); });
//   auto* note = qm::avatarLabel(text, qm::secondaryTextStyle(qm::bodyMediumStyle()));
#include "widgets/qm_label.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QScrollArea;

namespace qm {

// Fills `holder` with what `make` gives (hidden when it gives nothing), again after every change
// of what it read.
void avatarSection(QWidget* holder, std::function<QWidget*()> make);
// A new holder filled by avatarSection.
QWidget* avatarSection(std::function<QWidget*()> make);

// A word-wrapped plain-text label.
QMLabel* avatarLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);

// A frameless scroll area whose content is `content`, held at most `maxWidth` wide and centred,
// inside the page insets.
QScrollArea* avatarPageScroll(QWidget* content, int maxWidth, QWidget* parent = nullptr);

// Fixed-size cells in rows as wide as the widget allows (a flow), `spacing` apart both ways.
class AvatarFlow : public QWidget
{
    Q_OBJECT
public:
    explicit AvatarFlow(int spacing, QWidget* parent = nullptr);
    void addCell(QWidget* cell);
    int cellCount() const { return int(_cells.size()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    int columnsFor(int width) const;
    QSize cellSize() const;
    void place();

    int _spacing;
    std::vector<QWidget*> _cells;
};

// Styles of the avatar pages.
StyleOf avatarTitleStyle();          // titleMedium
StyleOf avatarSmallStyle();          // bodySmall
StyleOf avatarSecondaryStyle();      // bodyMedium in the secondary text colour
StyleOf avatarSmallSecondaryStyle(); // bodySmall in the secondary text colour
StyleOf avatarErrorStyle();          // bodySmall in the error red

} // namespace qm
