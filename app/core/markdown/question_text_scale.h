#pragma once
// QuestionTextScale: question text is drawn at the user's reading scale on top of the app
// scale. It wraps question text; text inside asks readingScaleAt() for the factor, which comes
// from the outermost applied wrapper above it, so nested question text is scaled once.
//
//   auto* scaled = new qm::QuestionTextScale(body);      // the child fills it
//   qreal size = base * qm::appTextScale() * qm::QuestionTextScale::readingScaleAt(body);
//
// Without a registered TextScaleService nothing is applied (factor 1.0). The wrapper follows
// the service's reading scale and signals every change.
#include "platform/state/lifetime.h"

#include <QWidget>

namespace qm {

class ServiceRegistry;

class QuestionTextScale : public QWidget
{
    Q_OBJECT
public:
    explicit QuestionTextScale(QWidget* child, QWidget* parent = nullptr);
    QuestionTextScale(QWidget* child, ServiceRegistry& registry, QWidget* parent = nullptr);
    ~QuestionTextScale() override;

    QWidget* child() const { return _child; }
    // Whether this wrapper follows a reading scale (the service is registered).
    bool following() const { return _following; }
    // Its own factor: the service's reading scale, 1.0 when it follows none.
    double ownScale() const;

    // Whether `place` lies inside a wrapper that follows a reading scale.
    static bool appliedIn(const QWidget* place);
    // The factor that applies at `place`: the outermost following wrapper's, else 1.0.
    static double readingScaleAt(const QWidget* place);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // The size hint of a zero-margin wrapper around `child` alone: the child's own (invalid when
    // there is no child shown).
    static QSize hintOfOnlyChild(const QWidget* child);

Q_SIGNALS:
    void readingScaleChanged();

private:
    QWidget* _child;
    bool _following = false;
    double _scale = 1.0;
    Lifetime _lifetime;
};

} // namespace qm
