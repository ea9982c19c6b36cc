#include "app/features/question_bank/views/question_fixes_views.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/core/shared_ui/tutor_ruling_banner.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/question_bank/controllers/question_fix_edit_controller.h"
#include "app/features/question_bank/controllers/question_fixes_controller.h"
#include "app/features/question_bank/question_labels.h"
#include "app/core/shared_ui/question_option_editors.h"
#include "platform/state/binding.h"
#include "platform/state/job.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "theme/qm_tag_colors.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qm {

namespace {

using Fix = qm::api::QuestionFixDto;
using FixesWeak = std::weak_ptr<QuestionFixesController>;
const QString kLibrary = QStringLiteral("LIBRARY");
const QString kSchool = QStringLiteral("SCHOOL");

QWidget* fixColumn(std::initializer_list<QWidget*> parts, Space gap = Space::xs)
{
    auto* holder = new QWidget;
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(gap));
    for (QWidget* part : parts)
        if (part) v->addWidget(part);
    return holder;
}

QWidget* flagLine(QMIconKind icon, const QString& text, std::optional<QMIconView::ThemeColor> colour,
                  const QString& key)
{
    const QMIconView::ThemeColor tint =
        colour ? *colour
               : QMIconView::ThemeColor([](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); });
    auto* label = pageText(
        text, [tint](const AppTheme& t) { return t.textTheme.bodySmall.withColor(tint(t)); }, key);
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(px(Space::xs));
    h->addWidget(new QMIconView(icon, 16, tint), 0, Qt::AlignTop);
    h->addWidget(label, 1);
    return row;
}

// A small "Changed" tag beside a part of the suggested version that differs from the one now.
QWidget* changedTag(const QString& key)
{
    auto* tag = new QMStatusChip(QStringLiteral("Changed"), QMStatusTone::info, true);
    tag->setObjectName(key);
    return tag;
}

// `before`, when given, is the version now: the parts that differ from it carry a "Changed" tag.
QWidget* version(const QString& label, const std::optional<qm::api::QuestionFixContent>& content,
                 bool withExplanation, const QString& key,
                 const std::optional<qm::api::QuestionFixContent>& before = std::nullopt)
{
    if (!content) return nullptr;
    auto* holder = new QWidget;
    holder->setObjectName(key);
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::xs));
    v->addWidget(pageText(label, pageHintStyle()));
    const QString stem = content->stem.value_or(QString());
    if (before && before->stem.value_or(QString()).trimmed() != stem.trimmed()) {
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::xs));
        h->addWidget(new MarkdownV1View(stem), 1);
        h->addWidget(changedTag(key + QStringLiteral("-changed-stem")), 0, Qt::AlignTop);
        v->addWidget(row);
    } else {
        v->addWidget(new MarkdownV1View(stem));
    }
    const auto options = content->options.value_or(std::vector<qm::api::QuestionFixOption>{});
    const auto earlier = before ? before->options.value_or(std::vector<qm::api::QuestionFixOption>{})
                                : std::vector<qm::api::QuestionFixOption>{};
    std::size_t index = 0;
    for (const auto& option : options) {
        const std::size_t at = index++;
        const bool correct = option.isCorrect.value_or(false);
        auto* mark =
            correct
                ? new QMIconView(QMIconKind::checkCircleFilled, 18, QMIconView::ThemeColor(questionGreen))
                : new QMIconView(QMIconKind::radioEmpty, 18, QMIconView::ThemeColor([](const AppTheme& t) {
                                     return QMTagColorsOf::secondaryText(t);
                                 }));
        if (correct) mark->setAccessibleName(QStringLiteral("Correct"));
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::xs));
        h->addWidget(mark, 0, Qt::AlignTop);
        h->addWidget(new MarkdownV1View(option.body.value_or(QString())), 1);
        if (before) {
            const bool same = at < earlier.size() &&
                              earlier[at].body.value_or(QString()).trimmed() ==
                                  option.body.value_or(QString()).trimmed() &&
                              earlier[at].isCorrect.value_or(false) == correct;
            if (!same) h->addWidget(changedTag(key + QStringLiteral("-changed-option-%1").arg(at)), 0, Qt::AlignTop);
        }
        v->addWidget(row);
    }
    const QString answer = content->correctAnswer.value_or(QString());
    if (options.empty() && !answer.isEmpty()) {
        v->addWidget(pageText(QStringLiteral("Answer"), pageHintStyle()));
        v->addWidget(new MarkdownV1View(answer));
    }
    const QString explanation = content->explanation.value_or(QString());
    if (withExplanation && !explanation.isEmpty()) {
        v->addWidget(pageText(QStringLiteral("Explanation"), pageHintStyle()));
        v->addWidget(new MarkdownV1View(explanation));
    }
    return holder;
}

