#include "app/features/my_space/widgets/generate_questions_sheet.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_control_paint.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_fit_scroll_area.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QLoggingCategory>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

Q_LOGGING_CATEGORY(lcGenerateSheet, "qm.myspace.generate", QtWarningMsg)

namespace {

constexpr int kSheetWidth = 560;
constexpr int kShareFieldWidth = 120;
constexpr int kCountDigits = 3;

const std::vector<std::pair<QString, QString>>& questionTypeChips()
{
    static const std::vector<std::pair<QString, QString>> chips{
        {QStringLiteral("MCQ"), QStringLiteral("Multiple choice")},
         {QStringLiteral("SHORT_ANSWER"), QStringLiteral("Short answer")},
          {QStringLiteral("THEORY"), QStringLiteral("Theory")},
         };
    return chips;
}

QColor warningAmber() { return QColor(0xE0, 0xA1, 0x00); }
QColor generateFailureRed() { return QColor(0xD6, 0x45, 0x45); }

StyleOf tinted(StyleOf base, QColor colour)
{
    return [base, colour](const AppTheme& theme) { return base(theme).withColor(colour); };
}

QCoro::Task<> readSubtopics(std::shared_ptr<GenerateQuestionsForm> form, std::shared_ptr<bool> open,
                            GenerateQuestionsSheetSource source)
{
    form->loadingSubtopics.set(true);
    form->subtopicsFailed.set(false);
    try {
        auto reading = source();
        std::vector<TopicSubtopic> list = co_await std::move(reading);
        if (!*open) co_return; // the sheet closed meanwhile
        form->setSubtopics(std::move(list));
        form->loadingSubtopics.set(false);
    } catch (...) {
        if (!*open) co_return;
        form->loadingSubtopics.set(false);
        form->subtopicsFailed.set(true);
    }
}

// A number field of 1 to 50: the accepted number goes to `accept`, anything else gives none and
// shows "1 to 50".
QMTextField* countField(const QString& label, qint64 value, std::function<void(std::optional<qint64>)> accept)
{
    auto* field = new QMTextField(label);
    field->setKeyboardType(Qt::ImhDigitsOnly);
    field->lineEdit()->setMaxLength(kCountDigits);
    field->setText(QString::number(value));
    QObject::connect(field, &QMTextField::textChanged, field, [field, accept](const QString& text) {
        const std::optional<qint64> count = GenerateQuestionsForm::readCount(text);
        field->setErrorText(count ? std::nullopt
                                  : std::optional<QString>(GenerateQuestionsForm::rangeMessage));
        accept(count);
    });
    return field;
}

} // namespace

std::optional<qint64> GenerateQuestionsForm::readCount(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    for (const QChar c : trimmed)
        if (!c.isDigit()) return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok || value < minCount || value > maxCount) return std::nullopt;
    return value;
}

qint64 GenerateQuestionsForm::evenShare(qint64 count, qint64 subtopics)
{
    if (subtopics <= 0) return minCount;
    return std::clamp(count / subtopics, minCount, maxCount);
}

void GenerateQuestionsForm::toggleType(const QString& type)
{
    std::vector<QString> now = types.peek();
    const auto found = std::find(now.begin(), now.end(), type);
    if (found == now.end()) {
        now.push_back(type);
    } else {
        if (now.size() == 1) return;
        now.erase(found);
    }
    types.set(std::move(now));
}

void GenerateQuestionsForm::setSubtopics(std::vector<TopicSubtopic> list)
{
    if (!list.empty() && shares.peek().empty()) {
        // Seeded once, from the total at this moment; the remainder goes to no one.
        const qint64 share = evenShare(count.peek().value_or(initialCount), qint64(list.size()));
        std::vector<std::pair<QString, std::optional<qint64>>> seeded;
        for (const TopicSubtopic& subtopic : list)
            seeded.emplace_back(subtopic.id, share);
        shares.set(std::move(seeded));
    }
    subtopics.set(std::move(list));
}

void GenerateQuestionsForm::setShare(const QString& subtopicId, std::optional<qint64> share)
{
    shares.update([&](std::vector<std::pair<QString, std::optional<qint64>>>& list) {
        for (auto& entry : list)
            if (entry.first == subtopicId) {
                entry.second = share;
                return;
            }
        list.emplace_back(subtopicId, share);
    });
}

