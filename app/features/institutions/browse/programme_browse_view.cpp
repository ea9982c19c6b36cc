#include "app/features/institutions/browse/programme_browse_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/core/shared_ui/institution_site_card.h"
#include "app/features/institutions/bindings/institution_bindings.h"
#include "app/features/institutions/browse/programme_browse_controller.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/app_config.h"

namespace qm {

namespace {

using Controller_ = ProgrammeBrowseDetailController;
using ProgrammeWeak = std::weak_ptr<Controller_>;
constexpr int kPbvDialogWidth = 420;
constexpr int kPbvSheetWidth = 480;

QWidget* pbvColumn(Space gap)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(gap));
    return holder;
}

QVBoxLayout* pbvLayout(QWidget* holder) { return static_cast<QVBoxLayout*>(holder->layout()); }

// Suggestions under a field: a wrapping row of chips that replace the field's text; the chip
// whose suggestion the field holds shows as chosen.
QWidget* suggestionRow(const QStringList& values, QMTextField* field, const QString& name)
{
    auto* row = new QWidget;
    row->setObjectName(name);
    auto* layout = new QMFlowLayout(row, px(Space::xs));
    layout->setContentsMargins(0, 0, 0, 0);
    for (const QString& value : values) {
        auto* chip = new QMChoiceChip(value, [field, value] { field->setText(value); });
        chip->setObjectName(name + QStringLiteral("-") + value);
        const auto follow = [chip, value](const QString& text) {
            chip->setSelected(text.trimmed() == value);
        };
        QObject::connect(field, &QMTextField::textChanged, chip, follow);
        follow(field->text());
        layout->addWidget(chip);
    }
    row->setVisible(!values.isEmpty());
    return row;
}

class AskClassDialog : public QWidget
{
public:
    AskClassDialog(OverlayResult<bool> done, std::shared_ptr<Controller_> controller)
        : _done(done), _controller(std::move(controller))
    {
        setObjectName(QStringLiteral("ask-dialog"));
        setMinimumWidth(kPbvDialogWidth);
        Controller_* c = _controller.get();
        auto* title = directoryPlain(QStringLiteral("Ask for a class"), directoryPageTitle());
        _level = new QMTextField(QStringLiteral("Level"), QStringLiteral("200 Level"));
        _level->lineEdit()->setObjectName(QStringLiteral("ask-level"));
        _semester = new QMTextField(QStringLiteral("Semester (optional)"), QStringLiteral("First semester"));
        _semester->lineEdit()->setObjectName(QStringLiteral("ask-semester"));
        auto* error = directoryPlain(QString(), directoryError());
        error->setObjectName(QStringLiteral("ask-error"));
        bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
        bindVisible(error, [c] { return c->error().has_value(); });
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("ask-cancel"));
        auto* send = new QMButton(QStringLiteral("Ask"), [this] { submit(); });
        send->setObjectName(QStringLiteral("ask-send"));
        bindEnabled(send, [c] { return !c->asking(); });
        QObject::connect(_level, &QMTextField::submitted, this, [this] { submit(); });
        QObject::connect(_semester, &QMTextField::submitted, this, [this] { submit(); });
        using namespace layout;
        Column{title,
               _level,
               suggestionRow(c->knownLevels(), _level, QStringLiteral("ask-level-suggestion")), _semester,
                             suggestionRow(c->knownSemesters(), _semester,
                                           QStringLiteral("ask-semester-suggestion")),
                                           error, Row{Stretch{1}, cancel, send}.spacing(Space::s)}
                                 .spacing(Space::m)
                                 .margins(Space::xl, Space::xl, Space::xl, Space::l)
                                 .attachTo(this);
        _level->lineEdit()->setFocus(Qt::OtherFocusReason);
    }

private:
    void submit()
    {
        if (_controller->asking.peek()) return;
        _controller->launch(ask(_controller.get(), _level->text(), _semester->text(), _done));
    }

    static Job<> ask(Controller_* c, QString level, QString semester, OverlayResult<bool> done)
    {
        auto sent = c->askForClass(level, semester);
        const bool ok = co_await std::move(sent);
        if (ok && !done.isDone()) done.finish(true);
    }

    OverlayResult<bool> _done;
    std::shared_ptr<Controller_> _controller;
    QMTextField* _level;
    QMTextField* _semester;
};