// The bar beside a returned fix's note, in the tag colour of the theme shown.
class NoteBar : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QMTagColorsOf::tag(activeTheme()).background);
    }
};

QString explanationOf(const std::optional<qm::api::QuestionFixContent>& content)
{
    return content ? content->explanation.value_or(QString()) : QString();
}

QMButton* fixButton(const QString& label, const QString& key, std::function<void()> pressed, bool primary,
                    QMIconKind icon = QMIconKind::none)
{
    auto* button = new QMButton(label, std::move(pressed),
                                primary ? QMButtonVariant::primary : QMButtonVariant::secondary);
    button->setObjectName(key);
    if (icon != QMIconKind::none) button->setIconKind(icon);
    return button;
}

QWidget* equalRow(std::initializer_list<QWidget*> parts)
{
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(px(Space::s));
    int n = 0;
    for (QWidget* part : parts)
        if (part) {
            h->addWidget(part, 1);
            ++n;
        }
    if (n == 0) {
        delete row;
        return nullptr;
    }
    return row;
}

Job<> confirmEveryClassJob(QuestionFixesController* c, Fix fix)
{
    ConfirmDialogRequest request;
    request.title = QStringLiteral("Fix this question for every class?");
    request.text = (fix.remarkUp || fix.remarkDown)
        ? QStringLiteral("Every class that uses this shared question will see the change. Past answers "
                                        "are re-marked: ") +
              QString::number(fix.remarkUp.value_or(0)) +
              QStringLiteral(" up, ") + QString::number(fix.remarkDown.value_or(0)) +
                  QStringLiteral(" down.")
                  : QStringLiteral("Every class that uses this shared question will see the change. Past scores "
                                        "stay as they are.");
    request.cancelLabel = QStringLiteral("Cancel");
    request.confirmLabel = QStringLiteral("Fix for every class");
    auto shown = showConfirmDialog(request);
    const auto answer = co_await std::move(shown);
    if (answer.value_or(false)) co_await c->decide(std::move(fix), true, kLibrary);
}

