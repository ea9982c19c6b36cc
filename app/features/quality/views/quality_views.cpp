#include "app/features/quality/views/quality_views.h"

#include "app/core/attempts/dispute_words.h"
#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/navigation/routes.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/difficulty_words.h"
#include "app/core/shared_ui/manage_fold_tab_strip.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/core/shared_ui/queue_item_parts.h"
#include "app/core/shared_ui/segment_bar.h"
#include "app/core/shared_ui/tutor_ruling_banner.h"
#include "app/features/quality/controllers/quality_controllers.h"
#include "app/features/quality/controllers/sme_queue_controller.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_expandable_tile.h"
#include "widgets/qm_radio_group.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

void fillQualityPage(QWidget* view, ScreenPage* page)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

QString count(qint64 n, const QString& one, const QString& many)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

QMTextField* noteField(const QString& label, const QString& key, const QString& text,
                       std::function<void(const QString&)> changed)
{
    auto* field = new QMTextField(label);
    field->setObjectName(key);
    field->lineEdit()->setObjectName(key + QStringLiteral("-input"));
    field->setText(text);
    QObject::connect(field, &QMTextField::textChanged, field, std::move(changed));
    return field;
}

// --- The expert's queue ------------------------------------------------------------------------

QWidget* expertRuling(SmeQueueController* c, std::weak_ptr<SmeQueueController> weak,
                      const qm::api::SmeQueueItem& item)
{
    if (!item.questionId)
        return pageText(QStringLiteral("This dispute names no question to rule on."), pageHintStyle());
    const QString question = *item.questionId;
    const auto options = item.options.value_or(std::vector<qm::api::QuestionOptionDto>{});
    std::vector<QMRadioGroup::Option> choices;
    choices.push_back({SmeQueueController::stands, QStringLiteral("The key stands")});
    if (item.questionType.value_or(QStringLiteral("MCQ")) == u"MCQ") {
        const auto recommended = SmeQueueController::recommendedKey(item);
        for (std::size_t i = 0; i < options.size(); ++i) {
            if (!options[i].id || options[i].isCorrect.value_or(false)) continue;
            QString label =
                QStringLiteral("Make ") + DisputeWords::optionLetter(options, i) + QStringLiteral(" the key");
            if (recommended && recommended == options[i].id)
                label += QStringLiteral(" (the tutor recommends it)");
            choices.push_back({SmeQueueController::keyPrefix + *options[i].id, label});
        }
    }
    choices.push_back({SmeQueueController::withdraw, QStringLiteral("Withdraw the question from tests")});
    auto* radios = new QMRadioGroup(choices, QStringLiteral("expert-ruling-") + question);
    radios->setObjectName(QStringLiteral("expert-ruling-choice"));
    const ExpertRulingDraft draft = c->draftOf(question);
    if (!draft.choice.isEmpty()) radios->setCurrent(draft.choice);
    radios->onChosen = [weak, question](const QString& value) {
        if (auto p = weak.lock()) p->choose(question, value);
    };
    auto* preview = pageText(QString(), pageHintStyle(), QStringLiteral("expert-preview"));
    bindText(preview, [c, question]() -> QString {
        const QString choice = c->draftOf(question).choice;
        if (!choice.startsWith(SmeQueueController::keyPrefix)) return {};
        const auto shown = c->previewOf(question, choice.mid(SmeQueueController::keyPrefix.size()));
        if (!shown) return QStringLiteral("Working out what the change does to scores…");
        QString text = QStringLiteral("This key change re-marks ") +
            count(shown->answers.value_or(0),
                  QStringLiteral("answer"), QStringLiteral("answers")) +
                                 QStringLiteral(": ") + QString::number(shown->wouldGoUp.value_or(0)) +
                                     QStringLiteral(" would go up, ") +
                                                    QString::number(shown->wouldGoDown.value_or(0)) +
                                                    QStringLiteral(" down");
        if (shown->classes)
            text += QStringLiteral(", in ") +
                                   count(*shown->classes, QStringLiteral("class"), QStringLiteral("classes"));
        return text + QLatin1Char('.');
    });
    bindVisible(preview, [c, question] {
        return c->draftOf(question).choice.startsWith(SmeQueueController::keyPrefix);
    });
    auto* note = noteField(QStringLiteral("Note to the students (optional)"),
                                          QStringLiteral("expert-note"), draft.note,
                                                         [weak, question](const QString& text) {
                                                             if (auto p = weak.lock())
                                                                 p->setNote(question, text);
                                                         });
    auto* send = pageButton(
        QStringLiteral("Rule"), QStringLiteral("expert-rule"),
                                               [weak, question] {
                                                   if (auto p = weak.lock()) p->launch(p->rule(question));
                                               },
                                               true);
    send->setCompact(false); // the card's main action, full size
    const QString busyKey = QStringLiteral("rule:") + question;
    bindBusy(
        send, [c, busyKey] { return c->busy.has(busyKey); },
        [c, question] { return !c->draftOf(question).choice.isEmpty(); });
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("expert-ruling"));
    auto* v = new QVBoxLayout(form);
    v->setContentsMargins(0, 4, 0, 0);
    v->setSpacing(6);
    v->addWidget(pageText(QStringLiteral("Your ruling (it settles every dispute on this question)"),
                                         pageTitleStyle()));
    v->addWidget(radios);
    v->addWidget(preview);
    v->addWidget(note);
    v->addWidget(pageRow({send}));
    return form;
}

