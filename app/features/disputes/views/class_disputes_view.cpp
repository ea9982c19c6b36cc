#include "app/features/disputes/views/class_disputes_view.h"

#include "app/core/attempts/dispute_words.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/features/disputes/controllers/class_disputes_controller.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_status_chip.h"

#include <QVBoxLayout>

namespace qm {

namespace {

using qm::api::ClassDisputeDto;

QWidget* classDisputeCard(ClassDisputesController* c, std::weak_ptr<ClassDisputesController> weak,
                          const ClassDisputeDto& d)
{
    const QString id = d.id.value_or(QString());
    auto* chip =
        new QMStatusChip(ClassDisputesController::chipOf(d, c->tutorFirstOn()),
                         ClassDisputesController::waiting(d) ? QMStatusTone::caution : QMStatusTone::neutral);
    chip->setObjectName(QStringLiteral("class-dispute-status"));
    auto* name = pageText(DisputeWords::nameOf(d.raisedBy, QStringLiteral("A student")), pageTitleStyle(),
                                               QStringLiteral("class-dispute-name"));
    QWidget* messages = nullptr;
    const qint64 count = d.messageCount.value_or(0);
    if (c->messagesOn() && !id.isEmpty()) {
        messages = pageButton(
            count >= 1 ? QStringLiteral("Messages (") + QString::number(count) + QLatin1Char(')')
                       : QStringLiteral("Messages"), QStringLiteral("class-dispute-messages"), [weak, id] {
                             if (auto p = weak.lock()) p->openThread(id);
                         });
    }
    return pageCard(
        {pageRow({name, chip}),
         pageText(ClassDisputesController::lineOf(d), pageHintStyle(), QStringLiteral("class-dispute-line")),
                  messages ? pageRow({messages}) : nullptr},
         QStringLiteral("class-dispute-") + id);
}

} // namespace

ClassDisputesView::ClassDisputesView(const RouteContext& route, QWidget* parent)
    : ClassDisputesView(
          findController<ClassDisputesController>(route, route.param(QStringLiteral("spaceId"))), parent)
{}

ClassDisputesView::ClassDisputesView(std::shared_ptr<ClassDisputesController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("class-disputes-screen"));
    ClassDisputesController* c = _controller.get();
    std::weak_ptr<ClassDisputesController> weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("class-disputes"), {.title = QStringLiteral("Class disputes"), .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::flag, QStringLiteral("No disputes in this class."));
    auto* count = pageText(QString(), pageHintStyle(), QStringLiteral("class-disputes-count"));
    bindText(count, [c]() -> QString {
        const auto* shown = c->list().get();
        if (!shown) return {};
        return QString::number(shown->items.size()) + QStringLiteral(" of ") + QString::number(shown->total) +
                                                                     QStringLiteral(" disputes");
    });
    page->addHeader(count);
    auto* next = pageText(QString(), pageHintStyle(), QStringLiteral("class-disputes-next"));
    auto noteOf = [c] { return ClassDisputesController::nextMoveNote(c->items(), c->tutorFirstOn()); };
    bindText(next, noteOf);
    bindVisible(next, [noteOf] { return !noteOf().isEmpty(); });
    page->addHeader(next);
    page->column()->addWidget(pageRows(cardList<ClassDisputeDto>(
        [c] { return c->items(); }, [](const ClassDisputeDto& d) { return d.id.value_or(QString()); },
        [c, weak](const ClassDisputeDto& d) { return classDisputeCard(c, weak, d); })));
    page->bindMoreOf(c, weak);
    page->bindState([c] { return ScreenState::of(c->list(), c->items().empty()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