// The reject dialog: its note, or none when cancelled.
class RejectDialog : public QWidget
{
public:
    RejectDialog(const Fix& fix, OverlayResult<QString> done)
    {
        setObjectName(QStringLiteral("fix-reject-dialog"));
        setMinimumWidth(440);
        setMaximumWidth(520);
        const QString queue = fix.courseTitle ? QStringLiteral("the ") + *fix.courseTitle +
                                                               QStringLiteral(" vetting queue")
                                                               : QStringLiteral("the vetting queue");
        const QString text = QuestionFixesController::questionName(fix) +
                             QStringLiteral(" goes back into ") + queue +
                                            QStringLiteral(" to be checked again. ") +
                                                           fix.proposedByName.value_or(
                                                               QStringLiteral("The tutor who suggested it")) +
                                                               QStringLiteral(" is told, with your note.");
        const QString label =
            QStringLiteral("Why (") + fix.proposedByName.value_or(
                                          QStringLiteral("they")) +
                                          QStringLiteral(" see") + (fix.proposedByName
                                                                    ? QStringLiteral("s") : QString()) +
                                                                    QStringLiteral(" this)");
        QMTextArea* noteArea = textAreaFor(QStringLiteral("fix-reject-note"), label, QString(), 2);
        QPlainTextEdit* note = noteArea->editor();
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("fix-reject-cancel"));
        auto* reject =
            new QMButton(QStringLiteral("Reject"), [done, note] { done.finish(note->toPlainText()); });
        reject->setObjectName(QStringLiteral("fix-reject-confirm"));
        reject->setDestructive(true);
        using namespace layout;
        Column{pageText(QStringLiteral("Reject this fix?"),
                                       [](const AppTheme& t) { return t.textTheme.titleLarge; }),
                        pageText(text, pageBodyStyle(), QStringLiteral("fix-reject-text")),
                                 noteArea, Row{Stretch{}, cancel, reject}.spacing(Space::s)}
                            .spacing(Space::s)
                            .margins(Space::l)
                            .attachTo(this);
    }
};

Job<> confirmRejectJob(QuestionFixesController* c, Fix fix, QString scope)
{
    auto shown = showDialog<QString>(
        [fix](OverlayResult<QString> done) -> QWidget* { return new RejectDialog(fix, done); });
    const auto note = co_await std::move(shown);
    if (note) co_await c->reject(std::move(fix), *note, std::move(scope));
}

QWidget* editRejectRow(QuestionFixesController* c, const FixesWeak& weak, const Fix& fix,
                       const QString& scope, bool mayEdit)
{
    const QString id = fix.id.value_or(QString());
    QMButton* edit = nullptr;
    if (mayEdit && fix.canRevise.value_or(false)) {
        edit = fixButton(
            QStringLiteral("Edit"), QStringLiteral("fix-edit-") + scope + QLatin1Char('-') + id,
                                                   [weak, fix] {
                                                       if (auto held = weak.lock())
                                                           held->launch(held->edit(fix));
                                                   },
                                                   false, QMIconKind::edit);
        bindEnabled(edit, [c, fix] { return !c->isBusy(fix); });
    }
    QMButton* reject = nullptr;
    if (fix.canReject.value_or(false)) {
        reject = fixButton(
            QStringLiteral("Reject"),
                           QStringLiteral("fix-reject-") + scope + QLatin1Char('-') + id,
                                          [weak, fix, scope] {
                                              if (auto held = weak.lock())
                                                  held->launch(confirmRejectJob(held.get(), fix, scope));
                                          },
                                          false, QMIconKind::replay);
        // Two of these can stand on one card (under each scope's fix button): the hint says
        // which scope this one turns the fix down for.
        const QString which = scope == kLibrary ? QStringLiteral("Reject this fix for every class")
                                                                 : QStringLiteral("Reject this fix for this class");
        reject->setToolTip(which);
        reject->setAccessibleName(which);
        bindEnabled(reject, [c, fix] { return !c->isBusy(fix); });
    }
    return equalRow({edit, reject});
}