QWidget* expertCard(SmeQueueController* c, std::weak_ptr<SmeQueueController> weak,
                    const qm::api::SmeQueueItem& item)
{
    const QString id = item.id.value_or(QString());
    auto* title = pageText(item.spaceName.value_or(QStringLiteral("A class")), pageTitleStyle(),
                                                   QStringLiteral("expert-card-title"));
    auto* holder =
        pageText(SmeQueueController::holderLine(item), pageHintStyle(), QStringLiteral("expert-holder"));
    // Who holds the dispute reads at the card's top right, across from the class it came from.
    holder->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QWidget* take = nullptr;
    QWidget* letGo = nullptr;
    if (item.canTake.value_or(false) && !id.isEmpty()) {
        auto* b = pageButton(
            QStringLiteral("Take it"), QStringLiteral("expert-take"),
                                                      [weak, id] {
                                                          if (auto p = weak.lock()) p->launch(p->take(id));
                                                      },
                                                      true);
        bindEnabled(b, [c, id] { return !c->busy.has(id); });
        take = b;
    }
    if (item.canLetGo.value_or(false) && !id.isEmpty()) {
        auto* b = pageButton(QStringLiteral("Let go"), QStringLiteral("expert-let-go"), [weak, id] {
            if (auto p = weak.lock()) p->launch(p->letGo(id));
        });
        bindEnabled(b, [c, id] { return !c->busy.has(id); });
        letGo = b;
    }
    QWidget* blocked = nullptr;
    if (!item.canTake.value_or(false) && !item.canRule.value_or(true) && item.blockedReason &&
        !item.blockedReason->isEmpty()) {
        QString reason = item.blockedReason->trimmed();
        if (!reason.endsWith(QLatin1Char('.'))) reason += QLatin1Char('.');
        blocked = pageText(reason, pageHintStyle(), QStringLiteral("expert-blocked"));
    }
    QWidget* tutor = nullptr;
    if (item.tutorRuling) {
        QString by =
            shortPersonName(item.tutorRuling->ruledBy ? item.tutorRuling->ruledBy->displayName : std::nullopt)
                .value_or(QStringLiteral("The tutor"));
        if (item.courseLabel && !item.courseLabel->isEmpty())
            by += QStringLiteral(", ") + *item.courseLabel + QStringLiteral(" tutor");
        if (item.tutorRuling->ruledAt)
            by += QStringLiteral(" · ") + queueAgo(item.tutorRuling->ruledAt->toQDateTime(), c->now());
        tutor = new TutorRulingBanner(SmeQueueController::tutorLine(item), QMStatusTone::info, by,
                                      item.tutorRuling->note);
    }
    QWidget* messages = nullptr;
    const qint64 n = item.messageCount.value_or(0);
    if (c->messagesOn() && !id.isEmpty() && (item.canMessage.value_or(false) || n > 0))
        messages = pageRow(
            {pageButton(n >= 1 ? QStringLiteral("Messages (") + QString::number(n) + QLatin1Char(')')
                               : QStringLiteral("Messages"), QStringLiteral("expert-messages"), [weak, id] {
                                     if (auto p = weak.lock()) p->openThread(id);
                                 })});
    const bool nameHidden = !item.raisedBy && item.canTake.value_or(false);
    return pageCard({pageRow({title, holder}), queueQuestionPart(item),
                     queueStudentPart(item, c->now(), nameHidden), queueOthersPart(item), tutor, blocked,
                     (take || letGo) ? pageRow({take, letGo}) : nullptr, messages,
                     SmeQueueController::showsRuling(item) ? expertRuling(c, weak, item) : nullptr},
                    QStringLiteral("expert-dispute-") + id);
}

} // namespace

