#include "app/core/screen/page_frame.h"

#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace qm {

QMIconButton* pageRefreshButton(QWidget* page, std::function<void()> refresh)
{
    auto* again = new QMIconButton(QMIconKind::refresh, QStringLiteral("Refresh"));
    again->setObjectName(QStringLiteral("page-refresh"));
    QObject::connect(again, &QAbstractButton::clicked, page, [refresh] { refresh(); });
    auto* shortcut = new QShortcut(QKeySequence::Refresh, page);
    QObject::connect(shortcut, &QShortcut::activated, page, [refresh] { refresh(); });
    return again;
}

void addPageRefresh(QWidget* page, QMAppBarOptions& options, std::function<void()> refresh)
{
    options.actions.append(pageRefreshButton(page, std::move(refresh)));
}

QWidget* pageSpinner(qreal size)
{
    auto* spinnerPage = new QWidget;
    auto* spinner = new QMSpinner(size);
    spinner->setObjectName(QStringLiteral("page-spinner"));
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(spinner, 0, Qt::AlignHCenter);
    spinnerLayout->addStretch(1);
    return spinnerPage;
}

} // namespace qm