QWidget* fixCard(QuestionFixesController* c, const FixesWeak& weak, const Fix& fix)
{
    const QString id = fix.id.value_or(QString());
    const bool outdated = fix.outdated.value_or(false);
    const bool fromDispute = c->tutorFirstDisputes && fix.fromDispute.has_value();
    const bool explanationDiffers = explanationOf(fix.current) != explanationOf(fix.proposed);
    const QMIconView::ThemeColor amber(questionAmber);
    const QMIconView::ThemeColor red([](const AppTheme& t) { return t.colorScheme.error; });

    QWidget* disputeRow = nullptr;
    if (fromDispute) {
        auto* chip = new QMStatusChip(QStringLiteral("From a dispute"), QMStatusTone::caution);
        chip->setObjectName(QStringLiteral("fix-from-dispute"));
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(chip);
        h->addStretch(1);
        h->addWidget(pageText(QuestionFixesController::studentsLabel(fix), pageHintStyle(),
                              QStringLiteral("fix-students")));
        disputeRow = row;
    }
    QStringList titleParts;
    if (fix.className) titleParts << *fix.className;
    if (fix.courseTitle) titleParts << *fix.courseTitle;
    auto* title =
        pageText(titleParts.join(QStringLiteral(" · ")), pageTitleStyle(), QStringLiteral("fix-title"));
    auto* by = pageText(QStringLiteral("Suggested by ") + fix.proposedByName.value_or(QStringLiteral("a tutor")) +
                                                       (fromDispute ? QStringLiteral(" · tutor") : QString()),
                                                        pageHintStyle(), QStringLiteral("fix-by"));
    QWidget* banner = nullptr;
    if (fromDispute) {
        banner = new TutorRulingBanner(QuestionFixesController::disputeBanner(fix), QMStatusTone::info,
                                       std::nullopt, fix.fromDispute->comment);
        banner->setObjectName(QStringLiteral("fix-dispute-banner-") + id);
    }
    QWidget* flags = fixColumn(
        {fix.answerChanged.value_or(false)
         ? flagLine(QMIconKind::warning,
                    QStringLiteral("Changes the correct answer"), amber, QStringLiteral("fix-answer-changed"))
                    : nullptr,
                    fix.timesAnswered.value_or(0) > 0
                    ? flagLine(
                          QMIconKind::group, QuestionFixesController::answeredLine(fix), std::nullopt,
                          QStringLiteral("fix-answered"))
                          : nullptr,
                          outdated
                          ? flagLine(
                                QMIconKind::clock,
                                QStringLiteral("The question has changed since. This fix can only be turned down."), red,
                                    QStringLiteral("fix-outdated"))
                                : nullptr,
                                fix.libraryStatus ==
                                    QStringLiteral("REJECTED") && fix.canDecideSchool.value_or(false)
                                    ? flagLine(
                                          QMIconKind::info,
                                          QStringLiteral("An admin or SME said no for every class. You can still fix it for this class."),
                                                         std::nullopt, QStringLiteral("fix-library-declined"))
                                          : nullptr,
                                          fix.schoolStatus ==
                                              QStringLiteral("APPROVED") &&
                                                             fix.canDecideLibrary.value_or(false)
                                              ? flagLine(
                                                    QMIconKind::info,
                                                    QStringLiteral("The school has already fixed it for its own class."),
                                                        std::nullopt, QStringLiteral("fix-school-done"))
                                                    : nullptr});

    auto* buttons = new QWidget;
    auto* bv = new QVBoxLayout(buttons);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->setSpacing(px(Space::xs));
    const bool library = fix.canDecideLibrary.value_or(false);
    const bool school = !fromDispute && fix.canDecideSchool.value_or(false);
    auto everyClass = [weak, fix] {
        if (auto held = weak.lock()) held->launch(confirmEveryClassJob(held.get(), fix));
    };
    auto decide = [weak, fix](bool approve, QString scope) {
        return [weak, fix, approve, scope] {
            if (auto held = weak.lock()) held->launch(held->decide(fix, approve, scope));
        };
    };
    auto approving = [c, fix, outdated](QMButton* b) {
        bindBusy(
            b, [c, fix] { return c->isBusy(fix); }, [outdated] { return !outdated; });
    };
    auto declining = [c, fix](QMButton* b) { bindEnabled(b, [c, fix] { return !c->isBusy(fix); }); };
    if (c->fixReviewActions) {
        if (library) {
            auto* b = fixButton(QStringLiteral("Fix for every class"), QStringLiteral("fix-library-") + id,
                                                                                      everyClass, true);
            b->setFullWidth(true);
            approving(b);
            bv->addWidget(b);
            if (QWidget* row = editRejectRow(c, weak, fix, kLibrary, true)) bv->addWidget(row);
        }
        if (school) {
            auto* b =
                fixButton(QStringLiteral("Fix for this class only"),
                                         QStringLiteral("fix-school-") + id, decide(true, kSchool), true);
            b->setFullWidth(true);
            approving(b);
            bv->addWidget(b);
            if (QWidget* row = editRejectRow(c, weak, fix, kSchool, !library)) bv->addWidget(row);
        }
    } else {
        if (library) {
            auto* yes = fixButton(QStringLiteral("Fix for every class"), QStringLiteral("fix-library-") + id,
                                                                                        everyClass, true);
            approving(yes);
            auto* no = fixButton(QStringLiteral("Not for every class"),
                                                QStringLiteral("fix-library-no-") + id,
                                                               decide(false, kLibrary), false);
            declining(no);
            bv->addWidget(equalRow({yes, no}));
        }
        if (school) {
            auto* yes =
                fixButton(QStringLiteral("Fix for this class only"),
                                         QStringLiteral("fix-school-") + id, decide(true, kSchool), true);
            approving(yes);
            auto* no =
                fixButton(QStringLiteral("Not for this class"), QStringLiteral("fix-school-no-") + id,
                                                                               decide(false, kSchool), false);
            declining(no);
            bv->addWidget(equalRow({yes, no}));
        }
    }
    buttons->setVisible(bv->count() > 0);
    QWidget* footer = fromDispute ? pageText(QuestionFixesController::disputeFooter(fix), pageHintStyle(),
                                             QStringLiteral("fix-dispute-footer"))
                                             : nullptr;
    return pageCard(
        {disputeRow, title, by, banner, flags,
         version(QStringLiteral("Now"), fix.current, explanationDiffers, QStringLiteral("fix-now")),
                 version(QStringLiteral("Suggested"), fix.proposed, explanationDiffers,
                                        QStringLiteral("fix-suggested"), fix.current),
                         buttons, footer},
                 QStringLiteral("fix-card-") + id);
}

