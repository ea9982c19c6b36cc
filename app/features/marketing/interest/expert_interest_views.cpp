#include "app/features/marketing/interest/expert_interest_views.h"

#include "app/core/common/time_labels.h"
#include "app/core/organisation/institutions/marketing_site_service.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/features/marketing/interest/expert_interest_controllers.h"
#include "app/features/marketing/interest/expert_interest_texts.h"
#include "platform/state/registry.h"
#include "widgets/qm_app_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_skeleton.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_area.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kEivPlaceholderHeight = 72;
constexpr int kEivPlaceholderCount = 4;
constexpr int kEivLabelWidth = 84;
constexpr int kEivNoteMinLines = 2;
constexpr int kEivNoteMaxLines = 5;
// When an entry was sent or reviewed, in local time: "5 Mar 2024, 09:05".
const QString kSentPattern = QStringLiteral("d MMM y, HH:mm");

QWidget* eivColumn(Space gap)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(gap));
    return holder;
}

QVBoxLayout* eivLayout(QWidget* holder) { return static_cast<QVBoxLayout*>(holder->layout()); }

QMStatusChip* statusChip(const QString& status)
{
    return new QMStatusChip(interestStatusLabel(status),
                            status == QLatin1String("NEW") ? QMStatusTone::info : QMStatusTone::neutral,
                            true);
}

// A wrapping line of small tags, drawn as one plain-text line per row of tags.
QWidget* tagLine(const QStringList& tags, const QString& name)
{
    auto* line = directoryPlain(tags.join(QStringLiteral("   ")),
                                          directoryColoured(QColor::fromRgba(0xFF3B6FD8), true));
    line->setObjectName(name);
    return line;
}

QWidget* entryRow(const ExpertInterest& entry, std::weak_ptr<ExpertInterestListController> weak,
                  const QDateTime& now)
{
    auto* inner = eivColumn(Space::xxs);
    auto* top = new QHBoxLayout;
    top->addWidget(directoryPlain(entry.fullName, directoryTitle()), 1);
    top->addWidget(statusChip(entry.status), 0, Qt::AlignTop);
    eivLayout(inner)->addLayout(top);
    auto* second = directoryPlain(
        interestRoleWording(entry) +
        QStringLiteral(" · ") + entry.highestQualification +
                       QStringLiteral(" · ") + relativeTime(entry.createdAt.toQDateTime(), now),
                                      directorySecondary());
    second->setObjectName(QStringLiteral("interest-line"));
    eivLayout(inner)->addWidget(second);
    const QStringList tags = interestListTags(entry);
    if (!tags.isEmpty()) eivLayout(inner)->addWidget(tagLine(tags, QStringLiteral("interest-tags")));
    QMCard* card = directoryCard(inner, [weak, entry] {
        if (auto c = weak.lock()) c->open(entry);
    });
    card->setObjectName(QStringLiteral("interest-") + entry.id);
    return card;
}

} // namespace

QWidget* pagerFooter(std::function<qint64()> first, std::function<qint64()> last,
                     std::function<qint64()> total, std::function<bool()> hasPrevious,
                     std::function<bool()> hasNext, std::function<void()> previous,
                     std::function<void()> next)
{
    auto* footer = new QWidget;
    footer->setObjectName(QStringLiteral("pager"));
    auto* back = new QMButton(QStringLiteral("‹ Previous"), previous, QMButtonVariant::text);
    back->setObjectName(QStringLiteral("pager-previous"));
    auto* forward = new QMButton(QStringLiteral("Next ›"), next, QMButtonVariant::text);
    forward->setObjectName(QStringLiteral("pager-next"));
    auto* line = directoryPlain(QString(), directorySecondary());
    line->setObjectName(QStringLiteral("pager-line"));
    line->setAlignment(Qt::AlignCenter);
    bindEnabled(back, hasPrevious);
    bindEnabled(forward, hasNext);
    bindText(line,
             [=]() -> QString { return pagerLine(first(), last(), total(), hasPrevious(), hasNext()); });
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(back);
    row->addWidget(line, 1);
    row->addWidget(forward);
    return footer;
}