SmeQueueView::SmeQueueView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller = findController<SmeQueueController>(route);
    _controller = controller;
    setObjectName(QStringLiteral("sme-queue-screen"));
    SmeQueueController* c = controller.get();
    std::weak_ptr<SmeQueueController> weak = controller;
    auto* page = new ScreenPage(QStringLiteral("sme-queue"), {.title = QStringLiteral("Disputes to rule on"), .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::gavel, QStringLiteral("No disputes wait for an expert."));
    if (c->questionId)
        page->addHeader(pageText(QStringLiteral("The disputes of one question"), pageHintStyle(),
                                                QStringLiteral("sme-queue-one")));
    page->column()->addWidget(pageRows(cardList<qm::api::SmeQueueItem>(
        [c] { return c->items(); }, [](const qm::api::SmeQueueItem& i) { return i.id.value_or(QString()); },
        [c, weak](const qm::api::SmeQueueItem& i) { return expertCard(c, weak, i); })));
    page->bindState([c] { return ScreenState::of(c->list(), c->items().empty()); });
    fillQualityPage(this, page);
}

// --- The difficulty report ---------------------------------------------------------------------

namespace {

constexpr int kLabelBarHeight = 8;

// One label of a course: its band in words with what was measured; a measured label's Hard,
// Medium and Easy counts also as one bar in the bands' colours.
QWidget* difficultyLabelRow(const qm::api::DifficultyLabelRowDto& l)
{
    const QString band = l.label.value_or(QString());
    const QString key = QStringLiteral("difficulty-label-") + band;
    const QString name = band.isEmpty() ? QStringLiteral("Unlabelled") : difficultyBandName(band);
    if (!l.labelMeasured.value_or(false)) {
        QString text = name + QStringLiteral(": ") + QString::number(l.firstMeetings.value_or(0)) +
                                             QStringLiteral(" first tries");
        if (l.shareRight)
            text += QStringLiteral(", ") + QString::number(std::llround(*l.shareRight * 100)) +
                                   QStringLiteral("% right");
        return pageText(text, pageBodyStyle(), key);
    }
    const qint64 hard = l.measuredHard.value_or(0);
    const qint64 medium = l.measuredMedium.value_or(0);
    const qint64 easy = l.measuredEasy.value_or(0);
    const QString counts =
        QString::number(hard) + QStringLiteral(" measure hard, ") + QString::number(medium) +
                                               QStringLiteral(" medium, ") + QString::number(easy) +
                                                              QStringLiteral(" easy");
    const auto colour = [](const char* of) {
        const QString measured = QString::fromLatin1(of);
        return
            [measured](const AppTheme& t) { return difficultyBandColor(measured, t.colorScheme.brightness); };
    };
    auto* bar = new SegmentBar(kLabelBarHeight,
                               {{hard, colour("HARD")}, {medium, colour("MEDIUM")}, {easy, colour("EASY")}});
    bar->setObjectName(key + QStringLiteral("-bar"));
    bar->setAccessibleName(name + QStringLiteral(" labels: ") + counts);
    auto* row = new QWidget;
    row->setObjectName(key);
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xxs));
    column->addWidget(
        pageText(name + QStringLiteral(": ") + counts, pageBodyStyle(), key + QStringLiteral("-text")));
    column->addWidget(bar);
    return row;
}

} // namespace