QWidget* returnedCard(QuestionFixesController* c, const FixesWeak& weak, const Fix& fix)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QString id = fix.id.value_or(QString());
    const bool outdated = fix.outdated.value_or(false);
    const QString approver =
        fix.revisedByName.value_or(fix.proposedByName.value_or(QStringLiteral("An approver")));
    const QString approverShort = approver.split(spaces, Qt::SkipEmptyParts).mid(0, 2).join(QLatin1Char(' '));
    const QString scope = QuestionFixesController::scopeOfReturned(fix);
    const auto& first = fix.revisedFrom ? fix.revisedFrom : fix.current;
    const bool explanationDiffers = explanationOf(first) != explanationOf(fix.proposed);
    QStringList heading;
    if (fix.courseTitle && !fix.courseTitle->isEmpty()) heading << *fix.courseTitle;
    heading << QStringLiteral("Your fix to ") + QuestionFixesController::questionName(fix).toLower();
    QWidget* note = nullptr;
    const QString decisionNote = fix.decisionNote.value_or(QString()).trimmed();
    if (!decisionNote.isEmpty()) {
        auto* bar = new NoteBar;
        bar->setFixedWidth(3);
        auto* row = new QWidget;
        auto* h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(px(Space::s));
        h->addWidget(bar);
        h->addWidget(pageText(QStringLiteral("\u201C") + decisionNote +
            QStringLiteral("\u201D"), pageBodyStyle(), QStringLiteral("returned-fix-note")), 1);
        note = row;
    }
    QWidget* acceptButton = nullptr;
    if (fix.canAccept.value_or(false)) {
        auto* b = fixButton(
            scope == kLibrary ? QStringLiteral("Accept: fix for every class")
                              : QStringLiteral("Accept: fix for this class"),
                                               QStringLiteral("returned-fix-accept-") + id,
                                                              [weak, fix] {
                                                                  if (auto held = weak.lock())
                                                                      held->launch(held->accept(fix));
                                                              },
                                                              true);
        b->setFullWidth(true);
        bindBusy(
            b, [c, fix] { return c->isBusy(fix); }, [outdated] { return !outdated; });
        acceptButton = b;
    }
    return pageCard({pageText(
        heading.join(QStringLiteral(" · ")), pageTitleStyle(), QStringLiteral("returned-fix-heading")),
        pageText(
            QStringLiteral("Changed by ") + approver, pageHintStyle(), QStringLiteral("returned-fix-by")),
            note,
            outdated
            ? flagLine(QMIconKind::clock,
                       QStringLiteral("The question has changed since. This fix can only be turned down."),
                           QMIconView::ThemeColor([](const AppTheme& t) { return t.colorScheme.error; }),
                           QStringLiteral("fix-outdated"))
                       : nullptr,
                       version(
                           fix.revisedFrom ? QStringLiteral("Your version")
                                           : QStringLiteral("Now"), first, explanationDiffers,
                                                            QStringLiteral("returned-fix-mine")),
                           version(approverShort + QStringLiteral("'s version"), fix.proposed,
                                                                  explanationDiffers,
                                                                  QStringLiteral("returned-fix-theirs")),
                                   pageText(QStringLiteral("Nothing changes for students until you accept."),
                                                           pageHintStyle()),
                                            acceptButton, editRejectRow(c, weak, fix, scope, true)},
                                   QStringLiteral("returned-fix-") + id);
}

} // namespace