class SiteSheet : public QWidget
{
public:
    explicit SiteSheet(std::shared_ptr<Controller_> controller) : _controller(std::move(controller))
    {
        setObjectName(QStringLiteral("site-sheet"));
        setMinimumWidth(kPbvSheetWidth);
        Controller_* c = _controller.get();
        ProgrammeWeak weak = _controller;
        auto* heading = directoryPlain(QString::fromUtf8(config::siteDomain), directoryPageTitle());
        auto* spinner = new QMSpinner;
        auto* error = directoryPlain(QString(), directoryError());
        error->setObjectName(QStringLiteral("site-sheet-error"));
        bindText(error, [c]() -> QString {
            return c->siteError().value_or(QStringLiteral("This class cannot be shown on the site."));
        });

        auto* body = pbvColumn(Space::s);
        auto* classLine = directoryPlain(QString(), directoryTitle());
        classLine->setObjectName(QStringLiteral("site-class-line"));
        bindText(classLine,
                 [c]() -> QString { return c->siteSwitch() ? c->siteSwitch()->classLine() : QString(); });
        // The switch follows the sheet's state holder, never the press itself.
        auto* toggle = new QMSwitchRow(siteSwitchHeading(), QString());
        toggle->setObjectName(QStringLiteral("site-class-switch"));
        toggle->setCheckable(true);
        QMLabel* reason = toggle->secondaryLabel();
        reason->setObjectName(QStringLiteral("site-reason"));
        autorun(toggle, [toggle, reason, c] {
            const auto& s = c->siteSwitch();
            toggle->setSecondary(s ? s->reasonLine() : QString());
            reason->setStyleOf(s && s->switchedOn && s->shown ? directoryBody() : directorySecondary());
            toggle->setChecked(s && s->switchedOn);
            toggle->setEnabled(s && (s->listable || s->switchedOn) && !c->siteSaving());
        });
        QObject::connect(toggle, &QAbstractButton::clicked, toggle, [toggle, weak](bool on) {
            toggle->setChecked(!on);
            if (auto p = weak.lock()) p->launch(p->setSiteShown(on));
        });
        auto* school = directoryPlain(QString(), directorySecondary());
        school->setObjectName(QStringLiteral("site-school-line"));
        bindText(school,
                 [c]() -> QString { return c->siteSwitch() ? c->siteSwitch()->schoolLine() : QString(); });
        pbvLayout(body)->addWidget(classLine);
        pbvLayout(body)->addWidget(toggle);
        pbvLayout(body)->addWidget(school);

        // One stack for the three states: the sheet is sized when it opens, so it takes the
        // height of the tallest state from the start.
        auto* waiting = new QWidget;
        auto* waitingLayout = new QVBoxLayout(waiting);
        waitingLayout->setContentsMargins(0, 0, 0, 0);
        waitingLayout->addWidget(spinner, 0, Qt::AlignCenter);
        auto* states = new QStackedWidget;
        states->setMinimumHeight(states->fontMetrics().lineSpacing() * 6);
        states->addWidget(waiting);
        states->addWidget(error);
        states->addWidget(body);
        autorun(states, [states, c] {
            states->setCurrentIndex(c->siteLoading() ? 0 : c->siteSwitch() ? 2 : 1);
        });

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(px(Space::xl), px(Space::l), px(Space::xl), px(Space::xl));
        layout->setSpacing(px(Space::m));
        layout->addWidget(heading);
        layout->addWidget(states);
    }

private:
    std::shared_ptr<Controller_> _controller;
};

Job<> pbvAsk(std::shared_ptr<Controller_> controller)
{
    controller->error.set(std::nullopt);
    auto shown = showDialog<bool>(
        [controller](OverlayResult<bool> done) -> QWidget* { return new AskClassDialog(done, controller); });
    co_await std::move(shown);
}

Job<> pbvSite(std::shared_ptr<Controller_> controller, QString spaceId)
{
    controller->launch(controller->loadSiteClass(spaceId));
    auto shown = showBottomSheet<bool>(
        [controller](OverlayResult<bool>) -> QWidget* { return new SiteSheet(controller); });
    co_await std::move(shown);
    controller->closeSite();
}