DifficultyReportView::DifficultyReportView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller = findController<DifficultyReportController>(route);
    _controller = controller;
    setObjectName(QStringLiteral("difficulty-screen"));
    DifficultyReportController* c = controller.get();
    std::weak_ptr<DifficultyReportController> weak = controller;
    // A member of the question-checks fold: its title and tabs when the user holds another member.
    std::optional<ScreenFold> foldTabs =
        manageFoldOf(route, Routes::adminDifficulty, QStringLiteral("difficulty-fold-tabs"), this);
    const bool inFold = foldTabs.has_value();
    auto* page = new ScreenPage(QStringLiteral("difficulty"),
                                               {.title = QStringLiteral("Difficulty check"),
                                                                        .refresh =
                                                                            [weak] {
                                                                                if (auto p = weak.lock())
                                                                                    p->reload();
                                                                            },
                                                                        .fold = std::move(foldTabs)},
                                                this);
    page->setEmpty(QMIconKind::insights, QStringLiteral("No course has difficulty figures yet."));
    auto openVetting = [weak] {
        if (auto p = weak.lock()) p->open(Routes::vettingCourses);
    };
    if (inFold) {
        // The strip already leads to sufficiency: only the vetting queue is left to link.
        page->addHeader(pageRow({pageButton(
            QStringLiteral("Pending vetting"), QStringLiteral("question-checks-vetting"), openVetting)}));
    } else {
        // The "Question checks" fold: the other checks of the bank.
        auto* fold =
            new QMExpandableTile(QStringLiteral("question-checks"), QStringLiteral("Question checks"));
        fold->setObjectName(QStringLiteral("question-checks"));
        fold->setSecondary(QStringLiteral("Sufficiency and pending vetting"));
        fold->addChild(pageRow(
            {pageButton(QStringLiteral("Sufficiency"),
                                       QStringLiteral("question-checks-sufficiency"),
                                                      [weak] {
                                                          if (auto p = weak.lock())
                                                              p->open(Routes::adminSufficiency);
                                                      }),
                        pageButton(QStringLiteral("Pending vetting"),
                                                  QStringLiteral("question-checks-vetting"), openVetting)}));
        page->addHeader(fold);
    }
    auto* summary = new QWidget;
    summary->setObjectName(QStringLiteral("difficulty-summary"));
    auto* sv = new QVBoxLayout(summary);
    sv->setContentsMargins(0, 0, 0, 0);
    autorun(summary, [c, sv] {
        const auto* shown = c->report().get();
        clearPageRows(sv);
        if (!shown || !shown->summary) return;
        const auto& s = *shown->summary;
        // Figure, label and note as an aligned list: the figures in one column, each label with
        // its note under it, so the notes never wrap into a narrow third column.
        auto line = [](const QString& title, qint64 value, const QString& note) {
            auto* figure = pageText(QString::number(value), pageTitleStyle());
            figure->setAlignment(Qt::AlignRight | Qt::AlignTop);
            figure->setMinimumWidth(px(Space::xl) + px(Space::m));
            auto* words = new QWidget;
            auto* column = new QVBoxLayout(words);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(0);
            column->addWidget(pageText(title, pageBodyStyle()));
            column->addWidget(pageText(note, pageHintStyle()));
            return layout::Row{layout::Align{figure, Qt::AlignTop}, layout::Grow{words, 1}}
                .spacing(Space::m)
                .margins(Space::none)
                .widget();
        };
        auto* card = pageCard(
            {line(QStringLiteral("Courses measured"), s.coursesMeasured.value_or(0),
                                 QStringLiteral("a label with 100+ first tries")),
                  line(QStringLiteral("Questions measured"), s.questionsMeasured.value_or(0),
                                      QStringLiteral("30+ students each")),
                       line(QStringLiteral("Students disagree"), s.disagreeing.value_or(0),
                                           DifficultyReportController::disagreeNote(s)),
                            line(QStringLiteral("Checks waiting"), s.checksOpen.value_or(0),
                                                QStringLiteral("in tutors' and experts' queues")),
                                 line(QStringLiteral("Changed automatically"), s.autoChanged.value_or(0),
                                                     QStringLiteral("downward only, undoable for 30 days"))},
                                 QStringLiteral("difficulty-summary-card"));
        sv->addWidget(card);
    });
    page->addHeader(summary);
    page->addHeader(pageText(QStringLiteral("A label is measured once it has 100 first tries from 20 students."), pageHintStyle()));
    using Row = qm::api::DifficultyCourseRowDto;
    page->column()->addWidget(pageRows(cardList<Row>(
        [c] { return c->items(); },
        [](const Row& r) { return r.courseId.value_or(r.title.value_or(QString())); },
        [c, weak](const Row& r) {
            QStringList lines;
            if (r.measured.value_or(0) > 0)
                lines << QString::number(*r.measured) + QStringLiteral(" questions measured");
            if (r.checksOpen.value_or(0) > 0)
                lines << count(*r.checksOpen, QStringLiteral("check"), QStringLiteral("checks")) +
                                                             QStringLiteral(" waiting");
            if (r.faultsOpen.value_or(0) > 0)
                lines << count(*r.faultsOpen, QStringLiteral("looks"), QStringLiteral("look")) +
                                                             QStringLiteral(" broken");
            if (r.autoChanged.value_or(0) > 0)
                lines << QString::number(*r.autoChanged) + QStringLiteral(" changed automatically");
            // One line per label, its band in words; a measured label also as a bar of its Hard,
            // Medium and Easy counts.
            QWidget* labels = nullptr;
            if (const auto rows = r.byLabel.value_or(std::vector<qm::api::DifficultyLabelRowDto>{});
                !rows.empty()) {
                labels = new QWidget;
                auto* lv = new QVBoxLayout(labels);
                lv->setContentsMargins(0, 0, 0, 0);
                lv->setSpacing(px(Space::xs));
                for (const auto& l : rows)
                    lv->addWidget(difficultyLabelRow(l));
            }
            QWidget* warning = nullptr;
            if (DifficultyReportController::hardRunsEasy(r))
                warning = pageText(QStringLiteral("This course's Hard questions run easy."), pageErrorStyle(),
                                                  QStringLiteral("difficulty-hard-easy"));
            QWidget* held = nullptr;
            if (r.heldBackUnmeasured.value_or(0) > 0)
                held = pageText(QString::number(*r.heldBackUnmeasured) +
                                QStringLiteral(" hard questions held back for exams have no answers yet"),
                                               pageHintStyle());
            QWidget* noPracticeHard = nullptr;
            if (const QString topics = DifficultyReportController::noPracticeHardTopics(r); !topics.isEmpty())
                noPracticeHard = pageText(QStringLiteral("Hard questions all held back for exams, none left in practice: ") + topics,
                    pageHintStyle(), QStringLiteral("difficulty-no-practice-hard"));
            QWidget* open = nullptr;
            if (DifficultyReportController::canOpenChecks(r, true)) {
                open = pageRow({pageButton(
                    QStringLiteral("Open the checks"), QStringLiteral("difficulty-open-checks"), [weak, r] {
                        if (auto p = weak.lock()) p->launch(p->openChecks(r));
                    })});
                bindVisible(open, [c] { return c->checksEnabled(); });
            }
            return pageCard({pageText(DifficultyReportController::labelOf(r.code, r.title), pageTitleStyle(),
                                      QStringLiteral("difficulty-course-label")),
                                      lines.isEmpty()
                                          ? nullptr
                                          : pageText(lines.join(QStringLiteral(" · ")), pageHintStyle()),
                                                     labels, warning, held, noPracticeHard, open},
                             QStringLiteral("difficulty-course-") + r.courseId.value_or(QString()));
        })));
    page->bindMoreOf(c, weak);
    page->bindState([c] { return ScreenState::of(c->report(), c->items().empty()); });
    fillQualityPage(this, page);
}