QuestionFixesView::QuestionFixesView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<QuestionFixesController>(route))
{
    setObjectName(QStringLiteral("question-fixes-screen"));
    QuestionFixesController* c = _controller.get();
    FixesWeak weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("question-fixes"), {.title = QStringLiteral("Question fixes"), .refresh = [weak] {
        if (auto held = weak.lock()) held->launch(held->load());
    }}, this);
    page->setEmpty(QMIconKind::editNote, QStringLiteral("No fixes are waiting for you."));
    page->column()->addWidget(pageRows(cardList<Fix>([c] { return c->fixes(); },
                                [](const Fix& fix) { return fix.id.value_or(QString()); },
                                [c, weak](const Fix& fix) -> QWidget* {
                                    if (c->fixReviewActions && fix.returnedToMe.value_or(false))
                                        return returnedCard(c, weak, fix);
                                    return fixCard(c, weak, fix);
                                })));
    page->bindMore([c] { return c->hasMore(); }, [c] { return c->loadingMore(); },
                   [weak] {
                       if (auto held = weak.lock()) held->launch(held->loadMore());
                   });
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error()) return ScreenState::failed(*c->error());
        return c->fixes().empty() ? ScreenState::empty() : ScreenState::content();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

// --- The fix editor ----------------------------------------------------------------------------

