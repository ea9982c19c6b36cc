#pragma once
// ProjectorButton: the large buttons of the review screens, readable across a classroom: 60
// high with 20-point semi-bold labels, in four looks (filled, tonal, outlined, text), with an
// optional glyph before or after the label and a spinner in place of the label while busy.
// Without an action, or while busy, it is disabled. Keyboard focus shows a ring.
//
//   auto* next = new qm::ProjectorButton(u"Next"_s, [c] { c->next(); }, ProjectorButtonLook::filled);
//   next->setTrailingGlyph(qm::ReviewGlyph::chevronRight);
#include "app/features/review/widgets/review_glyphs.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

namespace qm {

class QMSpinner;

enum class ProjectorButtonLook { filled, tonal, outlined, text };

class ProjectorButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int largeHeight = 60;
    static constexpr qreal largeLabelSize = 20;

    ProjectorButton(const QString& label, std::function<void()> onPressed = {},
                    ProjectorButtonLook look = ProjectorButtonLook::filled, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const { return text(); }
    void setOnPressed(std::function<void()> onPressed);
    void setBusy(bool busy);
    bool busy() const { return _busy; }
    void setLeadingGlyph(ReviewGlyph glyph);
    void setTrailingGlyph(ReviewGlyph glyph);
    // Text and outline in this colour instead of the look's (the error colour of "End review").
    void setAccent(std::optional<QColor> accent);
    // Height and label size (default: 60 and 20).
    void setMetrics(int height, qreal labelSize);
    // The spinner's side and stroke while busy.
    void setSpinner(qreal size, qreal stroke);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void refreshEnabled();
    QFont labelFont() const;
    qreal glyphSize() const;

    std::function<void()> _onPressed;
    ProjectorButtonLook _look;
    bool _busy = false;
    bool _hovered = false;
    bool _keyboardFocus = false;
    ReviewGlyph _leading = ReviewGlyph::none;
    ReviewGlyph _trailing = ReviewGlyph::none;
    std::optional<QColor> _accent;
    int _height = largeHeight;
    qreal _labelSize = largeLabelSize;
    QMSpinner* _spinner;
};

} // namespace qm