// --- Explanations ------------------------------------------------------------------------------

ExplanationsView::ExplanationsView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller = findController<ExplanationsController>(route, route.param(QStringLiteral("courseId")));
    _controller = controller;
    setObjectName(QStringLiteral("explanations-screen"));
    ExplanationsController* c = controller.get();
    std::weak_ptr<ExplanationsController> weak = controller;
    auto* page = new ScreenPage(QStringLiteral("explanations"), {.title = c->title.isEmpty()
                                              ? QStringLiteral("Explanations")
                                              : QStringLiteral("Explanations · ") + c->title, .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::lightbulb, QStringLiteral("This course has no explanation work to show."));
    auto* figures = pageText(QString(), pageBodyStyle(), QStringLiteral("explanations-figures"));
    bindText(figures, [c]() -> QString {
        const auto* shown = c->progress().get();
        if (!shown || !*shown) return {};
        const auto& p = **shown;
        return QString::number(p.remaining.value_or(0)) +
               QStringLiteral(" questions still without an explanation · ") +
                              QString::number(p.awaitingReview.value_or(0)) +
                              QStringLiteral(" written, waiting for review · ") +
                                             QString::number(p.couldNotWrite.value_or(0)) +
                                             QStringLiteral(" could not be written");
    });
    // The card's heading names the work; the state under it says where that work stands.
    auto* heading = pageText(QStringLiteral("Writing the missing explanations"), pageTitleStyle(),
                                            QStringLiteral("explanations-heading"));
    auto* state = pageText(QString(), pageBodyStyle(), QStringLiteral("explanations-state"));
    bindText(state, [c]() -> QString {
        const auto* shown = c->progress().get();
        if (!shown || !*shown) return {};
        if (c->running()) return QStringLiteral("Writing explanations…");
        if (!(*shown)->enabled.value_or(true))
            return QStringLiteral("Explanation writing is off for this course.");
        return QStringLiteral("Not running");
    });
    auto* failure = pageText(QString(), pageErrorStyle(), QStringLiteral("explanations-last-failure"));
    bindText(failure, [c]() -> QString {
        const auto* shown = c->progress().get();
        return shown && *shown && (*shown)->lastFailure
            ? QStringLiteral("Last failure: ") + *(*shown)->lastFailure
            : QString();
    });
    bindVisible(failure, [c] {
        const auto* shown = c->progress().get();
        return shown && *shown && (*shown)->lastFailure && !(*shown)->lastFailure->isEmpty();
    });
    auto* start = pageButton(
        QStringLiteral("Write the missing explanations"), QStringLiteral("explanations-start"),
                                                                         [weak] {
                                                                             if (auto p = weak.lock())
                                                                                 p->launch(p->start());
                                                                         },
                                                                         true);
    bindBusy(
        start, [c] { return c->starting(); },
        [c] {
            const auto* shown = c->progress().get();
            return !c->running() && shown && *shown && (*shown)->enabled.value_or(true);
        });
    auto* pollError = pageText(QStringLiteral("Could not ask how the writing is going."), pageErrorStyle(),
                                              QStringLiteral("explanations-poll-failed"));
    auto* retry = pageButton(QStringLiteral("Retry"), QStringLiteral("explanations-retry"), [weak] {
        if (auto p = weak.lock()) p->reload();
    });
    auto* failedRow = pageRow({pollError, retry});
    bindVisible(failedRow, [c] { return c->pollFailed(); });
    // While the writing runs, a spinner beside its state shows that it is at work.
    auto* working = new QMSpinner(16, 2);
    working->setObjectName(QStringLiteral("explanations-running"));
    bindVisible(working, [c] { return c->running(); });
    auto* stateRow =
        layout::Row{working, layout::Grow{state, 1}}.spacing(Space::s).margins(Space::none).widget();
    page->addHeader(pageCard({heading, stateRow, figures, failure, pageRow({start}), failedRow},
                             QStringLiteral("explanations-card")));
    page->bindState(
        [c] { return ScreenState::of(c->progress(), c->progress().hasValue() && !*c->progress().get()); });
    fillQualityPage(this, page);
}

