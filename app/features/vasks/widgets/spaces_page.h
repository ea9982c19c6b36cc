#pragma once
// The page frame that the class-space, provider, wallet and subscription pages share: the centred
// page list with its spacing, the body pages (spinner, error with its action, list) and the
// desktop's pull to refresh (a refresh button in the app bar, F5 and Ctrl+R). Their text, cards
// and dialog surfaces are in app/core/shared_ui/spaces_parts.h.
//
//   auto page = qm::spacesScrollList(QStringLiteral("wallet-list"));   // page.scroll, page.list
//   page.list->addWidget(qm::spacesText(u"Balance"_s, qm::spacesStyle::labelLarge()));
//   QWidget* refresh = qm::spacesRefreshAction(this, u"wallet-refresh"_s, [weak] { ... });
#include "app/core/shared_ui/spaces_parts.h"

#include <QString>

#include <functional>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace qm {

class QMAppBar;

struct SpacesScrollList
{
    QScrollArea* scroll = nullptr;
    QVBoxLayout* list = nullptr; // cards one under the other, 8 apart
};
// A scroll area whose content is a column at most 760 wide, centred, 16 from the edges.
SpacesScrollList spacesScrollList(const QString& objectName, QWidget* parent = nullptr);
// A centred spinner page.
QWidget* spacesSpinnerPage(const QString& objectName, QWidget* parent = nullptr);
// A page with a message centred in it, the page margin from the edges.
QWidget* spacesMessagePage(const QString& objectName, const QString& message, QWidget* parent = nullptr);
// A page that says why nothing could be read: the text `message` gives (followed as it changes),
// centred, over a "Try again" text button named `retryName` that runs `retry`.
QWidget* spacesRetryPage(const QString& objectName, const QString& retryName,
                         std::function<QString()> message, std::function<void()> retry,
                         QWidget* parent = nullptr);

// The desktop's pull to refresh on `page`: F5 and Ctrl+R run `refresh`; the returned refresh
// button (for the app bar's actions) runs it too.
QWidget* spacesRefreshAction(QWidget* page, const QString& objectName, std::function<void()> refresh);
// The page's app bar: `title` and, as its action, the refresh button of spacesRefreshAction
// (named `refreshName`).
QMAppBar* spacesAppBar(QWidget* page, const QString& title, const QString& refreshName,
                       std::function<void()> refresh);

} // namespace qm
