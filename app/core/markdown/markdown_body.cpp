#include "app/core/markdown/markdown_body.h"

#include "app/core/markdown/markdown_asset_image.h"
#include "app/core/markdown/markdown_document.h"
#include "app/core/markdown/markdown_inline_syntaxes.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/markdown/math_scroll_box.h"
#include "app/core/markdown/question_figure.h"
#include "app/core/markdown/question_text_scale.h"
#include "app/core/seams/question_figure_store.h"
#include "platform/state/registry.h"
#include "theme/theme_host.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace qm {

namespace {

// The body's accessible name is its spoken text, asked for only when a screen reader (or a test)
// reads it. A name set on the body itself still wins.
class MarkdownBodyAccessible : public QAccessibleWidget
{
public:
    explicit MarkdownBodyAccessible(MarkdownBody* body) : QAccessibleWidget(body) {}
    QString text(QAccessible::Text which) const override
    {
        if (which != QAccessible::Name) return QAccessibleWidget::text(which);
        const QString own = widget()->accessibleName();
        return own.isEmpty() ? static_cast<const MarkdownBody*>(widget())->spokenText() : own;
    }
};

QAccessibleInterface* markdownBodyAccessible(const QString&, QObject* object)
{
    if (auto* body = qobject_cast<MarkdownBody*>(object)) return new MarkdownBodyAccessible(body);
    return nullptr;
}

} // namespace

MarkdownBody::MarkdownBody(QString text, std::optional<int> clozeGap, ServiceRegistry& registry,
                           QWidget* parent)
    : QWidget(parent), _text(std::move(text)), _gap(clozeGap), _registry(registry)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::NoFocus);
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(markdownBodyAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    watchTheme(this, [this] { rebuild(); });
}

void MarkdownBody::refresh() { rebuild(); }

QString MarkdownBody::spokenText() const
{
    if (!_spoken) {
        // The highlighted gap is painted only: it is spoken by its own words in the body's text.
        const bool gapShown = _gap && _doc && _doc->gapSlot() >= 0;
        _spoken = MarkdownV1View::stripToPlainText(
            gapShown ? ClozeGapHighlightSyntax::withSpokenGap(_text, *_gap) : _text);
    }
    return *_spoken;
}

MarkdownBody::~MarkdownBody()
{
    if (_doc) _doc->blockSize = nullptr;
}

qreal MarkdownBody::currentScale() const { return appTextScale() * QuestionTextScale::readingScaleAt(this); }

void MarkdownBody::rebuild()
{
    for (QWidget* w : _widgets)
        delete w;
    _widgets.clear();
    _scale = currentScale();
    _doc = MarkdownDocument::build(_text, _gap, MarkdownStyle::fromTheme(activeTheme(), _scale));
    _builtWithSource = QuestionFigureSource::maybeOf(this) != nullptr;
    const bool figures = _registry.isRegistered<QuestionFigureStore>() || _builtWithSource;
    const auto& slots = _doc->slots();
    _widgets.assign(slots.size(), nullptr);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const MarkdownSlot& slot = slots[i];
        QWidget* w = nullptr;
        switch (slot.kind) {
        case MarkdownSlotKind::inlineMath:
        case MarkdownSlotKind::clozeGap:
            break;
        case MarkdownSlotKind::scrollingMath:
            w = new MathScrollBox(slot.formula ? *slot.formula : math::MathFormula::layout(slot.text, slot.mathStyle, 14),
                                  slot.font, slot.colour, slot.mathStyle == math::MathStyle::Display, this);
            break;
        case MarkdownSlotKind::figure:
            if (figures) {
                w = new QuestionFigure(*slot.assetId, slot.label, slot.width, slot.height, _registry, this);
                break;
            }
            w = new MarkdownAssetImage(slot.assetId, slot.label, slot.width, slot.height, _registry, this);
            break;
        case MarkdownSlotKind::image:
            w = new MarkdownAssetImage(std::nullopt, slot.label, slot.width, slot.height, _registry, this);
            break;
        }
        if (w) {
            w->show();
            _widgets[i] = w;
        }
    }
    _answered.assign(slots.size(), Answered{});
    _doc->blockSize = [this](int slot, qreal width) -> QSizeF {
        QWidget* w = slotWidget(slot);
        if (!w) return {width, 0};
        const int asked = int(std::floor(width));
        const int height = w->heightForWidth(asked);
        _answered[std::size_t(slot)] = {asked, height};
        return {width, qreal(height)};
    };
    _spoken.reset();
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    _laidOutWidth = -1;
    _heights.clear();
    // A body already given its place is laid out at once; a new one waits for the width its
    // layout gives it (the 640 pixels of a widget never placed would be laid out for nothing).
    if (testAttribute(Qt::WA_Resized) && width() > 0) {
        layoutAt(width());
        placeWidgets();
    }
    updateGeometry();
    update();
}