ExpertInterestListView::ExpertInterestListView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<ExpertInterestListController>(route))
{
    setObjectName(QStringLiteral("expertInterestListView"));
    ExpertInterestListController* c = _controller.get();
    std::weak_ptr<ExpertInterestListController> weak = _controller;
    Clock* clock = &route.clock();
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload(true);
    };
    auto* page =
        directoryPage({.title = QStringLiteral("Tutor & SME interest"), .refresh = refresh}, nullptr);

    // One choice chip per status; the label carries the status's count once it has entries.
    auto* chipSet = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("interest-chip"));
    std::vector<QMChipSet::Option> options;
    for (const QString& status : interestStatuses())
        options.push_back({status, interestStatusLabel(status)});
    chipSet->setOptions(std::move(options));
    chipSet->onChosen = [weak](const QString& status) {
        if (auto p = weak.lock()) p->setStatus(status);
    };
    bindProperty(chipSet, &QMChipSet::setCurrent, [c] { return c->statusFilter(); });
    for (const QString& status : interestStatuses()) {
        QMChoiceChip* chip = chipSet->chip(status);
        autorun(chip, [chip, c, status] {
            const qint64 n = ExpertInterestCounts::of(c->counts(), status);
            chip->setLabel(n >= 1 ? interestStatusLabel(status) + QStringLiteral(" · ") + QString::number(n)
                                  : interestStatusLabel(status));
        });
    }
    auto* chips = new QWidget;
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, px(Space::s), 0, 0);
    chipRow->addWidget(chipSet, 1);
    page->setHeader(chips);

    QVBoxLayout* column = page->column();
    auto* placeholders = eivColumn(Space::s);
    for (int i = 0; i < kEivPlaceholderCount; ++i) {
        auto* block = new QMSkeleton(std::nullopt, kEivPlaceholderHeight);
        eivLayout(placeholders)->addWidget(block);
    }
    placeholders->setObjectName(QStringLiteral("interest-placeholders"));
    bindVisible(placeholders, [c] { return c->loading() && c->entries().empty(); });
    column->addWidget(placeholders);

    auto* failed = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [weak] {
                                        if (auto p = weak.lock()) p->reload();
                                    });
    failed->setObjectName(QStringLiteral("interest-error"));
    bindText(failed->messageLabel(), [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(failed, [c] { return !c->loading() && c->error() && c->entries().empty(); });
    column->addWidget(failed);

    auto* list = eivColumn(Space::s);
    list->setObjectName(QStringLiteral("interest-list"));
    auto* rows = eivColumn(Space::s);
    autorun(rows, [rows, c, weak, clock] {
        clearLayout(eivLayout(rows));
        for (const ExpertInterest& entry : c->entries())
            eivLayout(rows)->addWidget(entryRow(entry, weak, clock->now()));
    });
    eivLayout(list)->addWidget(rows);
    eivLayout(list)->addWidget(pagerFooter(
        [c] { return c->page() * ExpertInterestListController::pageSize + 1; },
        [c] { return c->page() * ExpertInterestListController::pageSize + qint64(c->entries().size()); },
        [c] { return c->total(); }, [c] { return c->hasPrevious(); }, [c] { return c->hasNext(); },
        [weak] {
            if (auto p = weak.lock()) p->previous();
        },
        [weak] {
            if (auto p = weak.lock()) p->next();
        }));
    bindVisible(list, [c] { return !c->entries().empty(); });
    column->addWidget(list);

    auto* empty = new QMEmptyState(QString(), QMIconKind::inbox);
    empty->setObjectName(QStringLiteral("interest-empty"));
    bindText(empty->messageLabel(), [c]() -> QString {
        return QStringLiteral("No ") + interestStatusLabel(c->statusFilter()).toLower() +
                              QStringLiteral(" entries.");
    });
    bindVisible(empty, [c] { return !c->loading() && !c->error() && c->entries().empty(); });
    column->addWidget(empty);
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

ExpertInterestDetailView::ExpertInterestDetailView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(
          findController<ExpertInterestDetailController>(route, route.param(QStringLiteral("interestId"))))
{
    setObjectName(QStringLiteral("expertInterestDetailView"));
    ExpertInterestDetailController* c = _controller.get();
    std::weak_ptr<ExpertInterestDetailController> weak = _controller;
    auto* page = directoryPage({.title = QStringLiteral("Tutor & SME interest")}, nullptr);
    QMAppBar* bar = page->appBar();
    autorun(bar, [bar, c] {
        const auto& shown = c->entry();
        bar->setTitle(shown && !shown->fullName.isEmpty() ? shown->fullName
                                                          : QStringLiteral("Tutor & SME interest"));
    });
    QVBoxLayout* column = page->column();
    auto* body = eivColumn(Space::m);
    bindVisible(body, [c] { return c->entry().has_value(); });
    column->addWidget(body);

    // The details card, rebuilt from the entry.
    auto* details = eivColumn(Space::s);
    autorun(details, [details, c] {
        clearLayout(eivLayout(details));
        const auto& shown = c->entry();
        if (!shown) return;
        const ExpertInterest& e = *shown;
        auto* top = new QHBoxLayout;
        top->addWidget(
            directoryPlain(QStringLiteral("Tutor or SME: ") + interestRoleWording(e), directoryTitle()), 1);
        QMStatusChip* chip = statusChip(e.status);
        chip->setObjectName(QStringLiteral("interest-detail-status"));
        top->addWidget(chip, 0, Qt::AlignTop);
        eivLayout(details)->addLayout(top);
        const auto lineOf = [details](const QString& label, const QString& value, const QString& name) {
            if (value.isEmpty()) return;
            auto* row = new QHBoxLayout;
            auto* key = directoryPlain(label, directorySecondary());
            key->setFixedWidth(kEivLabelWidth);
            auto* text = directoryPlain(value, directoryBody());
            text->setObjectName(name);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse);
            row->addWidget(key, 0, Qt::AlignTop);
            row->addWidget(text, 1);
            eivLayout(details)->addLayout(row);
        };
        lineOf(QStringLiteral("Email"), e.email.value_or(QString()), QStringLiteral("interest-email"));
        lineOf(QStringLiteral("Phone"), e.phone.value_or(QString()), QStringLiteral("interest-phone"));
        QStringList now;
        if (e.currentRole && !e.currentRole->isEmpty()) now << *e.currentRole;
        if (e.yearsExperience) now << QStringLiteral("%1 years").arg(*e.yearsExperience);
        lineOf(QStringLiteral("Now"), now.join(QStringLiteral(", ")), QStringLiteral("interest-now"));
        lineOf(QStringLiteral("Highest"), e.highestQualification, QStringLiteral("interest-highest"));
        lineOf(QStringLiteral("Sent"), TimeLabels::pattern(e.createdAt.toQDateTime(), kSentPattern),
                              QStringLiteral("interest-sent"));
        if (e.reviewedByName && e.reviewedAt)
            lineOf(QStringLiteral("Reviewed"),
                *e.reviewedByName +
                    QStringLiteral(", ") + TimeLabels::pattern(e.reviewedAt->toQDateTime(), kSentPattern),
                                   QStringLiteral("interest-reviewed"));
        if (!e.courses.empty()) {
            QStringList tags;
            for (const InterestNamed& course : e.courses)
                tags << course.fullLabel() + (course.open ? QString() : QStringLiteral(" · closed"));
            eivLayout(details)->addWidget(
                directoryPlain(QStringLiteral("Courses (tutor)"), directorySecondary()));
            eivLayout(details)->addWidget(tagLine(tags, QStringLiteral("interest-courses")));
        }
        if (!e.disciplines.empty()) {
            QStringList tags;
            for (const InterestNamed& discipline : e.disciplines)
                tags << discipline.name + (discipline.open ? QString() : QStringLiteral(" · closed"));
            eivLayout(details)->addWidget(
                directoryPlain(QStringLiteral("Disciplines (SME)"), directorySecondary()));
            eivLayout(details)->addWidget(tagLine(tags, QStringLiteral("interest-disciplines")));
        }
        if (!e.qualifications.isEmpty()) {
            auto* free = directoryPlain(e.qualifications, directoryBody());
            free->setObjectName(QStringLiteral("interest-qualifications"));
            eivLayout(details)->addWidget(free);
        }
    });
    eivLayout(body)->addWidget(directoryCard(details));

    // The private note.
    eivLayout(body)->addWidget(directoryPlain(QStringLiteral("Private note"), directoryTitle()));
    auto* noteArea = new QMTextArea(QStringLiteral("Note"));
    noteArea->setLines(kEivNoteMinLines, kEivNoteMaxLines);
    noteArea->setMaxLength(ExpertInterestDetailController::noteLimit, QMTextArea::Limit::cut);
    noteArea->editor()->setObjectName(QStringLiteral("interest-note"));
    noteArea->setText(c->note.peek());
    QObject::connect(noteArea, &QMTextArea::textChanged, noteArea, [weak](const QString& text) {
        if (auto p = weak.lock()) p->setNote(text);
    });
    eivLayout(body)->addWidget(noteArea);
    eivLayout(body)->addWidget(directoryPlain(QStringLiteral("Only admins see this."), directorySecondary()));
    auto* save = new QMButton(
        QStringLiteral("Save note"),
                       [weak] {
                           if (auto p = weak.lock()) p->launch(p->saveNote());
                       },
                       QMButtonVariant::text);
    save->setObjectName(QStringLiteral("interest-save-note"));
    bindButtonState(
        save, [c] { return !c->busy(); },
        [c] { return c->busy() == ExpertInterestDetailController::noteAction; });
    eivLayout(body)->addWidget(save, 0, Qt::AlignRight);

    // The status buttons.
    auto* actions = new QHBoxLayout;
    actions->setSpacing(px(Space::s));
    const std::vector<std::pair<QString, QString>> choices{
        {QStringLiteral("CONTACTED"), QStringLiteral("Mark contacted")},
         {QStringLiteral("ACCEPTED"), QStringLiteral("Accept")},
          {QStringLiteral("DECLINED"), QStringLiteral("Decline")},
           {QStringLiteral("SPAM"), QStringLiteral("Spam")}};
    for (const auto& [status, label] : choices) {
        auto* button = new QMButton(
            label,
            [weak, status = status] {
                if (auto p = weak.lock()) p->launch(p->setStatus(status));
            },
            status == QLatin1String("ACCEPTED") ? QMButtonVariant::primary : QMButtonVariant::secondary);
        button->setObjectName(QStringLiteral("interest-action-") + status);
        bindButtonState(
            button, [c, status = status] { return !c->busy() && c->entry() && c->entry()->status != status; },
            [c, status = status] { return c->busy() == status; });
        actions->addWidget(button);
    }
    actions->addStretch(1);
    eivLayout(body)->addLayout(actions);
    eivLayout(body)->addWidget(
        directoryPlain(QStringLiteral("Accepting changes the status only. Once they have an "
                                                             "account, make them an SME or add them to a course's tutor "
                                                             "pool as you do today."),
                                      directorySecondary()));
    column->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

void ExpertInterestListBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    registry->lazyPut<ExpertInterestListController>([registry, navigator] {
        return std::make_shared<ExpertInterestListController>(registry->find<MarketingSiteService>(),
                                                              navigator);
    });
}

void ExpertInterestDetailBinding::dependencies(const RouteContext& route)
{
    ServiceRegistry* registry = &route.services();
    Navigator* navigator = route.navigator;
    const QString id = route.param(QStringLiteral("interestId"));
    std::optional<ExpertInterest> given;
    if (route.arguments.metaType() == QMetaType::fromType<ExpertInterest>())
        given = route.arguments.value<ExpertInterest>();
    registry->lazyPut<ExpertInterestDetailController>(
        [registry, navigator, given] {
            return std::make_shared<ExpertInterestDetailController>(registry->find<MarketingSiteService>(),
                                                                    navigator, given);
        },
        id);
}

} // namespace qm
