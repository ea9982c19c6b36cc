#include "app/core/frame/refreshing_strip.h"

#include "widgets/qm_progress_bar.h"

#include <QVBoxLayout>

namespace qm {

RefreshingStrip::RefreshingStrip(const Observable<bool>& refreshing, const Observable<bool>& loading,
                                 QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("refreshing-strip"));
    setFixedHeight(stripHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _line = new QMProgressBar(std::nullopt, std::nullopt, stripHeight, this);
    layout->addWidget(_line);
    autorun(this, [this, &refreshing, &loading] {
        _showsLine = refreshing.value() && !loading.value();
        _line->setVisible(_showsLine);
        setAccessibleName(_showsLine ? QStringLiteral("Refreshing") : QString());
    });
}

QSize RefreshingStrip::sizeHint() const { return {0, stripHeight}; }

} // namespace qm
