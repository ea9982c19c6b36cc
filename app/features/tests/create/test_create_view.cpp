#include "app/features/tests/create/test_create_view.h"

#include "app/core/frame/app_bottom_nav.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/test_review/daily_tests.h"
#include "app/core/test_review/test_mix.h"
#include "app/core/widgets/value_words.h"
#include "app/features/tests/create/composition_composer.h"
#include "app/features/tests/create/test_create_controller.h"
#include "app/features/tests/create/test_create_pickers.h"
#include "app/features/tests/create/test_create_widgets.h"
#include "platform/state/binding.h"
#include "platform/state/clock.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_radio_group.h"
#include "widgets/qm_slider.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kCreateBlockGap = Space::l;
constexpr Space kCreateInnerGap = Space::s;
constexpr int kCreateMaxWidth = 720;
constexpr int kCreateIconSize = 20;
constexpr int kCreateSmallIcon = 16;
constexpr int kCreateCountMin = 1;
constexpr int kCreateCountMax = 50;
const std::vector<int> kCreateLimits{0, 10, 15, 20, 30, 45, 60};

struct CreateSource
{
    QString key;
    QString title;
    std::optional<QString> subtitle;
};

const std::vector<CreateSource>& createSources()
{
    static const std::vector<CreateSource> sources{
        {QStringLiteral("BLEND"), QStringLiteral("Blend"), QStringLiteral("A mix of everything on this topic")},
            {QStringLiteral("TAUGHT"), QStringLiteral("What I was taught"),
                                          QStringLiteral("From your class's own slides and notes")},
                {QStringLiteral("PAST_PAPER"), QStringLiteral("Past questions"), std::nullopt},
                 {QStringLiteral("SYLLABUS"),
                                 QStringLiteral("Syllabus"),
                                                QStringLiteral("Written from the course outline")},
                 };
    return sources;
}

// A chip of a single choice: shows `selected`, and a tap runs `choose` (also on the selected
// chip, which stays selected).
template <class Fn>
QMChoiceChip* choiceChip(const QString& label, const QString& key, Fn selected, std::function<void()> choose,
                         bool tick = false)
{
    auto* chip = new QMChoiceChip(label);
    chip->setKind(tick ? QMChipKind::filter : QMChipKind::choice);
    chip->setObjectName(key);
    bindChecked(chip, selected);
    QPointer<QMChoiceChip> guard(chip);
    QObject::connect(chip, &QAbstractButton::clicked, chip, [guard, selected, choose](bool) mutable {
        choose();
        if (guard) guard->setChecked(selected());
    });
    return chip;
}

QMIconView* createIcon(QMIconKind kind, int size, std::function<QColor(const AppTheme&)> colour)
{
    auto* icon = new QMIconView(kind, size, QColor());
    watchTheme(icon, [icon, colour] { icon->setColor(colour(activeTheme())); });
    return icon;
}

QString noveltySuffix(std::optional<qint64> fresh, qint64 available)
{
    if (!fresh || available == 0 || *fresh >= available) return {};
    if (*fresh == 0) return QStringLiteral(" \u2014 you've seen them all; expect repeats");
    return QStringLiteral(" \u00B7 ") + QString::number(*fresh) + QStringLiteral(" new to you");
}

// A switch row bound to a flag.
QMSwitchRow* switchRow(const QString& title, const QString& subtitle, const QString& key, Rx<bool>& flag,
                       std::function<void(bool)> set = {})
{
    auto* row = new QMSwitchRow(title, subtitle.isEmpty() ? std::nullopt : std::optional<QString>(subtitle));
    row->setObjectName(key);
    Rx<bool>* target = &flag;
    bindChecked(row, flag, set ? set : std::function<void(bool)>([target](bool on) { target->set(on); }));
    return row;
}

} // namespace