QWidget* stageBlock(const StageJoinRow& row, Controller_* c, ProgrammeWeak weak)
{
    auto* inner = pbvColumn(Space::s);
    auto* header = new QHBoxLayout;
    header->addWidget(directoryPlain(row.title, directoryTitle()), 1);
    QStringList labels;
    if (row.levelLabel) labels << *row.levelLabel;
    if (row.semesterLabel) labels << *row.semesterLabel;
    if (!labels.isEmpty()) {
        // The stage's level on one line beside its title: a short label, never squeezed to wrap.
        auto* level = directoryPlain(labels.join(QStringLiteral(" · ")), directorySecondary());
        level->setObjectName(QStringLiteral("stage-level"));
        level->setWordWrap(false);
        header->addWidget(level);
    }
    pbvLayout(inner)->addLayout(header);
    if (row.hasClass()) {
        for (const StageClassOption& option : row.options) {
            auto* line = new QWidget;
            line->setObjectName(QStringLiteral("stage-class-") + option.spaceId);
            auto* lineLayout = new QHBoxLayout(line);
            lineLayout->setContentsMargins(0, 0, 0, 0);
            lineLayout->setSpacing(px(Space::s));
            auto* text = new QVBoxLayout;
            text->setSpacing(px(Space::xxs));
            text->addWidget(directoryPlain(option.title, directoryBody()));
            if (option.academicPeriod)
                text->addWidget(directoryPlain(*option.academicPeriod, directorySecondary()));
            if (!option.joinable) {
                auto* closed =
                    directoryPlain(QStringLiteral("Not open for joining yet"), directorySecondary());
                closed->setObjectName(QStringLiteral("stage-class-closed"));
                text->addWidget(closed);
            } else if (option.approvalRequired) {
                auto* approval = directoryPlain(QStringLiteral("Approval required to join"),
                                                               cautionStyle(directoryColoured(kDirectoryAmber)));
                approval->setObjectName(QStringLiteral("stage-class-approval"));
                text->addWidget(approval);
            }
            lineLayout->addLayout(text, 1);
            if (c->offersSiteMenu()) {
                auto* menu = new QMIconButton(QMIconKind::moreVert, QString::fromUtf8(config::siteDomain));
                menu->setObjectName(QStringLiteral("site-menu-") + option.spaceId);
                const QString spaceId = option.spaceId;
                QObject::connect(menu, &QAbstractButton::clicked, menu, [weak, spaceId] {
                    if (auto p = weak.lock()) p->launch(pbvSite(p, spaceId));
                });
                lineLayout->addWidget(menu, 0, Qt::AlignVCenter);
            }
            auto* join = new QMButton(
                QStringLiteral("Join"),
                               [weak, option] {
                                   if (auto p = weak.lock()) p->joinClass(option);
                               },
                               QMButtonVariant::secondary);
            join->setObjectName(QStringLiteral("stage-join-") + option.spaceId);
            join->setCompact(true);
            join->setEnabled(option.joinable);
            lineLayout->addWidget(join, 0, Qt::AlignVCenter);
            pbvLayout(inner)->addWidget(line);
        }
    } else {
        pbvLayout(inner)->addWidget(
            directoryPlain(QStringLiteral("No class running yet."), directorySecondary()));
        const std::optional<QString> stageId = row.stageId;
        auto* ask = new QMButton(
            QStringLiteral("Ask for this class"),
                           [weak, stageId] {
                               if (auto p = weak.lock()) p->launch(p->requestStage(stageId));
                           },
                           QMButtonVariant::secondary);
        ask->setObjectName(QStringLiteral("stage-ask-") + stageId.value_or(QStringLiteral("programme")));
        ask->setCompact(true);
        bindProperty(ask, &QMButton::setBusy, c->asking);
        pbvLayout(inner)->addWidget(ask, 0, Qt::AlignLeft);
    }
    QMCard* card = directoryCard(inner);
    card->setObjectName(QStringLiteral("stage-") + row.stageId.value_or(QStringLiteral("programme")));
    return card;
}

} // namespace

ProgrammeBrowseDetailView::ProgrammeBrowseDetailView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<Controller_>(route, ProgrammeBrowseDetailBinding::tagOf(route)))
{
    setObjectName(QStringLiteral("programmeBrowseDetailView"));
    Controller_* c = _controller.get();
    ProgrammeWeak weak = _controller;
    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page = directoryPage({.title = QStringLiteral("Programme"), .refresh = refresh}, nullptr);
    QVBoxLayout* column = page->column();
    auto* error = directoryPlain(QString(), directoryError());
    error->setObjectName(QStringLiteral("programme-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);
    auto* title = directoryPlain(QString(), directoryPageTitle());
    title->setObjectName(QStringLiteral("programme-title"));
    bindText(title, c->title);
    bindVisible(title, [c] { return !c->title().isEmpty(); });
    column->addWidget(title);
    auto* subtitle = directoryPlain(QString(), directorySecondary());
    subtitle->setObjectName(QStringLiteral("programme-subtitle"));
    bindText(subtitle, [c]() -> QString { return c->subtitle().value_or(QString()); });
    bindVisible(subtitle, [c] { return c->subtitle().has_value(); });
    column->addWidget(subtitle);
    auto* intro = directoryPlain(QString(), directorySecondary());
    bindText(intro, [c]() -> QString {
        return c->hasStages()
            ? QStringLiteral("These are the stages and the classes running for each. Join yours, or ask "
                                               "for a class — when five students ask for the same one, we create it and "
                                               "you are all in.")
            : QStringLiteral("Join the class if it is running, or ask for it — when five students ask, "
                                               "we create it and you are all in.");
    });
    column->addWidget(intro);
    auto* ask = directoryTextButton(QStringLiteral("Ask for a class"), QMIconKind::add, [weak] {
        if (auto p = weak.lock()) p->launch(pbvAsk(p));
    });
    ask->setObjectName(QStringLiteral("ask-for-class"));
    bindVisible(ask, c->hasStages);
    column->addWidget(ask, 0, Qt::AlignLeft);

    auto* blocks = pbvColumn(Space::s);
    autorun(blocks, [blocks, c, weak] {
        clearLayout(pbvLayout(blocks));
        for (const StageJoinRow& row : c->rows())
            pbvLayout(blocks)->addWidget(stageBlock(row, c, weak));
    });
    column->addWidget(blocks);
    auto* empty =
        new QMEmptyState(QStringLiteral("This programme has no stages yet."), QMIconKind::hierarchy);
    empty->setObjectName(QStringLiteral("programme-empty"));
    bindVisible(empty, [c] { return c->rows().empty(); });
    column->addWidget(empty);
    column->addStretch(1);

    followLoading(page, c->loading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
