#include "app/features/review/widgets/projector_type.h"

#include "app/core/markdown/markdown_asset_image.h"
#include "app/core/markdown/markdown_document.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/markdown/math_scroll_box.h"
#include "app/core/markdown/question_figure.h"
#include "platform/state/registry.h"
#include "theme/theme_host.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace qm {

namespace {

constexpr int kTypeProjectorTypePreferredWidth = 720;

} // namespace

ProjectorType::ProjectorType(QString source, ProjectorTypeStyle style, QWidget* parent)
    : ProjectorType(std::move(source), std::move(style), ServiceRegistry::instance(), parent)
{}

ProjectorType::ProjectorType(QString source, ProjectorTypeStyle style, ServiceRegistry& registry,
                             QWidget* parent)
    : QWidget(parent), _source(std::move(source)), _style(std::move(style)), _registry(registry)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setFocusPolicy(Qt::NoFocus);
    watchTheme(this, [this] { rebuild(); });
}

ProjectorType::~ProjectorType()
{
    if (_doc) _doc->blockSize = nullptr;
}

void ProjectorType::setSource(const QString& source)
{
    if (source == _source) return;
    _source = source;
    rebuild();
}

void ProjectorType::setStyle(ProjectorTypeStyle style)
{
    _style = std::move(style);
    rebuild();
}

void ProjectorType::setClozeGap(std::optional<int> gap)
{
    if (gap == _gap) return;
    _gap = gap;
    rebuild();
}

QString ProjectorType::plainText() const { return MarkdownV1View::stripToPlainText(_source); }

MarkdownStyle ProjectorType::markdownStyle(const AppTheme& theme, const ProjectorTypeStyle& style,
                                           qreal scale)
{
    MarkdownStyle s = MarkdownStyle::fromTheme(theme, scale);
    TextStyle merged = theme.textTheme.bodyMedium.withSize(style.size)
                           .withWeight(style.weight)
                           .withLineHeight(style.lineHeight);
    if (style.color) merged = merged.withColor(*style.color);
    s.pixelSize = merged.size * scale;
    s.font = merged.font(scale);
    s.lineHeight = style.lineHeight;
    s.text = merged.color;
    return s;
}

void ProjectorType::rebuild()
{
    for (QWidget* w : _widgets)
        delete w;
    _widgets.clear();
    const qreal scale = appTextScale();
    const QString text = MarkdownV1View::unwrapProseMaths(_source);
    _doc = MarkdownDocument::build(text, _gap, markdownStyle(activeTheme(), _style, scale));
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
            w = new MathScrollBox(
                slot.formula.value_or(math::MathFormula::layout(slot.text, slot.mathStyle, _style.size)),
                slot.font, slot.colour, slot.mathStyle == math::MathStyle::Display, this);
            break;
        case MarkdownSlotKind::figure:
            w = new QuestionFigure(*slot.assetId, slot.label, slot.width, slot.height, _registry, this);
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
    _doc->blockSize = [this](int slot, qreal width) -> QSizeF {
        if (slot < 0 || std::size_t(slot) >= _widgets.size() || !_widgets[std::size_t(slot)])
            return {width, 0};
        return {width, qreal(_widgets[std::size_t(slot)]->heightForWidth(int(std::floor(width))))};
    };
    setAccessibleName(plainText());
    _laidOutWidth = -1;
    _heights.clear();
    if (width() > 0) {
        layoutAt(width());
        placeWidgets();
    }
    updateGeometry();
    update();
}

void ProjectorType::layoutAt(int width) const
{
    if (!_doc || width == _laidOutWidth) return;
    _doc->document().setTextWidth(qMax(1, width));
    _laidOutWidth = width;
}

void ProjectorType::placeWidgets()
{
    if (!_doc) return;
    for (std::size_t i = 0; i < _widgets.size(); ++i) {
        if (QWidget* w = _widgets[i]) w->setGeometry(_doc->slotRect(int(i)).toAlignedRect());
    }
}

int ProjectorType::heightForWidth(int width) const
{
    if (!_doc) return 0;
    if (const std::optional<int> known = _heights.find(width)) return *known;
    layoutAt(width);
    const int height = int(std::ceil(_doc->document().size().height()));
    _heights.store(width, height);
    return height;
}

QSize ProjectorType::sizeHint() const
{
    if (!_doc) return {};
    const int w = _laidOutWidth > 0 ? _laidOutWidth : kTypeProjectorTypePreferredWidth;
    return {kTypeProjectorTypePreferredWidth, heightForWidth(w)};
}

QSize ProjectorType::minimumSizeHint() const { return {0, 0}; }

bool ProjectorType::event(QEvent* e)
{
    if (e->type() == QEvent::LayoutRequest && _doc) {
        // A figure finished loading and changed its height: lay out again.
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

void ProjectorType::resizeEvent(QResizeEvent*)
{
    layoutAt(width());
    placeWidgets();
}

void ProjectorType::paintEvent(QPaintEvent* e)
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
