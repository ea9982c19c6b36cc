#include "widgets/qm_app_bar.h"

#include "theme/theme_host.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

std::function<QList<QWidget*>(QMAppBar*)> QMAppBar::globalActions;
std::function<QWidget*(QMAppBar*)> QMAppBar::impliedLeading;

namespace {
constexpr int appBarTitleInset = 16;
constexpr int appBarLeadingInset = 4;
constexpr int appBarActionsEndInset = 8;
} // namespace

QMAppBar::QMAppBar(const QString& title, QMAppBarOptions options, QWidget* parent)
    : QWidget(parent), _title(title), _bottom(options.bottom)
{
    setObjectName(QStringLiteral("qm-app-bar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolbar = new QWidget(this);
    toolbar->setFixedHeight(toolbarHeight);
    auto* row = new QHBoxLayout(toolbar);
    row->setSpacing(0);

    QWidget* leading = options.leading;
    if (!leading && options.automaticallyImplyLeading && impliedLeading) leading = impliedLeading(this);
    _leading = leading;
    // A leading element that is hidden leaves the title where it stands without one.
    row->setContentsMargins(leading ? appBarLeadingInset : appBarTitleInset, 0, appBarActionsEndInset, 0);
    if (leading) {
        row->addWidget(leading);
        row->addSpacing(appBarTitleInset - appBarLeadingInset);
    }

    QWidget* titleWidget = options.titleContent;
    if (!titleWidget) {
        _titleLabel = new QMLabel(
            title, [](const AppTheme& t) { return t.textTheme.titleLarge.withColor(t.appBar.foreground); });
        _titleLabel->setObjectName(QStringLiteral("qm-app-bar-title"));
        titleWidget = _titleLabel;
    }
    titleWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(titleWidget, 1);

    _placed = options.actions;
    if (options.showGlobalActions && globalActions) _placed += globalActions(this);
    for (QWidget* action : std::as_const(_placed))
        row->addWidget(action);

    column->addWidget(toolbar);
    if (_bottom) column->addWidget(_bottom);
    watchTheme(this);
}

void QMAppBar::setTitle(const QString& title)
{
    _title = title;
    if (_titleLabel) _titleLabel->setText(title);
}

int QMAppBar::preferredHeight() const
{
    // A bottom its page hid (a strip of tabs with one tab or none) takes no height.
    return toolbarHeight + (_bottom && !_bottom->isHidden()
                                ? qMax(0, _bottom->sizeHint().expandedTo(_bottom->minimumSize()).height())
                                : 0);
}

QSize QMAppBar::sizeHint() const { return {QWidget::sizeHint().width(), preferredHeight()}; }

void QMAppBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), activeTheme().appBar.background);
}

} // namespace qm
