#include "app/features/question_bank/views/resource_detail_view.h"

#include "app/core/common/notice_service.h"
#include "app/core/frame/app_bottom_nav.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/core/widgets/confirm_dialog.h"
#include "app/features/question_bank/controllers/bank_status_controller.h"
#include "app/features/question_bank/controllers/parse_summary_controller.h"
#include "app/features/question_bank/controllers/resource_detail_controller.h"
#include "app/features/question_bank/question_count_proposal.h"
#include "app/features/question_bank/question_labels.h"
#include "app/core/screen/screen_page.h"
#include "app/features/question_bank/widgets/resource_edit_sheet.h"
#include "brand/quillmere_mark.h"
#include "platform/state/binding.h"
#include "platform/state/job.h"
#include "platform/state/registry.h"
#include "theme/app_theme.h"
#include "theme/theme_host.h"
#include "widgets/cost_text.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_fit_scroll_area.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_slider.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr int kSectionListMaxHeight = 320; // logical pixels

void clearResourceLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

QWidget* resColumn(std::initializer_list<QWidget*> parts, Space gap = Space::xs)
{
    auto* holder = new QWidget;
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(gap));
    for (QWidget* part : parts)
        if (part) v->addWidget(part);
    return holder;
}

// --- The parse summary -------------------------------------------------------------------------

// An empty state inside the summary's card: the icon, the sentence and, when given, its action.
QMEmptyState* summaryState(const QString& message, QMIconKind icon, const QString& key,
                           std::optional<QString> action = {}, std::function<void()> onAction = {})
{
    auto* state = new QMEmptyState(message, icon, std::move(action), std::move(onAction));
    state->setObjectName(key + QStringLiteral("-state"));
    state->messageLabel()->setObjectName(key);
    if (state->actionButton()) state->actionButton()->setObjectName(QStringLiteral("parse-summary-retry"));
    return state;
}

QWidget* stat(const QString& label, const QString& value)
{
    return resColumn({pageText(label, pageHintStyle()), pageText(value, pageTitleStyle())}, Space::xxs);
}

