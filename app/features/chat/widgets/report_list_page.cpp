#include "app/features/chat/widgets/report_list_page.h"

#include "app/features/chat/widgets/chat_parts.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace qm::detail {

ReportListParts reportListParts(const QString& key, QMEmptyState* error, QMEmptyState* empty, Space top,
                                QWidget* below)
{
    auto* body = new QStackedWidget;
    auto* spinnerBox = chatSpinnerPage(key + QStringLiteral("-spinner"));
    auto* scroll = new QScrollArea;
    scroll->setObjectName(key + QStringLiteral("-list"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(px(Space::l), px(top), px(Space::l), px(Space::l));
    column->setSpacing(px(Space::m));
    auto* cardsHolder = new QWidget;
    auto* cards = new QVBoxLayout(cardsHolder);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(px(Space::m));
    column->addWidget(cardsHolder);
    if (below) column->addWidget(below);
    column->addStretch();
    scroll->setWidget(content);
    body->addWidget(spinnerBox);
    body->addWidget(error);
    body->addWidget(empty);
    body->addWidget(scroll);
    return {body, cardsHolder, cards};
}

} // namespace qm::detail
