#include "app/core/markdown/question_text_scale.h"

#include "app/core/preferences/text_scale_service.h"
#include "platform/state/registry.h"

#include <QVBoxLayout>

namespace qm {

QuestionTextScale::QuestionTextScale(QWidget* child, QWidget* parent)
    : QuestionTextScale(child, ServiceRegistry::instance(), parent)
{}

QuestionTextScale::QuestionTextScale(QWidget* child, ServiceRegistry& registry, QWidget* parent)
    : QWidget(parent), _child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (_child) layout->addWidget(_child);
    if (auto service = registry.findOrNull<TextScaleService>()) {
        _following = true;
        _scale = service->questionScale().peek();
        // The service outlives every page; the subscription ends with this wrapper.
        service->questionScale().subscribe(_lifetime, [this](const double& scale) {
            if (_scale == scale) return;
            _scale = scale;
            Q_EMIT readingScaleChanged();
        });
    }
}

QuestionTextScale::~QuestionTextScale() = default;

double QuestionTextScale::ownScale() const { return _following ? _scale : 1.0; }

bool QuestionTextScale::appliedIn(const QWidget* place)
{
    for (const QWidget* w = place ? place->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (const auto* scale = qobject_cast<const QuestionTextScale*>(w); scale && scale->following())
            return true;
    }
    return false;
}

double QuestionTextScale::readingScaleAt(const QWidget* place)
{
    double factor = 1.0;
    for (const QWidget* w = place; w; w = w->parentWidget()) {
        if (const auto* scale = qobject_cast<const QuestionTextScale*>(w); scale && scale->following()) {
            factor = scale->ownScale();
        }
    }
    return factor;
}

bool QuestionTextScale::hasHeightForWidth() const { return _child && _child->hasHeightForWidth(); }

int QuestionTextScale::heightForWidth(int width) const
{
    return _child ? _child->heightForWidth(width) : QWidget::heightForWidth(width);
}

QSize QuestionTextScale::sizeHint() const
{
    const QSize forwarded = hintOfOnlyChild(_child);
    return forwarded.isValid() ? forwarded : QWidget::sizeHint();
}

QSize QuestionTextScale::hintOfOnlyChild(const QWidget* child)
{
    // A wrapper that adds nothing around its child hints the child's size. (Through its layout,
    // the hint's height would be asked again at the hint's width, and a text whose width is still
    // to come would be laid out once more, at a width it is never shown at.)
    if (!child || child->isHidden()) return {};
    return child->sizeHint().expandedTo(child->minimumSize()).boundedTo(child->maximumSize());
}

} // namespace qm