QWidget* parseSummaryPanel(ParseSummaryController* s, std::weak_ptr<ParseSummaryController> weak)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("parse-summary"));
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    autorun(holder, [s, weak, v] {
        const auto phase = s->phase();
        const auto summary = s->summary();
        const bool expanded = s->expanded();
        clearResourceLayout(v);
        auto reload = [weak] {
            if (auto held = weak.lock()) held->launch(held->load());
        };
        switch (phase) {
        case ParseSummaryPhase::idle: {
            auto* view =
                new QMButton(QStringLiteral("View parse summary"), reload, QMButtonVariant::secondary);
            view->setObjectName(QStringLiteral("parse-summary-view"));
            view->setCompact(true);
            v->addWidget(pageCard({pageText(
                QStringLiteral("See what this material yields before generating."), pageBodyStyle()),
                pageRow({view})}));
            return;
        }
        case ParseSummaryPhase::loading:
            v->addWidget(pageCard({pageRow(
                {new QMSpinner(16, 2), pageText(QStringLiteral("Reading material…"), pageHintStyle())})}));
            return;
        case ParseSummaryPhase::notParseableYet:
            v->addWidget(pageCard({summaryState(
                QStringLiteral("This material isn't ready to preview yet — it hasn't finished uploading/processing."),
                QMIconKind::hourglass, QStringLiteral("parse-summary-not-ready"), QStringLiteral("Try again"), reload)}));
            return;
        case ParseSummaryPhase::failed:
            v->addWidget(pageCard({summaryState(s->error().value_or(QStringLiteral("Couldn't read this material.")),
                                                QMIconKind::errorOutline, QStringLiteral("parse-summary-error"),
                                                QStringLiteral("Retry"), reload)}));
            return;
        case ParseSummaryPhase::ready:
            break;
        }
        if (!summary) return;
        if (!summary->parseable.value_or(false)) {
            v->addWidget(pageCard({summaryState(
                QStringLiteral("This material yields no extractable text (e.g. a scanned or image-only file). "
                               "Generating questions from it won't work — try a text-based version instead."),
                QMIconKind::imageNotSupported, QStringLiteral("parse-summary-unparseable"))}));
            return;
        }
        auto* header = new QMButton(
            QStringLiteral("Parse summary"),
                           [weak] {
                               if (auto held = weak.lock()) held->toggleExpanded();
                           },
                           QMButtonVariant::text);
        header->setTrailingIconKind(expanded ? QMIconKind::expandLess : QMIconKind::expandMore);
        header->setObjectName(QStringLiteral("parse-summary-toggle"));
        if (!expanded) {
            v->addWidget(pageCard({pageRow({header}), pageText(s->collapsedLine(), pageHintStyle(),
                                                               QStringLiteral("parse-summary-line"))}));
            return;
        }
        // The statistics side by side, wrapping onto further rows when the card is narrow.
        auto* stats = new QMFlow(px(Space::l));
        stats->setObjectName(QStringLiteral("parse-summary-stats"));
        stats->add(stat(QStringLiteral("Parser"), summary->sourceType
                                                      ? QString::fromLatin1(qm::api::wireName(*summary->sourceType))
                                                      : QStringLiteral("-")));
        stats->add(stat(QStringLiteral("Sections"), QString::number(summary->sectionCount.value_or(0))));
        if (s->pageCount()) stats->add(stat(QStringLiteral("Pages"), QString::number(*s->pageCount())));
        stats->add(stat(QStringLiteral("Figures"), QString::number(s->imageCount().value_or(0))));
        stats->add(stat(QStringLiteral("Extracted chars"), QString::number(summary->extractedChars.value_or(0))));
        stats->add(stat(QStringLiteral("Est. tokens"), QString::number(summary->extractedTokensEst.value_or(0))));
        const auto sectionsOf = summary->sections.value_or(std::vector<qm::api::ParseSectionSummary>{});
        if (sectionsOf.empty()) {
            // No sections: no divider and no empty list under the statistics.
            v->addWidget(pageCard({pageRow({header}), stats}, QStringLiteral("parse-summary-card")));
            return;
        }
        auto* sections = new QWidget;
        auto* sv = new QVBoxLayout(sections);
        sv->setContentsMargins(0, 0, 0, 0);
        sv->setSpacing(px(Space::xxs));
        for (const auto& section : sectionsOf) {
            auto* row = new QWidget;
            auto* rh = new QHBoxLayout(row);
            rh->setContentsMargins(ParseSummaryController::indentOf(section.level), 0, 0, 0);
            rh->addWidget(
                pageText(section.title.value_or(QStringLiteral("(untitled section)")), pageBodyStyle()), 1);
            rh->addWidget(pageText(QString::number(section.textChars.value_or(0)) +
                                   QStringLiteral(" chars"), pageHintStyle()));
            sv->addWidget(row);
        }
        // A long material scrolls its sections inside the card rather than making it as long.
        auto* sectionList = new QMFitScrollArea;
        sectionList->setObjectName(QStringLiteral("parse-summary-sections"));
        sectionList->setWidget(sections);
        sectionList->setMaximumHeight(kSectionListMaxHeight);
        QMLabel* truncated = nullptr;
        if (summary->sectionsTruncated.value_or(false))
            truncated = pageText(
                QStringLiteral("Section list truncated — this material has more sections than shown."),
                [](const AppTheme& t) {
                    auto st = t.textTheme.bodySmall;
                    st.italic = true;
                    return st;
                },
                QStringLiteral("parse-summary-truncated"));
        auto* divider = layout::divider();
        divider->setObjectName(QStringLiteral("parse-summary-divider"));
        v->addWidget(pageCard({pageRow({header}), stats, divider, sectionList, truncated},
                              QStringLiteral("parse-summary-card")));
    });
    return holder;
}

// --- The bank generation panel -------------------------------------------------------------------

// The options of the panel, kept while it is on screen.
struct BankOptions
{
    QString mode = QStringLiteral("STANDARD");
    bool avoidRepeats = false;
    QStringList types{QStringLiteral("MCQ"), QStringLiteral("SHORT_ANSWER"), QStringLiteral("THEORY")};
    std::optional<qint64> calculationPercent;
    qint64 mixPercent = 50;
    bool comprehension = false;
    qint64 passages = 2;
    qint64 perPassage = 10;
    QString contentLanguage;
    QString explanationLanguage;
    std::optional<qint64> chosenCount;
};

