#pragma once
// MarkdownBody: the rendered markdown of a MarkdownV1View: it draws the document and places
// the widgets of its block slots (scrolling math, figures, images) where their object
// characters stand. Not selectable; its height follows its width. It is rebuilt when the
// theme, the app text scale or the reading scale changes.
#include "widgets/height_for_width_memo.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

class MarkdownDocument;
class ServiceRegistry;

class MarkdownBody : public QWidget
{
    Q_OBJECT
public:
    MarkdownBody(QString text, std::optional<int> clozeGap, ServiceRegistry& registry,
                 QWidget* parent = nullptr);
    ~MarkdownBody() override;

    const MarkdownDocument* document() const { return _doc.get(); }
    // The widget placed for a slot (null for slots painted in the line).
    QWidget* slotWidget(int slot) const;
    // The rectangle of a slot in this widget.
    QRect slotRect(int slot) const;
    // The scale the body was built at (app scale times reading scale).
    qreal builtScale() const { return _scale; }
    // Builds the document again (a new reading scale).
    void refresh();
    // What a screen reader says for the body: its text without markup, formulas in words and a
    // highlighted gap by its number. Worked out when first asked (the body's accessible name
    // answers with it), not on every build: most bodies are never read aloud.
    QString spokenText() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int preferredWidth = 560;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void rebuild();
    void layoutAt(int width) const;
    // The width the body has, or is about to be given (its size hint's height is taken there).
    int expectedWidth() const;
    void placeWidgets();
    qreal currentScale() const;
    bool slotHeightsChanged() const;

    QString _text;
    std::optional<int> _gap;
    ServiceRegistry& _registry;
    std::unique_ptr<MarkdownDocument> _doc;
    std::vector<QWidget*> _widgets;
    qreal _scale = 1.0;
    bool _builtWithSource = false;
    mutable std::optional<QString> _spoken; // spokenText(), once asked since the last build
    mutable int _laidOutWidth = -1;
    mutable HeightForWidthMemo _heights;
    // What each slot widget answered the document's layout, at the width it was asked with
    // (height -1: not asked yet), to tell a slot that really changed its height.
    struct Answered
    {
        int width = 0;
        int height = -1;
    };
    std::vector<Answered> _answered;
};

} // namespace qm