// --- Promotions --------------------------------------------------------------------------------

PromotionQueueView::PromotionQueueView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller =
        findController<PromotionQueueController>(route, route.param(QStringLiteral("courseId")));
    _controller = controller;
    setObjectName(QStringLiteral("promotions-screen"));
    PromotionQueueController* c = controller.get();
    std::weak_ptr<PromotionQueueController> weak = controller;
    auto* page =
        new ScreenPage(QStringLiteral("promotions"), {.title = QStringLiteral("Questions offered to the library"), .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::book, QStringLiteral("No offers here."));
    auto* filter = new QMSegmented({{QStringLiteral("PENDING"), QStringLiteral("Waiting")},
                                     {QStringLiteral("ACCEPTED"), QStringLiteral("Accepted")},
                                      {QStringLiteral("DECLINED"), QStringLiteral("Declined")}},
                                      QStringLiteral("promotions-filter"));
    filter->onChosen = [weak](const QString& value) {
        if (auto p = weak.lock()) p->setStatus(value);
    };
    bindProperty(filter, &QMSegmented::setCurrent, c->status);
    page->addHeader(pageRow({filter}));
    using Offer = qm::api::QuestionPromotionDto;
    page->column()->addWidget(pageRows(cardList<Offer>(
        [c] { return c->items(); }, [](const Offer& o) { return o.id.value_or(QString()); },
        [c, weak](const Offer& o) {
            const QString id = o.id.value_or(QString());
            auto* stem = new MarkdownV1View(o.sourceStem.value_or(QString()));
            const bool waiting = o.status == qm::api::QuestionPromotionDtoStatusEnum::PENDING;
            QWidget* actions = nullptr;
            QWidget* reason = nullptr;
            if (waiting && !id.isEmpty()) {
                const auto& all = c->reasons.peek();
                const auto found = all.find(id);
                reason = noteField(QStringLiteral("Reason (optional), if you decline"),
                    QStringLiteral("promotion-reason"), found == all.end() ? QString() : found->second,
                                   [weak, id](const QString& text) {
                                       if (auto p = weak.lock())
                                           p->reasons.update(
                                               [&](std::map<QString, QString>& m) { m[id] = text; });
                                   });
                auto* accept = pageButton(
                    QStringLiteral("Add to library"), QStringLiteral("promotion-accept"),
                                                                     [weak, id] {
                                                                         if (auto p = weak.lock())
                                                                             p->launch(p->decide(id, true));
                                                                     },
                                                                     true);
                auto* decline =
                    pageButton(QStringLiteral("Decline"), QStringLiteral("promotion-decline"), [weak, id] {
                        if (auto p = weak.lock()) p->launch(p->decide(id, false));
                    });
                bindEnabled(accept, [c, id] { return !c->busy.has(id); });
                bindEnabled(decline, [c, id] { return !c->busy.has(id); });
                actions = pageRow({accept, decline});
            }
            QWidget* declined = nullptr;
            if (o.declineReason && !o.declineReason->isEmpty())
                declined = pageText(QStringLiteral("Declined: ") + *o.declineReason, pageHintStyle());
            QWidget* auto_ = o.autoAccepted.value_or(false)
                ? pageText(QStringLiteral("Added automatically"), pageHintStyle())
                : nullptr;
            return pageCard(
                {pageText(o.libraryCourseTitle.value_or(QStringLiteral("Library course")), pageHintStyle()),
                          stem, declined, auto_, reason, actions},
                 QStringLiteral("promotion-") + id);
        })));
    page->bindState([c] { return ScreenState::of(c->list(), c->items().empty()); });
    fillQualityPage(this, page);
}