class BankStatusPanel : public QWidget
{
public:
    BankStatusPanel(ResourceDetailController* detail, std::shared_ptr<BankStatusController> bank,
                    std::shared_ptr<ParseSummaryController> summary)
        : _detail(detail), _bank(bank), _summary(summary)
    {
        setObjectName(QStringLiteral("bank-panel"));
        _v = new QVBoxLayout(this);
        _v->setContentsMargins(0, 0, 0, 0);
        BankStatusController* b = bank.get();
        ParseSummaryController* sc = summary.get();
        autorun(this, [this, b, sc] {
            if (sc) sc->summary(); // the suggested count follows the summary
            b->phase();
            b->status();
            b->error();
            b->discarding();
            b->canRequest();
            _detail->mayManageBank();
            rebuild();
        });
        if (!sc) return;
        // The cost shown is always that of the count "Generate questions" sends: asked for the
        // resolved count once the panel stands, and again for the suggestion each time the
        // summary turns ready while no count has been chosen.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (auto s = _summary.lock()) s->launch(s->loadEstimate(resolvedCount()));
            },
            Qt::QueuedConnection);
        auto lastPhase = std::make_shared<ParseSummaryPhase>(sc->phase.peek());
        autorun(this, [this, sc, lastPhase] {
            const ParseSummaryPhase phase = sc->phase();
            if (phase == *lastPhase) return;
            *lastPhase = phase;
            if (phase != ParseSummaryPhase::ready || _options.chosenCount) return;
            sc->launch(sc->loadEstimate(suggested()));
        });
    }

    qint64 suggested() const
    {
        auto s = _summary.lock();
        const auto summary = s ? s->summary.peek() : std::nullopt;
        return proposeQuestionCount(summary ? summary->extractedTokensEst : std::nullopt);
    }
    qint64 tokensEstimated() const
    {
        auto s = _summary.lock();
        const auto summary = s ? s->summary.peek() : std::nullopt;
        return summary ? summary->extractedTokensEst.value_or(0) : 0;
    }
    qint64 resolvedCount() const { return _options.chosenCount.value_or(suggested()); }

    QuestionBankService::BankRequest request(bool novelty) const
    {
        QuestionBankService::BankRequest r;
        r.questionTypes = std::vector<QString>(_options.types.begin(), _options.types.end());
        r.count = resolvedCount();
        r.allowComprehension = _options.comprehension;
        r.calculationPercent = _options.calculationPercent;
        if (_options.comprehension) {
            r.comprehensionSets = _options.passages;
            r.comprehensionPerSet = _options.perPassage;
        }
        const QString content = _options.contentLanguage.trimmed();
        const QString explanation = _options.explanationLanguage.trimmed();
        if (!content.isEmpty()) r.contentLanguage = content;
        if (!explanation.isEmpty()) r.explanationLanguage = explanation;
        r.generationMode = _options.mode;
        r.novelty = novelty;
        return r;
    }

