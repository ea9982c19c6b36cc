#include "app/features/notices/views/space_notices_view.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/notice_kit.h"
#include "app/features/notices/controllers/space_notices_controller.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "widgets/qm_card.h"
#include "widgets/qm_spinner.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kSpaceCardPadding = 16;
constexpr int kSpaceLoadMoreDistance = 200;

class SpaceNoticeCardRow : public QWidget
{
public:
    SpaceNoticeCardRow(const qm::api::NoticeDto& notice, std::weak_ptr<SpaceNoticesController> controller)
    {
        _title = noticeText(QString(), noticeTitleSmall());
        _when = noticeText(QString(), noticeSmallSecondary());
        _when->setWordWrap(false);
        _body = noticeText(QString(), noticeBody());
        _body->setMaxLines(2);
        _answered = noticeText(QStringLiteral("Quillmere answered you"), noticePrimaryLabel());
        _replied = noticeText(QStringLiteral("You replied"), noticeLabelSecondary());
        auto* inner = new QWidget;
        auto* v = new QVBoxLayout(inner);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::xs));
        v->addWidget(noticeRow({_title, _when}, 0, Space::s));
        v->addWidget(_body);
        v->addWidget(_answered);
        v->addWidget(_replied);
        _card = noticeCard(inner, kSpaceCardPadding, [this, controller] {
            if (auto c = controller.lock()) c->open(_notice);
        });
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(_card);
        show(notice);
    }
    void show(const qm::api::NoticeDto& notice)
    {
        _notice = notice;
        _card->setObjectName(QStringLiteral("space-notice-") + notice.id.value_or(QString()));
        _title->setPlainText(notice.title.value_or(QString()));
        _when->setPlainText(notice.sentAt
                                ? TimeLabels::when(notice.sentAt->toQDateTime(), Clock::instance().now())
                                : QString());
        _when->setVisible(notice.sentAt.has_value());
        _body->setPlainText(notice.body.value_or(QString()));
        const bool answered = notice.hasUnreadAnswer.value_or(false);
        _answered->setVisible(answered);
        _replied->setVisible(!answered && notice.myMessageCount.value_or(0) > 0);
    }

private:
    qm::api::NoticeDto _notice;
    QMCard* _card;
    NoticeLabel* _title;
    NoticeLabel* _when;
    NoticeLabel* _body;
    NoticeLabel* _answered;
    NoticeLabel* _replied;
};

} // namespace

SpaceNoticesView::SpaceNoticesView(const RouteContext& route, QWidget* parent)
    : SpaceNoticesView(findController<SpaceNoticesController>(route), parent)
{}

SpaceNoticesView::SpaceNoticesView(std::shared_ptr<SpaceNoticesController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("space-notices-view"));
    SpaceNoticesController* c = _controller.get();
    std::weak_ptr<SpaceNoticesController> weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("space-notices"),
                                {.title = QStringLiteral("Notices"),
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->reload();
                                     },
                                 .names = {.view = QStringLiteral("space-notices-page"),
                                           .more = QStringLiteral("space-notices-show-more")}},
                                this);
    page->setEmpty(QMIconKind::campaign, QStringLiteral("No notices here yet."));
    auto* cards = bindList(
        c->notices,
        ListRows<qm::api::NoticeDto>{
            .key = [](const qm::api::NoticeDto& n) { return n.id.value_or(QString()); },
            .create = [weak](const qm::api::NoticeDto& n) -> QWidget* {
                return new SpaceNoticeCardRow(n, weak);
            },
            .update = [](QWidget* row,
                         const qm::api::NoticeDto& n) { static_cast<SpaceNoticeCardRow*>(row)->show(n); },
        });
    cards->rowLayout()->setSpacing(px(Space::s));
    page->column()->addWidget(cards);
    auto* more = new QMSpinner(24, 3);
    more->setObjectName(QStringLiteral("space-notices-more"));
    bindVisible(more, [c] { return c->morePages(); });
    page->column()->addWidget(more, 0, Qt::AlignHCenter);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(c->error().value_or(QString()));
        if (c->notices().empty()) return ScreenState::empty();
        return ScreenState::content();
    });
    // Near the end of the list the next page loads; so does a list too short to scroll.
    QScrollBar* bar = page->scroll()->verticalScrollBar();
    auto nearEnd = [weak, bar] {
        auto p = weak.lock();
        if (!p || !p->morePages()) return;
        if (bar->value() >= bar->maximum() - kSpaceLoadMoreDistance) p->more();
    };
    connect(bar, &QScrollBar::valueChanged, this, nearEnd);
    connect(bar, &QScrollBar::rangeChanged, this, nearEnd);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