QWidget* MarkdownBody::slotWidget(int slot) const
{
    if (slot < 0 || std::size_t(slot) >= _widgets.size()) return nullptr;
    return _widgets[std::size_t(slot)];
}

void MarkdownBody::layoutAt(int width) const
{
    if (!_doc || width == _laidOutWidth) return;
    _doc->document().setTextWidth(qMax(1, width));
    _laidOutWidth = width;
}

QRect MarkdownBody::slotRect(int slot) const
{
    if (!_doc) return {};
    layoutAt(width());
    return _doc->slotRect(slot).toAlignedRect();
}

void MarkdownBody::placeWidgets()
{
    if (!_doc) return;
    for (std::size_t i = 0; i < _widgets.size(); ++i) {
        if (QWidget* w = _widgets[i]) w->setGeometry(_doc->slotRect(int(i)).toAlignedRect());
    }
}

int MarkdownBody::heightForWidth(int width) const
{
    if (!_doc) return 0;
    if (const std::optional<int> known = _heights.find(width)) return *known;
    // The document stays laid out at the width asked for: layouts ask for the width they
    // are about to give.
    layoutAt(width);
    const int height = int(std::ceil(_doc->document().size().height()));
    _heights.store(width, height);
    return height;
}

int MarkdownBody::expectedWidth() const
{
    if (_laidOutWidth > 0) return _laidOutWidth;
    if (testAttribute(Qt::WA_Resized) && width() > 0) return width();
    // Not placed yet: a layout asks the hint before it gives the width. The place it is about to
    // fill is the width of the nearest ancestor already sized, less the margins of the layouts
    // between; laid out at that width, the hint's layout is the one the body is shown with, not
    // one more at a width it never has.
    int margins = 0;
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget()) {
        if (const QLayout* l = w->layout()) {
            const QMargins m = l->contentsMargins();
            margins += m.left() + m.right();
        }
        const QMargins own = w->contentsMargins();
        margins += own.left() + own.right();
        if (w->testAttribute(Qt::WA_Resized) && w->width() > 0) {
            const int guess = w->width() - margins;
            return guess > 0 ? guess : preferredWidth;
        }
        if (w->isWindow()) break;
    }
    return preferredWidth;
}

QSize MarkdownBody::sizeHint() const
{
    if (!_doc) return {};
    return {preferredWidth, heightForWidth(expectedWidth())};
}

QSize MarkdownBody::minimumSizeHint() const { return {0, 0}; }

bool MarkdownBody::slotHeightsChanged() const
{
    for (std::size_t i = 0; i < _widgets.size(); ++i) {
        const Answered& a = _answered[i];
        if (_widgets[i] && a.height >= 0 && _widgets[i]->heightForWidth(a.width) != a.height) return true;
    }
    return false;
}

bool MarkdownBody::event(QEvent* e)
{
    // Showing the slot widgets asks for a layout too; only a slot whose height changed since the
    // document asked it (a figure finished loading) needs the document laid out again.
    if (e->type() == QEvent::LayoutRequest && _doc && slotHeightsChanged()) {
        // A slot widget changed its height (a figure finished loading): lay out again.
        QTextDocument& d = _doc->document();
        d.markContentsDirty(0, d.characterCount());
        _laidOutWidth = -1;
        _heights.clear();
        layoutAt(width());
        placeWidgets();
        updateGeometry();
        update();
    }
    return QWidget::event(e);
}

void MarkdownBody::resizeEvent(QResizeEvent*)
{
    layoutAt(width());
    placeWidgets();
}

void MarkdownBody::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Moved under another reading scale (or a figure source) since it was built.
    const bool source = QuestionFigureSource::maybeOf(this) != nullptr;
    if (!qFuzzyCompare(currentScale(), _scale) || source != _builtWithSource) rebuild();
}

void MarkdownBody::paintEvent(QPaintEvent* e)
{
    if (!_doc) return;
    layoutAt(width());
    QPainter p(this);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = e->rect();
    context.palette = palette();
    context.palette.setColor(QPalette::Text, _doc->style().text);
    _doc->document().documentLayout()->draw(&p, context);
}

} // namespace qm
