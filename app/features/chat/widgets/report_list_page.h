#pragma once
// The body of a moderation tab (reported messages, reported names and pictures): a spinner while
// the first load runs, the load's error with "Retry" when nothing is listed, the tab's own empty
// state, else the report cards in a scrolling column, rebuilt whenever the reports or the busy
// set change (a busy report's card has its actions off).
//
//   QStackedWidget* body = reportListPage(c, QStringLiteral("chat-reports"), empty, Space::l,
//       [c](const qm::api::ChatReportDto& report, bool busy) { return reportCard(c, report, busy); });
//
// The controller gives loading, error (optional text), reports (each with an optional id), busy
// (a set of ids) and load(); the pages are named "<key>-spinner", "<key>-error" and
// "<key>-list" (the empty state keeps the caller's name).
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/retry_state.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "platform/state/rx.h"
#include "widgets/qm_empty_state.h"

#include <QSet>
#include <QStackedWidget>
#include <QString>
#include <QVBoxLayout>

class QVBoxLayout;

namespace qm {

namespace detail {

struct ReportListParts
{
    QStackedWidget* body;
    QWidget* cardsHolder;
    QVBoxLayout* cards;
};
// The four pages of the tab, in the order of ReportListShows.
ReportListParts reportListParts(const QString& key, QMEmptyState* error, QMEmptyState* empty, Space top,
                                QWidget* below);
enum class ReportListShows { spinner, error, empty, list };

} // namespace detail

// `below` (optional) sits under the cards, above the closing stretch ("Show more", say); `top` is
// the column's top margin (the sides and the bottom are Space::l).
template <class C, class CardOf>
QStackedWidget* reportListPage(C* c, const QString& key, QMEmptyState* empty, Space top, CardOf cardOf,
                               QWidget* below = nullptr)
{
    QMEmptyState* error = retryState(
        key + QStringLiteral("-error"), [c]() -> QString { return c->error().value_or(QString()); },
                             [c] { c->launch(c->load()); });
    const detail::ReportListParts parts = detail::reportListParts(key, error, empty, top, below);
    using Shows = detail::ReportListShows;
    bindProperty(parts.body, &QStackedWidget::setCurrentIndex, [c] {
        if (c->loading()) return int(Shows::spinner);
        if (c->error() && c->reports().empty()) return int(Shows::error);
        if (c->reports().empty()) return int(Shows::empty);
        return int(Shows::list);
    });
    QVBoxLayout* cards = parts.cards;
    autorun(parts.cardsHolder, [c, cards, cardOf] {
        const auto list = c->reports();
        const QSet<QString> busy = c->busy();
        clearChatRows(cards);
        for (const auto& report : list)
            cards->addWidget(cardOf(report, report.id && busy.contains(*report.id)));
    });
    return parts.body;
}

} // namespace qm