namespace {

class FixForm : public QWidget
{
public:
    FixForm(QuestionFixEditController* c, std::weak_ptr<QuestionFixEditController> weak, const Fix& fix)
    {
        setObjectName(QStringLiteral("fix-form"));
        const QString to = c->recipientShort();
        const auto proposed = fix.proposed.value_or(qm::api::QuestionFixContent{});
        _mcq = c->isMcq();
        // Each box in its own floating label; the editors are what the form reads.
        auto area = [](const QString& key, const QString& label, const QString& text, int lines,
                       QPlainTextEdit** editor) {
            QMTextArea* field = textAreaFor(key, label, text, lines);
            *editor = field->editor();
            return field;
        };
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::s));
        v->addWidget(area(QStringLiteral("fix-edit-stem"), QStringLiteral("Question"),
                          proposed.stem.value_or(QString()), 5, &_stem));
        if (_mcq) {
            std::vector<EditableQuestionOption> options;
            for (const auto& option : proposed.options.value_or(std::vector<qm::api::QuestionFixOption>{}))
                options.push_back(
                    {option.id, option.body.value_or(QString()), option.isCorrect.value_or(false)});
            if (!options.empty() &&
                std::none_of(options.begin(), options.end(), [](const auto& o) { return o.correct; }))
                options.front().correct = true;
            _options = new QuestionOptionEditors(std::move(options));
            v->addWidget(_options);
        } else {
            v->addWidget(area(QStringLiteral("fix-edit-answer"), QStringLiteral("Correct answer"),
                              proposed.correctAnswer.value_or(QString()), 3, &_answer));
        }
        v->addWidget(area(QStringLiteral("fix-edit-explanation"), QStringLiteral("Explanation"),
                          proposed.explanation.value_or(QString()), 4, &_explanation));
        _note = new QMTextField(QStringLiteral("Note to ") + to);
        _note->setObjectName(QStringLiteral("fix-edit-note"));
        _note->lineEdit()->setObjectName(QStringLiteral("fix-edit-note-input"));
        v->addWidget(_note);
        auto* send = new QMButton(QStringLiteral("Send to ") + to, [this, weak] {
            auto held = weak.lock();
            if (!held) return;
            FixRevision revision;
            revision.stem = _stem->toPlainText();
            revision.explanation = _explanation->toPlainText();
            revision.note = _note->text();
            if (_mcq && _options)
                revision.options = optionRequestsOf(_options->options());
            else if (_answer)
                revision.correctAnswer = _answer->toPlainText();
            held->launch(held->send(std::move(revision)));
        });
        send->setObjectName(QStringLiteral("fix-edit-send"));
        send->setFullWidth(true);
        bindBusy(send, [c] { return c->sending(); });
        v->addWidget(send);
        v->addWidget(pageText(QStringLiteral("Nothing changes for students until ") + to +
                                             QStringLiteral(" accepts."), pageHintStyle()));
    }

private:
    bool _mcq = true;
    QPlainTextEdit* _stem = nullptr;
    QPlainTextEdit* _answer = nullptr;
    QPlainTextEdit* _explanation = nullptr;
    QuestionOptionEditors* _options = nullptr;
    QMTextField* _note = nullptr;
};

} // namespace

QuestionFixEditView::QuestionFixEditView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(findController<QuestionFixEditController>(route, route.param(QStringLiteral("fixId"))))
{
    setObjectName(QStringLiteral("question-fix-edit-screen"));
    QuestionFixEditController* c = _controller.get();
    std::weak_ptr<QuestionFixEditController> weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("fix-edit"), {.title = QStringLiteral("Edit the fix"), .refresh = [weak] {
        if (auto held = weak.lock())
            if (!held->fix.peek()) held->launch(held->find());
    }}, this);
    page->bindTitle([c]() -> QString {
        const auto& fix = c->fix();
        if (!fix || fix->returnedToMe.value_or(false)) return QStringLiteral("Edit the fix");
        return QStringLiteral("Edit ") + c->recipientShort() + QStringLiteral("'s fix");
    });
    auto* holder = new QWidget;
    auto* hv = new QVBoxLayout(holder);
    hv->setContentsMargins(0, 0, 0, 0);
    auto shownId = std::make_shared<QString>(QStringLiteral("\x01"));
    autorun(holder, [c, weak, hv, shownId] {
        const auto& fix = c->fix();
        const QString id = fix ? fix->id.value_or(QString()) : QStringLiteral("\x01");
        if (id == *shownId) return;
        *shownId = id;
        while (QLayoutItem* item = hv->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        if (fix) hv->addWidget(new FixForm(c, weak, *fix));
    });
    page->addHeader(holder);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (!c->fix())
            return ScreenState::failed(c->error().value_or(QStringLiteral("This fix is no longer waiting for you.")));
        return ScreenState::content();
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