std::optional<qint64> GenerateQuestionsForm::shareOf(const QString& subtopicId) const
{
    for (const auto& entry : shares.peek())
        if (entry.first == subtopicId) return entry.second;
    return std::nullopt;
}

qint64 GenerateQuestionsForm::shareTotal() const
{
    qint64 sum = 0;
    for (const auto& entry : shares.value())
        sum += entry.second.value_or(0);
    return sum;
}

bool GenerateQuestionsForm::sumMatches() const { return count.value() && shareTotal() == *count.value(); }

QString GenerateQuestionsForm::sumLine() const
{
    const std::optional<qint64> total = count.value();
    const QString totalText = total ? QString::number(*total) : QStringLiteral("\u2014");
    if (sumMatches()) return QStringLiteral("Adds up to ") + totalText + u'.';
    return QStringLiteral("These add up to ") + QString::number(shareTotal()) +
                          QStringLiteral(", and you asked for ") + totalText +
                                         QStringLiteral(". The counts are targets; ") + totalText +
                                                        QStringLiteral(" is the total.");
}

bool GenerateQuestionsForm::canSubmit() const
{
    if (types.value().empty() || !count.value()) return false;
    if (spread.value())
        for (const auto& entry : shares.value())
            if (!entry.second) return false;
    return true;
}

std::optional<GenerateTopicQuestionsInput> GenerateQuestionsForm::input() const
{
    if (!canSubmit()) return std::nullopt;
    GenerateTopicQuestionsInput input;
    input.questionTypes = types.peek();
    input.count = *count.peek();
    input.difficulty = difficulty.peek();
    if (spread.peek())
        for (const auto& entry : shares.peek())
            input.subtopicShares.emplace_back(entry.first, *entry.second);
    input.diagramBased = diagramBased.peek();
    input.avoidExistingQuestions = avoidExisting.peek();
    return input;
}

QCoro::Task<std::optional<GenerateTopicQuestionsInput>>
showGenerateTopicQuestionsSheet(GenerateQuestionsSheetSource source, QString topicTitle)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) co_return std::nullopt;
    auto shown = layer->showBottomSheet<GenerateTopicQuestionsInput>(
        [source, topicTitle](OverlayResult<GenerateTopicQuestionsInput> done) -> QWidget* {
            return new GenerateQuestionsSheet(source, topicTitle, [done](GenerateTopicQuestionsInput input) {
                done.finish(std::move(input));
            });
        });
    co_return co_await std::move(shown);
}

QCoro::Task<> generateAfterSheet(std::weak_ptr<HierarchyLevelController> controller, QString moduleId,
                                 QString topicTitle, GenerateQuestionsSheetSource source)
{
    auto shown = showGenerateTopicQuestionsSheet(std::move(source), std::move(topicTitle));
    std::optional<GenerateTopicQuestionsInput> input = co_await std::move(shown);
    if (!input) co_return;
    if (auto held = controller.lock()) held->generateTopicQuestions(moduleId, std::move(*input));
}