private:
    std::optional<QString> title() const
    {
        const auto& r = _detail->resource.peek();
        return r ? r->title : std::nullopt;
    }

    void trigger(bool novelty)
    {
        auto bank = _bank.lock();
        if (bank) bank->launch(bank->triggerBuild(request(novelty), title()));
    }

    QMButton* primary(const QString& label, const QString& key, std::function<void()> pressed,
                      bool generation)
    {
        auto* b = new QMButton(label, std::move(pressed));
        b->setObjectName(key);
        b->setCompact(true);
        if (generation) {
            BankStatusController* bank = _bank.lock().get();
            // One request at a time: busy until the opening check answered and while one is sent.
            bindBusy(b, [bank] { return !bank->canRequest(); });
        }
        return b;
    }

    QWidget* options(bool noveltyLocked)
    {
        auto* holder = new QWidget;
        auto* v = new QVBoxLayout(holder);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::s));
        // How many questions.
        auto* countLabel = pageText(QString(), pageTitleStyle(), QStringLiteral("bank-count"));
        auto* slider = new QMSlider(5, 30, 1);
        slider->setObjectName(QStringLiteral("bank-count-slider"));
        slider->setAccessibleName(QStringLiteral("Number of questions"));
        slider->setValue(int(resolvedCount()));
        countLabel->setText(QStringLiteral("Number of questions: ") + QString::number(resolvedCount()));
        auto* hint = pageText(!_options.chosenCount && tokensEstimated() > 0
                              ? QStringLiteral("Suggested for this material · up to 30 per set")
                              : QStringLiteral("Up to 30 per set"),
                                               pageHintStyle(), QStringLiteral("bank-count-hint"));
        QObject::connect(slider, &QAbstractSlider::valueChanged, holder, [this, countLabel, hint](int value) {
            _options.chosenCount = value;
            countLabel->setText(QStringLiteral("Number of questions: ") + QString::number(value));
            hint->setText(QStringLiteral("Up to 30 per set"));
        });
        QObject::connect(slider, &QAbstractSlider::sliderReleased, holder, [this] {
            if (auto s = _summary.lock()) s->launch(s->loadEstimate(resolvedCount()));
        });
        v->addWidget(countLabel);
        v->addWidget(slider);
        v->addWidget(hint);
        if (auto s = _summary.lock()) {
            auto* estimate = pageText(
                QString(), [](const AppTheme& t) { return t.textTheme.bodySmall.withWeight(600); },
                QStringLiteral("bank-estimate"));
            ParseSummaryController* sc = s.get();
            bindText(estimate, [sc]() -> QString {
                const auto e = sc->estimate();
                if (sc->estimating() && !e) return QStringLiteral("Estimating cost…");
                if (!e) return {};
                QString line = QStringLiteral("Estimated cost: ");
                line += e->estimatedCostMinor
                            ? CostText::dollarsText(*e->estimatedCostMinor, CostText::fx()) +
                                  CostText::nairaText(*e->estimatedCostMinor)
                            : QStringLiteral("unavailable");
                if (e->imageCount >= 1)
                    line += QStringLiteral(" · includes ") + QString::number(e->imageCount) +
                                           (e->imageCount == 1 ? QStringLiteral(" figure")
                                                               : QStringLiteral(" figures"));
                return line + QStringLiteral(" · reusing a cached bank is free");
            });
            v->addWidget(estimate);
        }
        // Question types: the last one cannot be taken away.
        v->addWidget(pageText(QStringLiteral("Question types"), pageHintStyle()));
        auto* types = new QMChipSet(QMChipSet::Mode::multiple, QStringLiteral("bank-type"));
        types->setOptions({{QStringLiteral("MCQ"), QStringLiteral("Multiple choice")},
                            {QStringLiteral("SHORT_ANSWER"), QStringLiteral("Short answer")},
                             {QStringLiteral("THEORY"), QStringLiteral("Theory")}});
        types->setSelected(_options.types);
        types->onChanged = [this, types](const QStringList& values) {
            if (values.isEmpty()) {
                types->setSelected(_options.types);
                return;
            }
            QStringList kept;
            for (const QString& t : _options.types)
                if (values.contains(t)) kept << t;
            for (const QString& t : values)
                if (!kept.contains(t)) kept << t;
            _options.types = kept;
        };
        v->addWidget(types);
        // Calculation emphasis.
        v->addWidget(pageText(QStringLiteral("Question emphasis"), pageHintStyle()));
        auto* emphasis = new QMSegmented({{QStringLiteral("ANY"), QStringLiteral("No preference")},
                                           {QStringLiteral("CALC"), QStringLiteral("Calculations only")},
                                            {QStringLiteral("CONCEPT"), QStringLiteral("Conceptual only")},
                                             {QStringLiteral("MIXED"), QStringLiteral("Mixed")}},
                                             QStringLiteral("bank-emphasis"));
        auto segmentOf = [this]() -> QString {
            if (!_options.calculationPercent) return QStringLiteral("ANY");
            if (*_options.calculationPercent == 100) return QStringLiteral("CALC");
            if (*_options.calculationPercent == 0) return QStringLiteral("CONCEPT");
            return QStringLiteral("MIXED");
        };
        emphasis->setCurrent(segmentOf());
        emphasis->onChosen = [this](const QString& value) {
            if (value == QStringLiteral("CALC"))
                _options.calculationPercent = 100;
            else if (value == QStringLiteral("CONCEPT"))
                _options.calculationPercent = 0;
            else if (value == QStringLiteral("ANY"))
                _options.calculationPercent.reset();
            else
                _options.calculationPercent = _options.mixPercent;
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
        };
        v->addWidget(emphasis);
        if (segmentOf() == QStringLiteral("MIXED")) {
            auto* mixLabel = pageText(
                QString::number(_options.mixPercent) +
                QStringLiteral("% calculation · ") + QString::number(100 - _options.mixPercent) +
                               QStringLiteral("% conceptual"), pageBodyStyle(), QStringLiteral("bank-mix"));
            auto* mix = new QMSlider(10, 90, 10);
            mix->setObjectName(QStringLiteral("bank-mix-slider"));
            mix->setValue(int(_options.mixPercent));
            mix->setFormatter([](int value) -> QString { return QString::number(value) + QLatin1Char('%'); });
            QObject::connect(mix, &QAbstractSlider::valueChanged, holder, [this, mixLabel](int value) {
                _options.mixPercent = value;
                _options.calculationPercent = value;
                mixLabel->setText(QString::number(value) + QStringLiteral("% calculation · ") +
                                                                          QString::number(100 - value) +
                                                                          QStringLiteral("% conceptual"));
            });
            v->addWidget(pageText(QStringLiteral("Calculations"), pageHintStyle()));
            v->addWidget(mixLabel);
            v->addWidget(mix);
        }
        if (segmentOf() != QStringLiteral("ANY"))
            v->addWidget(pageText(
                QStringLiteral("A target, not a guarantee — the generator aims for this split but is not "
                                                 "forced to hit it exactly."),
                               pageHintStyle()));
        // Passages and languages.
        auto* comprehension = new QMCheckRow(
            QMCheckRow::Mark::switchAtEnd,
            QStringLiteral("Comprehension passages"),
                           QStringLiteral("Generate reading passages with several questions each, as a "
                                                            "language or comprehension paper has."));
        comprehension->setObjectName(QStringLiteral("bank-comprehension"));
        comprehension->setCheckable(true);
        comprehension->setChecked(_options.comprehension);
        QObject::connect(comprehension, &QAbstractButton::toggled, holder, [this](bool on) {
            _options.comprehension = on;
            QMetaObject::invokeMethod(
                this, [this] { rebuild(); }, Qt::QueuedConnection);
        });
        v->addWidget(comprehension);
        if (_options.comprehension) {
            auto stepper = [this](const QString& label, const QString& key, qint64* value, qint64 low,
                                  qint64 high) {
                auto* text =
                    pageText(label + QStringLiteral(": ") + QString::number(*value), pageBodyStyle(), key);
                auto* fewer = new QMButton(QStringLiteral("Fewer"), {}, QMButtonVariant::secondary);
                auto* more = new QMButton(QStringLiteral("More"), {}, QMButtonVariant::secondary);
                fewer->setObjectName(key + QStringLiteral("-fewer"));
                more->setObjectName(key + QStringLiteral("-more"));
                fewer->setCompact(true);
                more->setCompact(true);
                auto refresh = [text, fewer, more, label, value, low, high] {
                    text->setText(label + QStringLiteral(": ") + QString::number(*value));
                    fewer->setEnabled(*value > low);
                    more->setEnabled(*value < high);
                };
                fewer->setOnPressed([value, refresh] {
                    --*value;
                    refresh();
                });
                more->setOnPressed([value, refresh] {
                    ++*value;
                    refresh();
                });
                refresh();
                return pageRow({text, fewer, more});
            };
            v->addWidget(stepper(QStringLiteral("Passages"), QStringLiteral("bank-passages"),
                                                                            &_options.passages, 1, 5));
            v->addWidget(stepper(QStringLiteral("Questions each"), QStringLiteral("bank-per-passage"), &_options.perPassage, 2, 15));
        }
        auto language = [this, holder](const QString& label, const QString& hintText, const QString& key,
                                       QString* value) {
            auto* field = new QMTextField(label, hintText);
            field->setObjectName(key);
            field->lineEdit()->setObjectName(key + QStringLiteral("-input"));
            field->setText(*value);
            QObject::connect(field, &QMTextField::textChanged, holder,
                             [value](const QString& text) { *value = text; });
            return field;
        };
        v->addWidget(language(QStringLiteral("Content language (optional)"),
                                             QStringLiteral("e.g. French — passages, questions and options"),
                                                            QStringLiteral("bank-content-language"),
                                                                           &_options.contentLanguage));
        v->addWidget(language(QStringLiteral("Explanation language (optional)"),
            QStringLiteral("e.g. English — the language your students think in"),
                           QStringLiteral("bank-explanation-language"), &_options.explanationLanguage));
        v->addWidget(pageText(
            QStringLiteral("Leave both blank to follow the material. Set them when the subject language "
                                             "differs from the teaching language — a French paper explained in French "
                                             "teaches an English speaker nothing."),
                           pageHintStyle()));
        v->addWidget(pageText(QStringLiteral("Generation mode"), pageHintStyle()));
        auto* mode = new QMSegmented(
            {{QStringLiteral("STANDARD"), QStringLiteral("Standard")},
              {QStringLiteral("PAST_PAPER_STYLE"), QStringLiteral("Exam-style (past paper)")}},
              QStringLiteral("bank-mode"));
        mode->setCurrent(_options.mode);
        mode->onChosen = [this](const QString& value) { _options.mode = value; };
        v->addWidget(mode);
        if (noveltyLocked) {
            v->addWidget(pageText(
                QStringLiteral("These will be new questions — the existing ones are sent to the generator as "
                                                 "\"do not repeat\". This always builds a fresh set at full cost; it never "
                                                 "reuses a cached bank."),
                               pageHintStyle()));
        } else {
            auto* avoid = new QMCheckRow(
                QMCheckRow::Mark::switchAtEnd,
                QStringLiteral("Generate new — avoid repeating existing questions"),
                    QStringLiteral("Always builds a fresh set at full cost; never reuses a cached bank."));
            avoid->setObjectName(QStringLiteral("bank-novelty"));
            avoid->setAccessibleName(QStringLiteral("Generate new, avoid repeating existing questions"));
            avoid->setCheckable(true);
            avoid->setChecked(_options.avoidRepeats);
            QObject::connect(avoid, &QAbstractButton::toggled, holder,
                             [this](bool on) { _options.avoidRepeats = on; });
            v->addWidget(avoid);
        }
        return holder;
    }

    void rebuild()
    {
        auto bank = _bank.lock();
        if (!bank) return;
        clearResourceLayout(_v);
        const auto phase = bank->phase.peek();
        const auto status = bank->status.peek();
        QList<QWidget*> parts;
        const QString key = QStringLiteral("bank-phase-");
        switch (phase) {
        case BankPollPhase::idle:
            parts << pageText(QStringLiteral("No questions generated yet."), pageTitleStyle(), key + QStringLiteral("idle"))
                << pageText(QStringLiteral("Generate a comprehensive question bank from this material."),
                                           pageHintStyle())
                            << options(false)
                            << pageRow({primary(
                                   QStringLiteral("Generate questions"),
                                                  QStringLiteral("bank-generate"),
                                                                 [this] { trigger(_options.avoidRepeats); },
                                                                 true)});
            break;
        case BankPollPhase::polling:
            parts << pageRow(
                {new QMSpinner(16, 2), pageText(QStringLiteral("Checking question bank…"), pageBodyStyle(),
                                                               key + QStringLiteral("polling"))});
            break;
        case BankPollPhase::building: {
            auto* loader = new QuillmereLoader(40, QStringLiteral("Generating questions"));
            parts
                << loader
                << pageText(QStringLiteral("Building your question bank…"), pageTitleStyle(), key + QStringLiteral("building"))
                       << pageText(QStringLiteral("We're generating a comprehensive set of questions from this material — this can "
                                             "take a minute or two for new material. You can leave this screen; we'll keep "
                                             "working."),
                              pageHintStyle());
            break;
        }
        case BankPollPhase::ready: {
            const auto count = status ? status->questionCount : std::nullopt;
            const QString line = count
                ? QStringLiteral("Generated — ") + QString::number(*count) +
                                 (*count == 1 ? QStringLiteral(" question") : QStringLiteral(" questions"))
                                 : QStringLiteral("Generated");
            parts << pageRow(
                {new QMIconView(QMIconKind::checkCircle, 20, QMIconView::ThemeColor(questionGreen)),
                 pageText(line, pageTitleStyle(), key + QStringLiteral("ready"))});
            if (_detail->mayManageBank.peek()) {
                auto* discard = new QMButton(
                    bank->discarding.peek() ? QStringLiteral("Discarding…")
                                            : QStringLiteral("Discard these questions"),
                                                             [this] { confirmDiscard(); },
                                                             QMButtonVariant::secondary);
                discard->setObjectName(QStringLiteral("bank-discard"));
                discard->setCompact(true);
                discard->setDestructive(true);
                discard->setIconKind(QMIconKind::deleteOutline);
                discard->setEnabled(!bank->discarding.peek());
                parts << pageRow({discard});
                if (!_moreOpen) {
                    auto* open = new QMButton(
                        QStringLiteral("Generate more questions"),
                                       [this] {
                                           _moreOpen = true;
                                           QMetaObject::invokeMethod(
                                               this, [this] { rebuild(); }, Qt::QueuedConnection);
                                       },
                                       QMButtonVariant::text);
                    open->setIconKind(QMIconKind::add);
                    open->setObjectName(QStringLiteral("bank-more-open"));
                    parts << pageRow({open});
                } else {
                    auto* cancel = new QMButton(
                        QStringLiteral("Cancel"),
                                       [this] {
                                           _moreOpen = false;
                                           QMetaObject::invokeMethod(
                                               this, [this] { rebuild(); }, Qt::QueuedConnection);
                                       },
                                       QMButtonVariant::text);
                    cancel->setObjectName(QStringLiteral("bank-more-cancel"));
                    parts << pageText(QStringLiteral("Generate more questions"), pageTitleStyle())
                                      << options(true)
                                      << pageRow({primary(
                                             QStringLiteral("Generate more"),
                                                            QStringLiteral("bank-generate-more"),
                                                                           [this] { trigger(true); }, true),
                                             cancel});
                }
            }
            break;
        }
        case BankPollPhase::failed: {
            QString reason =
                status && status->failureReason
                    ? *status->failureReason
                    : bank->error.peek().value_or(QStringLiteral("Couldn't generate questions."));
            parts << pageText(
                reason, pageErrorStyle(), key + QStringLiteral("failed"))
                << options(false)
                << pageRow({primary(
                       QStringLiteral("Retry"), QStringLiteral("bank-retry"),
                                                               [this] { trigger(_options.avoidRepeats); },
                                                               true)});
            break;
        }
        case BankPollPhase::timedOut:
            parts << pageText(QStringLiteral("Still working on it — check back in a bit, or try again."), pageBodyStyle(),
                key + QStringLiteral("timed-out"))
                << options(false)
                << pageRow({primary(
                       QStringLiteral("Check again"), QStringLiteral("bank-recheck"), [this] { recheck(); },
                                                                     false)});
            break;
        case BankPollPhase::awaitingApproval:
            parts << pageText(QStringLiteral("Sent for approval"), pageTitleStyle(), key + QStringLiteral("approval"))
                << pageText(
                       QStringLiteral("This request is waiting for an admin to approve it before questions are "
                                             "generated. It'll appear here once approved — you can leave this screen."),
                           pageHintStyle())
                       << pageRow({primary(
                              QStringLiteral("Check again"), QStringLiteral("bank-recheck"),
                                                                            [this] { recheck(); }, false)});
            break;
        }
        auto* column = new QWidget;
        auto* cv = new QVBoxLayout(column);
        cv->setContentsMargins(0, 0, 0, 0);
        cv->setSpacing(px(Space::s));
        for (QWidget* part : parts)
            cv->addWidget(part);
        _v->addWidget(pageCard({column}, QStringLiteral("bank-card")));
    }

    void recheck()
    {
        if (auto bank = _bank.lock()) bank->launch(bank->recheck(title()));
    }

    void confirmDiscard()
    {
        auto bank = _bank.lock();
        if (!bank) return;
        bank->launch(discardJob(bank.get(), _detail));
    }

    static Job<> discardJob(BankStatusController* bank, ResourceDetailController* detail)
    {
        const auto status = bank->status.peek();
        const QString name = status && status->questionCount
            ? QString::number(*status->questionCount) +
                  (*status->questionCount == 1 ? QStringLiteral(" generated question")
                                               : QStringLiteral(" generated questions"))
            : QStringLiteral("the generated questions");
        ConfirmDialogRequest request;
        request.title = QStringLiteral("Discard these questions?");
        request.text = QStringLiteral("This permanently deletes all ") + name +
            QStringLiteral(" for this material, along with any comprehension passages. It cannot be undone, "
                                      "and you would need to generate again.\n\nQuestions already used in a test cannot "
                                      "be deleted.");
        request.cancelLabel = QStringLiteral("Cancel");
        request.confirmLabel = QStringLiteral("Discard");
        request.destructive = true;
        request.confirmIcon = QMIconKind::deleteOutline;
        auto shown = showConfirmDialog(request);
        const auto sure = co_await std::move(shown);
        if (!sure.value_or(false)) co_return;
        const auto failure = co_await bank->discardBank();
        if (failure) {
            NoticeService::error(*failure);
            co_return;
        }
        NoticeService::success(QStringLiteral("Questions discarded."));
        detail->launch(detail->load());
    }

    ResourceDetailController* _detail;
    std::weak_ptr<BankStatusController> _bank;
    std::weak_ptr<ParseSummaryController> _summary;
    QVBoxLayout* _v = nullptr;
    BankOptions _options;
    bool _moreOpen = false;
};

} // namespace