TestCreateView::TestCreateView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<TestCreateController>(route))
{
    setObjectName(QStringLiteral("testCreateView"));
    TestCreateController* c = _controller.get();
    std::weak_ptr<TestCreateController> weak = _controller;
    ServiceRegistry* services = &route.services();
    Clock* clock = &route.clock();
    using namespace layout;

    auto* frame = new ScreenPage(QStringLiteral("test-create"),
                                 {.title = QStringLiteral("New Test"),
                                  .maxWidth = kCreateMaxWidth,
                                  .gap = kCreateBlockGap,
                                  .names = {.list = QStringLiteral("test-create-scroll")}},
                                 this);
    QVBoxLayout* list = frame->column();

    // 1-2. Title and description.
    _title = new QMTextField(QStringLiteral("Title"));
    _title->setObjectName(QStringLiteral("test-create-title-field"));
    _title->lineEdit()->setObjectName(QStringLiteral("test-create-title"));
    _description = new QMTextField(QStringLiteral("Description (optional)"));
    _description->setObjectName(QStringLiteral("test-create-description-field"));
    _description->lineEdit()->setObjectName(QStringLiteral("test-create-description"));
    list->addWidget(Column{_title, _description}.spacing(kCreateInnerGap).widget());

    // 3. The scope card.
    auto* scopeCard = new QMListTile(
        createIcon(QMIconKind::search, kCreateIconSize, createSecondaryColour), QString(), std::nullopt,
        createIcon(QMIconKind::expandMore, kCreateIconSize, createSecondaryColour));
    scopeCard->setLook(QMListTile::Look::card);
    scopeCard->setTitleStyle(createBodyStyle());
    QMLabel* scopeText = scopeCard->titleLabel();
    scopeText->setObjectName(QStringLiteral("test-create-scope-label"));
    bindText(scopeText, [c]() -> QString {
        return c->scopeLabel().value_or(
            QStringLiteral("Pick a scope (Course / Module / Subtopic / Knowledge Point / Resource)"));
    });
    scopeCard->setObjectName(QStringLiteral("test-create-scope"));
    scopeCard->setAccessibleName(QStringLiteral("Scope"));
    QPointer<QWidget> page(this);
    scopeCard->setOnTap([weak, page, services] {
        auto n = weak.lock();
        if (!n) return;
        n->pickScope([page, services](TestScopePickerInputs inputs) {
            return pickTestScope(page.data(), services, std::move(inputs));
        });
    });

    // 4. The availability line.
    auto* availIcon = new QMIconView(QMIconKind::info, kCreateSmallIcon, QColor());
    auto* availText = createText(QString(), createSmallSecondaryStyle());
    availText->setObjectName(QStringLiteral("test-create-available"));
    auto* availRow = Row{Align{availIcon, Qt::AlignTop}, Grow{availText, 1}}.spacing(Space::xs).widget();
    autorun(availRow, [c, availIcon, availText, availRow] {
        const AppTheme& theme = activeTheme();
        const bool scoped = c->scopeType().has_value();
        const auto available = c->availableQuestions();
        const auto enoughNow = c->enough();
        const qint64 count = c->count();
        QString text;
        QMIconKind kind = QMIconKind::info;
        QColor colour = createSecondaryColour(theme);
        StyleOf style = createSmallSecondaryStyle();
        if (scoped && !available && enoughNow) {
            if (*enoughNow) {
                kind = QMIconKind::checkCircle;
                text = QStringLiteral("Enough questions for this test");
            } else {
                kind = QMIconKind::warning;
                colour = QColor::fromRgba(createAmber);
                style = [](const AppTheme& t) {
                    return t.textTheme.bodySmall.withColor(cautionTextColor(t.colorScheme.brightness));
                };
                text = QStringLiteral("Not enough questions here for ") + QString::number(count) +
                                      QStringLiteral(". Your test will be shorter, or add a topic.");
            }
        } else if (scoped && available && *available == 0) {
            kind = QMIconKind::warning;
            colour = createErrorColour(theme);
            style = [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(createErrorColour(t)); };
            text = QStringLiteral("No questions available for this scope and filters");
        } else if (scoped && available) {
            text = QString::number(*available) +
                   QStringLiteral(" question") + (*available == 1 ? QString() : QStringLiteral("s")) +
                                                      QStringLiteral(" available");
            if (*available < count)
                text += QStringLiteral(" \u2014 fewer than the ") + QString::number(count) +
                                       QStringLiteral(" requested");
            text += noveltySuffix(c->newForYou(), *available);
        }
        availIcon->setKind(kind);
        availIcon->setColor(colour);
        availText->setStyleOf(style);
        availText->setText(text);
        availRow->setVisible(!text.isEmpty());
    });
    list->addWidget(Column{scopeCard, availRow}.spacing(Space::xs).widget());

    // 5. Group blocks, decided once when the page is built.
    if (c->inGroupSpace()) {
        auto* audience = new QWidget;
        auto* audienceChips = new QMFlow(px(Space::s));
        audienceChips->add(choiceChip(
            QStringLiteral("Just me"), QStringLiteral("test-create-audience-me"),
                                                      [c] { return !c->forGroup(); },
                                                      [c] { c->forGroup.set(false); }));
        auto* groupChip = choiceChip(
            QString(), QStringLiteral("test-create-audience-group"), [c] { return c->forGroup(); },
                                      [c] { c->forGroup.set(true); });
        bindText(groupChip, [c]() -> QString {
            const auto name = c->groupName();
            return name ? QStringLiteral("All of ") + *name : QStringLiteral("Whole group");
        });
        audienceChips->add(groupChip);
        Column{createHeading(QStringLiteral("Who is this test for?")), audienceChips}
                   .spacing(kCreateInnerGap)
                   .attachTo(audience);
        audience->setObjectName(QStringLiteral("test-create-audience"));
        bindVisible(audience, [c] { return !c->seatForAnotherCourse(); });
        list->addWidget(audience);

        // Daily options.
        auto* dailyBox = new QWidget;
        dailyBox->setObjectName(QStringLiteral("test-create-daily-options"));
        auto* dailyRow = switchRow(QStringLiteral("Daily test"), QStringLiteral("Students see it only when you enable it, and sit it once. Answers "
                                                  "show when it ends."),
                                          QStringLiteral("test-create-daily"), c->daily, [weak](bool on) {
                                              if (auto n = weak.lock()) n->setDaily(on);
                                          });
        auto* limitChips = new QMFlow(px(Space::s));
        for (int minutes : kCreateLimits) {
            const QString label =
                minutes == 0 ? QStringLiteral("Untimed") : QString::number(minutes) + QStringLiteral(" min");
            const std::optional<int> value = minutes == 0 ? std::nullopt : std::optional<int>(minutes);
            limitChips->add(choiceChip(
                label, QStringLiteral("test-create-limit-") + QString::number(minutes),
                                      [c, value] { return c->timeLimitMinutes() == value; },
                                      [c, value] { c->timeLimitMinutes.set(value); }));
        }
        auto* endsRow =
            new QMListTile(createIcon(QMIconKind::calendar, kCreateIconSize, createSecondaryColour), QString());
        endsRow->setLook(QMListTile::Look::card);
        endsRow->setObjectName(QStringLiteral("test-create-ends"));
        endsRow->setAccessibleName(QStringLiteral("End time"));
        endsRow->setSecondaryStyle(createSmallSecondaryStyle());
        endsRow->titleLabel()->setObjectName(QStringLiteral("test-create-ends-title"));
        bindText(endsRow->titleLabel(), [c, clock]() -> QString {
            const auto end = c->endsAt();
            if (!end) return QStringLiteral("Ends: not set");
            return QStringLiteral("Ends: ") + dailyWhen(*end, clock->now());
        });
        bindText(endsRow->subtitleLabel(), [c]() -> QString {
            return c->endsAt()
                ? QStringLiteral("It completes by itself then. Anyone still answering is handed in.")
                : QStringLiteral("With no end time, it runs until you mark it completed.");
        });
        endsRow->subtitleLabel()->show();
        auto* endsChevron = createIcon(QMIconKind::expandMore, kCreateIconSize, createSecondaryColour);
        bindVisible(endsChevron, [c] { return !c->endsAt().has_value(); });
        auto* endsClear = new QMIconButton(QMIconKind::close, QStringLiteral("No end time"));
        endsClear->setObjectName(QStringLiteral("test-create-ends-clear"));
        bindVisible(endsClear, [c] { return c->endsAt().has_value(); });
        QObject::connect(endsClear, &QAbstractButton::clicked, endsClear, [weak] {
            if (auto n = weak.lock()) n->setEndsAt(std::nullopt);
        });
        endsRow->setTrailing(Row{endsChevron, endsClear}.spacing(Space::xs).widget());
        QPointer<QWidget> self(this);
        endsRow->setOnTap([weak, self] {
            auto n = weak.lock();
            if (!n) return;
            n->pickEndsAt(
                [self](std::optional<QDateTime> initial) { return pickDateTime(self.data(), initial); });
        });
        auto* dailyMore = Column{createHeading(QStringLiteral("Time limit")), limitChips, endsRow}
                                     .spacing(kCreateInnerGap)
                                     .widget();
        bindVisible(dailyMore, [c] { return c->daily(); });
        Column{dailyRow, dailyMore}.spacing(kCreateInnerGap).attachTo(dailyBox);
        bindVisible(dailyBox, [c] { return c->dailyAvailable(); });
        list->addWidget(dailyBox);

        // Exam.
        auto* examBox = new QWidget;
        auto* examRow = switchRow(QStringLiteral("This is an exam"),
            QStringLiteral("Draws the questions held back for exams. Students see their answers "
                                                 "once you close it."),
                           QStringLiteral("test-create-exam"), c->exam);
        auto* pool = new QMFlow(px(Space::s));
        pool->setObjectName(QStringLiteral("test-create-exam-pool"));
        pool->add(choiceChip(
            QStringLiteral("Held-back questions only"), QStringLiteral("test-create-exam-pool-only"),
                                                                       [c] { return !c->examAlso(); },
                                                                       [c] { c->examAlso.set(false); }));
        pool->add(choiceChip(
            QStringLiteral("Held-back and practice"), QStringLiteral("test-create-exam-pool-also"),
                                                                     [c] { return c->examAlso(); },
                                                                     [c] { c->examAlso.set(true); }));
        bindVisible(pool, [c] { return c->exam(); });
        Column{examRow, pool}.spacing(kCreateInnerGap).attachTo(examBox);
        bindVisible(examBox, [c] { return c->examAvailable(); });
        list->addWidget(examBox);

        // Mode.
        auto* mode = new QMFlow(px(Space::s));
        mode->setObjectName(QStringLiteral("test-create-mode"));
        mode->add(choiceChip(
            QStringLiteral("Draw from the topic"), QStringLiteral("test-create-mode-draw"),
                                                                  [c] { return !c->chooseQuestions(); },
                                                                  [c] { c->setChooseQuestions(false); }));
        mode->add(choiceChip(
            QStringLiteral("Choose the questions"), QStringLiteral("test-create-mode-choose"),
                                                                   [c] { return c->chooseQuestions(); },
                                                                   [c] { c->setChooseQuestions(true); }));
        bindVisible(mode, [c] { return c->forGroup() && !c->isDaily(); });
        list->addWidget(mode);

        // Paper options.
        auto* paper = new QWidget;
        auto* perStudent = switchRow(QStringLiteral("Different questions for each student"), QString(),
                                                    QStringLiteral("test-create-per-student"), c->perStudent,
                                                                   [weak](bool on) {
                                                                       if (auto n = weak.lock())
                                                                           n->setPerStudent(on);
                                                                   });
        autorun(perStudent, [perStudent, c] {
            const QString base =
                QStringLiteral("Each student gets their own paper from this topic when they start.");
            const auto shared = c->sharedPercent();
            perStudent->setSecondary(
                shared ? base + QStringLiteral(" Students will share about ") + QString::number(*shared) +
                                               QStringLiteral("% of their questions.") : base);
        });
        bindVisible(perStudent, [c] { return !c->chooseQuestions(); });
        auto* afterClose = switchRow(QStringLiteral("Show answers after the test closes"),
            QStringLiteral("Students see their score at once, and their answers when you "
                                                    "close the test."),
                           QStringLiteral("test-create-review-after-close"), c->reviewAfterClose);
        bindVisible(afterClose, [c] { return !c->isDaily(); });
        auto* shuffle = switchRow(
            QStringLiteral("Shuffle answer options"),
                           QStringLiteral("Each student sees the options in a different order."),
                                          QStringLiteral("test-create-shuffle-options"), c->shuffleOptions);
        Column{perStudent, afterClose, shuffle}.spacing(Space::xs).attachTo(paper);
        bindVisible(paper, [c] { return c->paperOptionsAvailable(); });
        list->addWidget(paper);

        // Unseen questions.
        auto* unseen =
            switchRow(QStringLiteral("Only questions no member has seen"), QString(),
                                     QStringLiteral("test-create-unseen"), c->excludeAttemptedByMembers);
        unseen->setAccessibleName(QStringLiteral("Only include questions no member has attempted"));
        autorun(unseen, [unseen, c] {
            unseen->setSecondary(
                c->perStudent()
                ? QStringLiteral("Each student's paper avoids questions classmates have seen, "
                                                     "including on this test's other papers, as far as the topic "
                                                     "allows.")
                : QStringLiteral("Keeps the test fair \u2014 excludes anything any member has "
                                                     "already attempted, including their own private practice. May "
                                                     "produce a shorter test."));
        });
        bindVisible(unseen, [c] { return c->forGroup(); });
        list->addWidget(unseen);
    }

    // 6. The count, on the kit's slider (it shows the count at its end).
    auto* slider = new QMSlider(kCreateCountMin, kCreateCountMax, 1);
    slider->setObjectName(QStringLiteral("test-create-count"));
    slider->setAccessibleName(QStringLiteral("Question count"));
    bindProperty(static_cast<QAbstractSlider*>(slider), &QAbstractSlider::setValue,
                 [c] { return int(c->count()); });
    QObject::connect(slider, &QAbstractSlider::valueChanged, slider, [c](int value) { c->count.set(value); });
    list->addWidget(
        Column{createHeading(QStringLiteral("Question count")), slider}.spacing(kCreateInnerGap).widget());

    // 7. Difficulty.
    const bool mixOn = c->mixControlsOn();
    auto* bands = new QMFlow(px(Space::s));
    bands->add(choiceChip(
        mixOn ? QStringLiteral("Balanced")
              : QStringLiteral("All"), QStringLiteral("test-create-difficulty-all"),
                                                      [c] { return c->difficulties().isEmpty(); },
                                                      [c] { c->difficulties.set({}); }));
    for (const QString& band : Band::all()) {
        bands->add(choiceChip(
            words(difficultyWords(), band), QStringLiteral("test-create-difficulty-") + band,
                                  [c, band] { return c->difficulties().contains(band); },
                                  [c, band] { c->toggleDifficulty(band); }, true));
    }
    auto* balanced = createText(QString(), createSmallSecondaryStyle());
    balanced->setObjectName(QStringLiteral("test-create-balanced-line"));
    bindText(balanced, [c]() -> QString { return c->balancedLine().value_or(QString()); });
    bindVisible(balanced, [c] { return c->difficulties().isEmpty() && c->balancedLine().has_value(); });
    list->addWidget(Column{
        createHeading(QStringLiteral("Difficulty")), bands, balanced}.spacing(kCreateInnerGap).widget());

    // 8. Question sources: one chosen; a source the scope does not offer is greyed and says why.
    std::vector<QMRadioGroup::Option> sourceOptions;
    for (const CreateSource& source : createSources())
        sourceOptions.push_back({source.key, source.title, source.subtitle});
    auto* sourceGroup = new QMRadioGroup(std::move(sourceOptions), QStringLiteral("test-create-source"));
    QPointer<QMRadioGroup> groupGuard(sourceGroup);
    sourceGroup->onChosen = [weak, groupGuard](const QString& key) {
        auto n = weak.lock();
        if (!n) return;
        n->selectSource(key);
        if (groupGuard) groupGuard->setCurrent(n->sourceMode.peek()); // a refused choice springs back
    };
    bindProperty(sourceGroup, &QMRadioGroup::setCurrent, [c] { return c->sourceMode(); });
    for (const CreateSource& source : createSources()) {
        QMCheckRow* row = sourceGroup->row(source.key);
        const QString key = source.key;
        const auto fixedSubtitle = source.subtitle;
        const auto selectable = [c, key] {
            if (key == TestCreateController::blend) return true;
            const auto option = sourceFor(c->sources(), key);
            return option && option->offered.value_or(false);
        };
        bindEnabled(row, selectable);
        bindProperty(row, &QMCheckRow::setSecondary, [c, key, fixedSubtitle, selectable]() -> QString {
            if (!selectable()) {
                const auto option = sourceFor(c->sources(), key);
                if (option && option->reason) return *option->reason;
            }
            return fixedSubtitle.value_or(QString());
        });
    }
    auto* sources = Column{createHeading(QStringLiteral("Questions from")), sourceGroup}.spacing(Space::xs).widget();
    sources->setObjectName(QStringLiteral("test-create-sources"));
    bindVisible(sources, [c] { return !c->sources().empty() && c->showSourceRow(); });
    list->addWidget(sources);

    // 9. Question types.
    auto* types = new QMFlow(px(Space::s));
    for (const QString& type :
         {QStringLiteral("MCQ"), QStringLiteral("SHORT_ANSWER"), QStringLiteral("THEORY")})
        types->add(choiceChip(
            words(questionTypeWords(), type), QStringLiteral("test-create-type-") + type,
                                 [c, type] { return c->questionTypes().contains(type); },
                                 [c, type] { c->toggleQuestionType(type); }, true));
    list->addWidget(
        Column{createHeading(QStringLiteral("Question types")), types}.spacing(kCreateInnerGap).widget());

    // 10-11. Unvetted and reveal.
    list->addWidget(
        Column{switchRow(QStringLiteral("Include unvetted questions"),
                   QStringLiteral("Off by default: tests draw only from expert-verified questions. "
                                                    "Turn on to also use questions nobody has vetted yet."),
                                  QStringLiteral("test-create-unvetted"), c->includeUnvetted),
                   switchRow(QStringLiteral("Reveal answers after submit"), QString(),
                                            QStringLiteral("test-create-reveal"), c->revealAnswers)}
                       .spacing(Space::xs)
                       .widget());

    // 12. The error line.
    auto* error = createText(QString(), createErrorStyle());
    error->setObjectName(QStringLiteral("test-create-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    list->addWidget(error);

    // 13. Submit.
    auto* submit = new QMButton(QStringLiteral("Create Test"), [this] { this->submit(); });
    submit->setObjectName(QStringLiteral("test-create-submit"));
    submit->setFullWidth(true);
    bindText(submit, [c]() -> QString {
        return c->choosesQuestions() ? QStringLiteral("Choose the questions") : QStringLiteral("Create Test");
    });
    autorun(submit, [submit, c] { submit->setBusy(c->creating() || c->created()); });
    list->addWidget(submit);

    // 14. Advanced: the composer.
    auto* advanced =
        new QMButton(QStringLiteral("Advanced: multi-scope composition"), {}, QMButtonVariant::text);
    advanced->setObjectName(QStringLiteral("test-create-advanced"));
    advanced->setIconKind(QMIconKind::expandMore);
    auto* advancedBody = new QWidget;
    advancedBody->setObjectName(QStringLiteral("test-create-advanced-body"));
    auto* advancedLayout = static_cast<QVBoxLayout*>(Column{}.spacing(Space::none).attachTo(advancedBody));
    advancedBody->setVisible(false);
    QPointer<QWidget> bodyGuard(advancedBody);
    QPointer<QMButton> advancedGuard(advanced);
    advanced->setOnPressed([weak, bodyGuard, advancedGuard] {
        if (!bodyGuard || !advancedGuard) return;
        const bool open = !bodyGuard->isVisible();
        bodyGuard->setVisible(open);
        advancedGuard->setIconKind(open ? QMIconKind::expandLess : QMIconKind::expandMore);
        if (open)
            if (auto n = weak.lock(); n && !n->currentSpaceId.peek()) n->loadCurrentSpace();
    });
    autorun(advancedBody, [c, advancedLayout, advancedBody, services] {
        const auto space = c->currentSpaceId();
        if (!space || space->isEmpty() || advancedBody->findChild<CompositionComposer*>()) return;
        advancedLayout->addWidget(new CompositionComposer(*space, services));
    });
    list->addWidget(Column{Align{advanced, Qt::AlignLeft}, advancedBody}.spacing(Space::s).widget());

    frame->addFooter(new AppBottomNav(0, {}, services, frame));
    Column{frame}.spacing(Space::none).attachTo(this);
    setTabOrder(_title->lineEdit(), _description->lineEdit());
}

void TestCreateView::submit()
{
    auto c = _controller;
    const QString title = _title->text();
    const QString trimmedDescription = _description->text().trimmed();
    std::optional<QString> description =
        trimmedDescription.isEmpty() ? std::nullopt : std::optional<QString>(trimmedDescription);
    if (c->choosesQuestions())
        c->openChooser(std::move(description), title);
    else
        c->createTest(std::move(description), title.trimmed());
}

} // namespace qm
