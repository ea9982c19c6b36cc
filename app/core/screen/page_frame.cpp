#include "app/core/screen/page_frame.h"

#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"

#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace qm {

void addRefreshKeys(QWidget* page, std::function<void()> refresh)
{
    // One shortcut with every key: two shortcuts on one key would be ambiguous and neither
    // would fire.
    QList<QKeySequence> keys{QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)};
    for (const QKeySequence& platform : QKeySequence::keyBindings(QKeySequence::Refresh))
        if (!keys.contains(platform)) keys.append(platform);
    auto* shortcut = new QShortcut(page);
    shortcut->setKeys(keys);
    QObject::connect(shortcut, &QShortcut::activated, page, [refresh = std::move(refresh)] { refresh(); });
}

QMIconButton* pageRefreshButton(QWidget* page, std::function<void()> refresh)
{
    auto* again = new QMIconButton(QMIconKind::refresh, QStringLiteral("Refresh"));
    again->setObjectName(QStringLiteral("page-refresh"));
    QObject::connect(again, &QAbstractButton::clicked, page, [refresh] { refresh(); });
    addRefreshKeys(page, std::move(refresh));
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
