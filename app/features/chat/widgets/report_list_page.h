#pragma once
// The body of a moderation tab (reported messages, reported names and pictures) on the page
// frame's pane: a spinner while the first load runs, the load's error with "Retry" when nothing
// is listed, the tab's own empty state, else the report cards, rebuilt whenever the reports or
// the busy set change (a busy report's card has its actions off).
//
//   ScreenPane* body = reportListPage(c, QStringLiteral("chat-reports"), empty,
//       [c](const qm::api::ChatReportDto& report, bool busy) { return reportCard(c, report, busy); });
//
// The controller gives loading, error (optional text), reports (each with an optional id), busy
// (a set of ids) and load(); the parts are named "<key>-spinner", "<key>-error" (its button
// "<key>-retry") and "<key>-list" (the empty state keeps the caller's name). The column takes
// the tab's whole width, so it lines up with the switches above it.
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/chat/widgets/chat_parts.h"
#include "platform/state/rx.h"
#include "widgets/qm_empty_state.h"

#include <QSet>
#include <QString>
#include <QVBoxLayout>

namespace qm {

template <class C, class CardOf>
ScreenPane* reportListPage(C* c, const QString& key, QMEmptyState* empty, CardOf cardOf)
{
    auto* pane = new ScreenPane(key, {.retry = [c] { c->launch(c->load()); },
                                      .gap = Space::m,
                                      .names = {.loading = key + QStringLiteral("-spinner")}});
    pane->setEmptyWidget(empty);
    auto* cardsHolder = new QWidget;
    auto* cards = new QVBoxLayout(cardsHolder);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(px(Space::m));
    pane->column()->addWidget(cardsHolder);
    autorun(cardsHolder, [c, cards, cardOf] {
        const auto list = c->reports();
        const QSet<QString> busy = c->busy();
        clearChatRows(cards);
        for (const auto& report : list)
            cards->addWidget(cardOf(report, report.id && busy.contains(*report.id)));
        ScreenPane::layOutNow(cards->parentWidget());
    });
    pane->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error() && c->reports().empty()) return ScreenState::failed(c->error().value_or(QString()));
        if (c->reports().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    return pane;
}

} // namespace qm