GenerateQuestionsSheet::GenerateQuestionsSheet(GenerateQuestionsSheetSource source, QString topicTitle,
                                               std::function<void(GenerateTopicQuestionsInput)> onGenerate,
                                               QWidget* parent)
    : QWidget(parent), _source(std::move(source))
{
    setObjectName(QStringLiteral("generate-sheet"));
    setMinimumWidth(kSheetWidth);
    GenerateQuestionsForm* f = _form.get();

    auto* heading = spacesText(QStringLiteral("Generate questions"), spacesStyle::titleLarge());
    auto* topic = spacesText(topicTitle, spacesStyle::bodySmallSecondary());
    topic->setObjectName(QStringLiteral("generate-topic"));
    auto* about =
        spacesText(QStringLiteral("Built from this topic\u2019s syllabus \u2014 its subtopics and knowledge "
                                            "points. Every question comes with an explanation."),
                                  spacesStyle::bodySmallSecondary());

    auto* typesLabel = spacesText(QStringLiteral("Question types"), spacesStyle::labelLarge());
    auto* chips = new QWidget;
    QBoxLayout* chipRow = layout::Row{}.spacing(Space::s).attachTo(chips);
    for (const auto& [wire, label] : questionTypeChips()) {
        auto* chip = new QMChoiceChip(label);
        chip->setObjectName(QStringLiteral("generate-type-") + wire);
        const QString type = wire;
        chip->setOnPressed([f, type] { f->toggleType(type); });
        bindProperty(chip, &QMChoiceChip::setSelected, [f, type] {
            const auto& now = f->types();
            return std::find(now.begin(), now.end(), type) != now.end();
        });
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);

    // "How many" and "Difficulty" side by side in one look: a label above each, boxes of one
    // height with their tops in line (the field keeps room above its box for a floating label,
    // so the drop-down keeps the same room).
    auto* count = countField(QString(), GenerateQuestionsForm::initialCount,
                                            [f](std::optional<qint64> value) { f->count.set(value); });
    count->setObjectName(QStringLiteral("generate-count"));
    count->lineEdit()->setAccessibleName(QStringLiteral("How many"));
    auto* difficulty = new QMDropdown(QStringLiteral("Difficulty"));
    difficulty->setObjectName(QStringLiteral("generate-difficulty"));
    difficulty->setOptions({{QString(), QStringLiteral("Mixed")},
                             {QStringLiteral("EASY"), QStringLiteral("Easy")},
                              {QStringLiteral("MEDIUM"), QStringLiteral("Medium")},
                               {QStringLiteral("HARD"), QStringLiteral("Hard")}});
    difficulty->onChosen = [f](const QString& value) {
        f->difficulty.set(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    };
    auto* difficultyBox = new QWidget;
    auto* difficultyLine = new QVBoxLayout(difficultyBox);
    difficultyLine->setSpacing(0);
    difficultyLine->addWidget(difficulty);
    watchTheme(difficultyBox, [count, difficulty, difficultyLine] {
        if (count->errorText()) return; // its hint holds the field's height without a message under it
        const int room = int(std::floor(outlinedFieldFloatedLabelHeight() / 2));
        difficultyLine->setContentsMargins(0, room, 0, 0);
        difficulty->setFixedHeight(count->sizeHint().height() - room);
    });
    auto* countColumn =
        layout::Column{spacesText(QStringLiteral("How many"), spacesStyle::bodySmallSecondary()), count}
            .spacing(Space::xxs)
            .widget();
    auto* difficultyColumn = layout::Column{
        spacesText(QStringLiteral("Difficulty"), spacesStyle::bodySmallSecondary()), difficultyBox}
            .spacing(Space::xxs)
            .widget();
    auto* numbers =
        layout::Row{layout::Grow{countColumn, 1}, layout::Grow{difficultyColumn, 1}}.spacing(Space::m).widget();
    auto* numbersRow = static_cast<QBoxLayout*>(numbers->layout());
    numbersRow->setAlignment(countColumn, Qt::AlignTop);
    numbersRow->setAlignment(difficultyColumn, Qt::AlignTop);
    numbers->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* diagram = new QMSwitchRow(
        QStringLiteral("Include diagram-based questions"),
                       QStringLiteral("The diagram is described in the question, not drawn \u2014 there "
                                                   "is no picture to show."));
    diagram->setObjectName(QStringLiteral("generate-diagram"));
    bindChecked(
        diagram, [f] { return f->diagramBased(); }, [f](bool on) { f->diagramBased.set(on); });
    auto* avoid = new QMSwitchRow(
        QStringLiteral("Avoid questions this topic already has"),
                       QStringLiteral("Sends the existing questions along so they are not written again."));
    avoid->setObjectName(QStringLiteral("generate-avoid"));
    bindChecked(
        avoid, [f] { return f->avoidExisting(); }, [f](bool on) { f->avoidExisting.set(on); });
    auto* spread =
        new QMSwitchRow(QStringLiteral("Spread across subtopics"),
                                       QStringLiteral("Say how many questions each subtopic should carry."));
    spread->setObjectName(QStringLiteral("generate-spread"));
    bindChecked(
        spread, [f] { return f->spread(); },
        [this, f](bool on) {
            f->spread.set(on);
            if (on && f->subtopics.peek().empty() && !f->loadingSubtopics.peek()) loadSubtopics();
        });

    _distribution = new QWidget;
    _distribution->setObjectName(QStringLiteral("generate-distribution"));
    layout::Column{}.spacing(Space::s).attachTo(_distribution);
    bindVisible(_distribution, [f] { return f->spread(); });
    // The area is built again when what it shows changes (not while a share is typed).
    autorun(_distribution, [this, f] {
        (void)f->loadingSubtopics();
        (void)f->subtopicsFailed();
        (void)f->subtopics();
        (void)f->spread();
        untracked([this] { rebuildDistribution(); });
    });

    auto* generate = new QMButton(QStringLiteral("Generate"), [f, onGenerate] {
        if (auto input = f->input(); input && onGenerate) onGenerate(std::move(*input));
    });
    generate->setObjectName(QStringLiteral("generate-submit"));
    generate->setFullWidth(true);
    bindEnabled(generate, [f] { return f->canSubmit(); });

    auto* content = new QWidget;
    layout::Column{heading, topic, about,  typesLabel,    chips,    numbers,
                   diagram, avoid, spread, _distribution, generate, layout::Stretch{1}}
        .spacing(Space::m)
        .margins(Space::xl, Space::l)
        .attachTo(content);
    // The form on the sheet's own surface, sized to its content, with the kit's scroll bar.
    auto* scroll = new QMFitScrollArea;
    scroll->setWidget(content);
    scroll->setMinimumHeight(std::min(content->sizeHint().height(), 560));
    layout::Column{scroll}.spacing(Space::none).margins(Space::none).attachTo(this);
    count->setFocus(Qt::OtherFocusReason);
}

void GenerateQuestionsSheet::loadSubtopics()
{
    if (!_source) return;
    detach(readSubtopics(_form, _open, _source), lcGenerateSheet(), QStringLiteral("the module's subtopics"));
}

void GenerateQuestionsSheet::rebuildDistribution()
{
    GenerateQuestionsForm* f = _form.get();
    auto* box = static_cast<QVBoxLayout*>(_distribution->layout());
    spacesClear(box);
    if (!f->spread.peek()) return;
    if (f->loadingSubtopics.peek()) {
        auto* spinner = new QMSpinner;
        spinner->setObjectName(QStringLiteral("generate-subtopics-loading"));
        box->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (f->subtopicsFailed.peek()) {
        auto* failed = spacesText(QStringLiteral("Could not load the subtopics."),
                                                 tinted(spacesStyle::bodySmall(), generateFailureRed()));
        failed->setObjectName(QStringLiteral("generate-subtopics-failed"));
        auto* retry = new QMButton(
            QStringLiteral("Retry"), [this] { loadSubtopics(); }, QMButtonVariant::text);
        retry->setObjectName(QStringLiteral("generate-subtopics-retry"));
        box->addWidget(layout::Row{layout::Grow{failed, 1}, retry}.spacing(Space::s).widget());
    } else if (!f->subtopics.peek().empty()) {
        for (const TopicSubtopic& subtopic : f->subtopics.peek()) {
            const QString id = subtopic.id;
            auto* share =
                countField(QStringLiteral("Questions"), f->shareOf(id).value_or(1),
                                          [f, id](std::optional<qint64> value) { f->setShare(id, value); });
            share->setObjectName(QStringLiteral("generate-share-") + id);
            share->setFixedWidth(kShareFieldWidth);
            auto* title = spacesText(subtopic.title, spacesStyle::bodyMedium());
            box->addWidget(layout::Row{layout::Grow{title, 1}, share}.spacing(Space::m).widget());
        }
        auto* sum = spacesText(QString(), spacesStyle::bodySmallSecondary());
        sum->setObjectName(QStringLiteral("generate-sum"));
        bindText(sum, [f] { return f->sumLine(); });
        autorun(sum, [f, sum] {
            const bool matches = f->sumMatches();
            sum->setStyleOf(matches ? spacesStyle::bodySmallSecondary()
                                    : cautionStyle(tinted(spacesStyle::bodySmall(), warningAmber())));
        });
        box->addWidget(sum);
    } else {
        auto* none = spacesText(QStringLiteral("This topic has no subtopics to spread across."),
                                               spacesStyle::bodySmallSecondary());
        none->setObjectName(QStringLiteral("generate-no-subtopics"));
        box->addWidget(none);
    }
    spacesLayOutNow(_distribution);
}

} // namespace qm
