#include "app/features/flash/topics/flash_picker_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/flash/topics/flash_choice_widgets.h"
#include "app/features/flash/topics/flash_picker_controller.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"

#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kPickGap = Space::s;

} // namespace

FlashPickerView::FlashPickerView(const RouteContext& route, QWidget* parent)
    : FlashPickerView(findController<FlashPickerController>(route), parent)
{}

FlashPickerView::FlashPickerView(std::shared_ptr<FlashPickerController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    flashpages::holdsFocus(this);
    FlashPickerController* c = _controller.get();
    std::weak_ptr<FlashPickerController> weak = _controller;

    auto* page = new ScreenPage(QStringLiteral("flash-pick"),
                                {.title = c->routeTitle().value_or(QStringLiteral("Flash")),
                                 .retry =
                                     [weak] {
                                         if (auto picker = weak.lock()) picker->load();
                                     },
                                 .gap = kPickGap,
                                 .names = {.view = QStringLiteral("flashPickerView"),
                                           .loading = QStringLiteral("flash-pick-spinner")}},
                                this);
    page->setEmpty(QMIconKind::bolt,
                   QStringLiteral("Nothing to flash from in this subject yet. Topics open as they are taught."));
    QVBoxLayout* list = page->column();

    list->addWidget(flashpages::text(QStringLiteral("What should it cover?"), flashpages::Text::heading));
    auto* whole =
        new flashpages::ChoiceCard(QMIconKind::book, QStringLiteral("Whole course"), QString(), [weak] {
                                       if (auto picker = weak.lock()) picker->startWholeCourse();
                                   });
    whole->card()->setObjectName(QStringLiteral("flash-pick-whole"));
    autorun(whole, [whole, c] {
        c->restricted();
        c->wholeCourseQuestions();
        whole->setSubtitle(c->wholeCourseSubtitle());
        whole->setBusy(c->starting() == FlashPickerController::startingWhole);
        const auto& starting = c->starting();
        whole->setTappable(!starting.has_value(),
                           starting && *starting != FlashPickerController::startingWhole);
    });
    list->addWidget(whole);

    auto* caption = flashpages::text(QStringLiteral("Or a topic"), flashpages::Text::section);
    caption->setContentsMargins(0, px(Space::s), 0, 0);
    bindVisible(caption, [c] { return !c->topics().empty(); });
    list->addWidget(caption);
    list->addWidget(flashpages::rebuilt(
        [c, weak](QVBoxLayout* column) {
            for (const auto& topic : c->topics()) {
                auto* choice = new flashpages::ChoiceCard(
                    QMIconKind::folder, topic.title.value_or(QStringLiteral("Topic")),
                                                             c->topicSubtitle(topic), [weak, topic] {
                                                                 if (auto picker = weak.lock())
                                                                     picker->startTopic(topic);
                                                             });
                const QString id = topic.topicId.value_or(QString());
                if (!id.isEmpty()) choice->card()->setObjectName(QStringLiteral("flash-pick-") + id);
                autorun(choice, [choice, c, id] {
                    const auto& starting = c->starting();
                    choice->setBusy(!id.isEmpty() && starting == id);
                    choice->setTappable(!starting.has_value(), starting && (id.isEmpty() || *starting != id));
                });
                column->addWidget(choice);
            }
        },
        kPickGap));

    auto* more =
        flashpages::moreTopicsButton(QStringLiteral("flash-pick-more"), QMButtonVariant::secondary, c, weak);
    flashpages::endList(list, more, c->loadingMore);

    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(*c->error());
        if (c->isEmpty()) return ScreenState::empty();
        return ScreenState::content();
    });
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