ResourceDetailView::ResourceDetailView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(
          findController<ResourceDetailController>(route, route.param(QStringLiteral("resourceId")))),
          _bank(findController<BankStatusController>(route, route.param(QStringLiteral("resourceId")))),
                _summary(
                    findController<ParseSummaryController>(route, route.param(QStringLiteral("resourceId"))))
{
    setObjectName(QStringLiteral("resource-detail-screen"));
    ResourceDetailController* c = _controller.get();
    std::weak_ptr<ResourceDetailController> weak = _controller;
    ServiceRegistry* services = &route.services();
    auto* edit = screenAction(QMIconKind::edit,
                                  QStringLiteral("Edit"), QStringLiteral("resource-edit"), [weak, services] {
                                      if (auto held = weak.lock()) showResourceEditSheet(held, services);
                                  });
    bindVisible(edit, [c] { return c->resource().has_value(); });
    auto* page = new ScreenPage(QStringLiteral("resource"),
                                {.title = QStringLiteral("Resource"),
                                 .actions = {edit},
                                 .retry = [weak] {
                                     if (auto held = weak.lock()) held->launch(held->load());
                                 },
                                 .maxWidth = kScreenWideColumnWidth,
                                 .gap = Space::m,
                                 .names = {.list = QStringLiteral("resource-content")}},
                                this);
    page->bindState([c] {
        if (c->loading()) return ScreenState::loading();
        if (c->error() && !c->resource()) return ScreenState::failed(*c->error());
        return ScreenState::content();
    });
    auto* title = pageText(
        QString(), [](const AppTheme& t) { return t.textTheme.headlineSmall; },
        QStringLiteral("resource-title"));
    bindText(title, [c]() -> QString {
        return c->resource() ? c->resource()->title.value_or(QString()) : QString();
    });
    auto* kind = pageText(QString(), pageHintStyle(), QStringLiteral("resource-kind"));
    bindText(kind, [c]() -> QString { return c->kindLine(); });
    page->column()->addWidget(resColumn({title, kind}));
    page->column()->addWidget(parseSummaryPanel(_summary.get(), _summary));
    page->column()->addWidget(new BankStatusPanel(c, _bank, _summary));

    auto* vetting = new QWidget;
    auto* vh = new QHBoxLayout(vetting);
    vh->setContentsMargins(0, 0, 0, 0);
    auto* vetLine = pageText(QString(), pageBodyStyle(), QStringLiteral("resource-vetting-line"));
    bindText(vetLine, [c]() -> QString { return c->vettingLine().value_or(QString()); });
    auto* tap = pageText(QStringLiteral("Tap to vet this resource"), pageHintStyle(),
                                        QStringLiteral("resource-vetting-tap"));
    bindVisible(tap, [c] { return c->mayVet(); });
    vh->addWidget(new QMIconView(QMIconKind::verified, 20, QColor()));
    vh->addWidget(resColumn({vetLine, tap}, Space::xxs), 1);
    auto* card = pageCard({vetting}, QStringLiteral("resource-vetting"), [weak] {
                              if (auto held = weak.lock())
                                  if (held->mayVet.peek()) held->openResourceVetting();
                          });
    bindVisible(card, [c] { return c->vettingLine().has_value(); });
    page->column()->addWidget(card);
    auto* questions = new QMButton(QStringLiteral("View Questions"), [weak] {
        if (auto held = weak.lock()) held->viewQuestions();
    });
    questions->setIconKind(QMIconKind::quiz);
    questions->setObjectName(QStringLiteral("resource-view-questions"));
    auto* questionsRow = pageRow({questions});
    bindVisible(questionsRow, [c] { return c->isAdmin(); });
    page->column()->addWidget(questionsRow);

    // The summary is read once the screen stands (the bank panel asks for the estimates).
    std::weak_ptr<ParseSummaryController> summary = _summary;
    QMetaObject::invokeMethod(
        this,
        [summary] {
            if (auto s = summary.lock()) {
                if (s->phase.peek() == ParseSummaryPhase::idle) s->launch(s->load());
            }
        },
        Qt::QueuedConnection);

    // A material belongs to My Space: the bottom bar stands on its home tab, as on the My Space pages.
    page->addFooter(new AppBottomNav(0, {}, &route.services()));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