// --- Removal requests --------------------------------------------------------------------------

QuestionRemovalsView::QuestionRemovalsView(const RouteContext& route, QWidget* parent) : QWidget(parent)
{
    auto controller = findController<QuestionRemovalsController>(route);
    _controller = controller;
    setObjectName(QStringLiteral("removals-screen"));
    QuestionRemovalsController* c = controller.get();
    std::weak_ptr<QuestionRemovalsController> weak = controller;
    auto* page = new ScreenPage(QStringLiteral("removals"), {.title = QStringLiteral("Removal requests"), .refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    }}, this);
    page->setEmpty(QMIconKind::deleteOutline, QStringLiteral("No removal requests wait for a decision."));
    using Request = qm::api::QuestionRemovalRequestDto;
    page->column()->addWidget(pageRows(cardList<Request>(
        [c] { return c->items(); }, [](const Request& r) { return r.requestId.value_or(QString()); },
        [c, weak](const Request& r) {
            const QString id = r.requestId.value_or(QString());
            auto* stem = new MarkdownV1View(r.questionStem.value_or(QString()));
            QString by = r.requestedByName.value_or(QStringLiteral("A reviewer"));
            if (r.courseTitle) by += QStringLiteral(" · ") + *r.courseTitle;
            const auto& all = c->notes.peek();
            const auto found = all.find(id);
            auto* note = noteField(QStringLiteral("Note to the tutor (optional)"),
                QStringLiteral("removal-note"), found == all.end() ? QString() : found->second,
                               [weak, id](const QString& text) {
                                   if (auto p = weak.lock())
                                       p->notes.update([&](std::map<QString, QString>& m) { m[id] = text; });
                               });
            auto* approve = pageButton(
                QStringLiteral("Approve"), QStringLiteral("removal-approve"),
                                                          [weak, id] {
                                                              if (auto p = weak.lock())
                                                                  p->launch(p->decide(id, true));
                                                          },
                                                          true);
            auto* reject = pageButton(QStringLiteral("Reject"), QStringLiteral("removal-reject"), [weak, id] {
                if (auto p = weak.lock()) p->launch(p->decide(id, false));
            });
            bindEnabled(approve, [c, id] { return !c->busy.has(id); });
            bindEnabled(reject, [c, id] { return !c->busy.has(id); });
            return pageCard({pageText(by, pageHintStyle()), stem,
                             pageText(QStringLiteral("Reason: ") + r.reason.value_or(QString()),
                                                     pageBodyStyle(), QStringLiteral("removal-reason")),
                                      note, pageRow({approve, reject})},
                             QStringLiteral("removal-") + id);
        })));
    page->bindState([c] { return ScreenState::of(c->list(), c->items().empty()); });
    fillQualityPage(this, page);
}

} // namespace qm
