#include "app/features/question_bank/views/question_compose_view.h"

#include "app/core/markdown/markdown_v1_view.h"
#include "app/core/markdown/passage_fold.h"
#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/features/question_bank/controllers/question_compose_controller.h"
#include "app/features/question_bank/question_labels.h"
#include "app/features/question_bank/widgets/passage_editor.h"
#include "platform/state/binding.h"
#include "platform/state/job.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_chip_set.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_radio_group.h"
#include "widgets/qm_text_area.h"

#include <QFocusEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QVBoxLayout>

namespace qm {

namespace {

using ComposeWeak = std::weak_ptr<QuestionComposeController>;

constexpr Space kComposeGap = Space::m;
constexpr int kStemLines = 12;
constexpr int kPartLines = 6;
constexpr int kPasteLines = 8;

// A warning in words: the app's caution text colour.
StyleOf amberStyle()
{
    return cautionStyle([](const AppTheme& t) { return t.textTheme.bodySmall; });
}

StyleOf greenStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(questionGreen(t)); };
}

StyleOf errorStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.error); };
}

QWidget* composeColumn(std::initializer_list<QWidget*> parts, Space gap = Space::s)
{
    auto* holder = new QWidget;
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(gap));
    for (QWidget* part : parts)
        if (part) v->addWidget(part);
    return holder;
}

void composeClearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
}

QMButton* composeTextButton(const QString& label, const QString& key, std::function<void()> pressed,
                            QMIconKind icon = QMIconKind::none)
{
    auto* button = new QMButton(label, std::move(pressed), QMButtonVariant::text);
    button->setObjectName(key);
    if (icon != QMIconKind::none) button->setIconKind(icon);
    return button;
}

QMTextArea* textArea(const QString& key, const QString& label, int lines)
{
    auto* area = new QMTextArea(label);
    area->editor()->setObjectName(key);
    area->setLines(lines, lines);
    return area;
}

void launchOn(const ComposeWeak& weak, Job<> (QuestionComposeController::*action)())
{
    if (auto c = weak.lock()) c->launch((c.get()->*action)());
}

// --- The paste box -----------------------------------------------------------------------------

QWidget* failureList(QuestionComposeController* c)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("compose-failures"));
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::xxs));
    autorun(holder, [c, v, holder] {
        const auto& failures = c->failures();
        composeClearLayout(v);
        holder->setVisible(!failures.empty());
        if (failures.empty()) return;
        v->addWidget(
            pageText(QStringLiteral("Could not read ") + QString::number(failures.size()) + QLatin1Char(':'),
                                    pageErrorStyle(), QStringLiteral("compose-failures-title")));
        int n = 0;
        for (const auto& failure : failures)
            v->addWidget(pageText(QuestionLabels::failureLine(failure), pageHintStyle(),
                                  QStringLiteral("compose-failure-%1").arg(n++)));
    });
    return holder;
}

// Closed: one button. Open: the card with the paste field. Made anew after every queue.
class PasteBox : public QWidget
{
public:
    PasteBox(QuestionComposeController* c, ComposeWeak weak)
    {
        setObjectName(QStringLiteral("compose-paste-box"));
        auto* opener = composeTextButton(
            QStringLiteral("Paste several questions"), QStringLiteral("compose-paste-open"),
                                                                      [this] { setOpen(true); },
                                                                      QMIconKind::article);
        _closed = pageRow({opener});
        auto* title = pageText(QStringLiteral("Paste questions"), pageTitleStyle());
        auto* help =
            pageText(QStringLiteral("Numbered questions with A. B. C. D. options. Add \"Answer: B\" or "
                                             "\"Topic: Motion\" lines and they will be read too. You review each "
                                             "one before it saves."),
                                    pageHintStyle());
        _area = textArea(QStringLiteral("compose-paste-input"), QStringLiteral("Paste questions"), kPasteLines);
        _area->setHint(QStringLiteral("1. What is 2+2?\nA. 3\nB. 4\nC. 5\nD. 6\nAnswer: B"));
        keepNoticesClearOf(_area); // what failed is told in a notice that stands above the box
        _field = _area->editor();
        auto* read = new QMButton(QStringLiteral("Read them"), [this, weak] {
            auto held = weak.lock();
            if (held && held->startBatch(_field->toPlainText())) setOpen(false);
        });
        read->setObjectName(QStringLiteral("compose-paste-read"));
        read->setCompact(true);
        auto* cancel = composeTextButton(QStringLiteral("Cancel"), QStringLiteral("compose-paste-cancel"),
                                                                                  [this] { setOpen(false); });
        _open = new QMCard(composeColumn({title, help, _area, pageRow({read, cancel}), failureList(c)}), 16);
        _open->setObjectName(QStringLiteral("compose-paste-card"));
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(_closed);
        v->addWidget(_open);
        setOpen(false);
    }

    void setOpen(bool open)
    {
        _closed->setVisible(!open);
        _open->setVisible(open);
        if (open) _field->setFocus(Qt::OtherFocusReason);
    }

private:
    QWidget* _closed = nullptr;
    QMCard* _open = nullptr;
    QMTextArea* _area = nullptr;
    QPlainTextEdit* _field = nullptr;
};

QWidget* queueBar(QuestionComposeController* c, ComposeWeak weak)
{
    auto* label = pageText(QString(), pageTitleStyle(), QStringLiteral("compose-queue-label"));
    bindText(label, [c]() -> QString { return QStringLiteral("Reviewing ") + c->queueLabel(); });
    auto* skip = composeTextButton(QStringLiteral("Skip"), QStringLiteral("compose-queue-skip"), [weak] {
        if (auto held = weak.lock()) held->skipQueued();
    });
    bindEnabled(skip, [c] { return !c->saving(); });
    auto* stop = composeTextButton(QStringLiteral("Stop"), QStringLiteral("compose-queue-stop"), [weak] {
        if (auto held = weak.lock()) held->cancelBatch();
    });
    auto* passageLine =
        pageText(QStringLiteral("This is a comprehension passage, not a question. Save it as a "
                                                "passage and the questions that follow will attach to it."),
                                pageHintStyle(), QStringLiteral("compose-queue-passage"));
    auto* savePassage = new QMButton(
        QStringLiteral("Save passage"), [weak] { launchOn(weak, &QuestionComposeController::savePassage); });
    savePassage->setObjectName(QStringLiteral("compose-save-passage"));
    savePassage->setIconKind(QMIconKind::article);
    savePassage->setCompact(true);
    bindBusy(savePassage, [c] { return c->saving(); });
    auto* passagePart = composeColumn({passageLine, pageRow({savePassage})});
    bindVisible(passagePart, [c] { return c->currentIsPassage(); });
    auto* skipped =
        pageText(QStringLiteral("This question refers to a passage that was skipped. It will be saved "
                                            "on its own, without the passage."),
                                amberStyle(), QStringLiteral("compose-queue-skipped"));
    bindVisible(skipped,
                [c] { return !c->currentIsPassage() && !c->stimulusId() && c->currentNeedsPassage(); });
    auto* linkIcon = new QMIconView(QMIconKind::link, 16, QMIconView::ThemeColor(questionGreen));
    linkIcon->setObjectName(QStringLiteral("compose-queue-attached-icon"));
    auto* attached = pageRow(
        {linkIcon, pageText(QStringLiteral("Attached to the passage you just saved."), greenStyle())});
    attached->setObjectName(QStringLiteral("compose-queue-attached"));
    bindVisible(attached, [c] { return !c->currentIsPassage() && c->stimulusId().has_value(); });
    auto* card =
        new QMCard(composeColumn({pageRow({label, skip, stop}), passagePart, skipped, attached}), 16);
    card->setObjectName(QStringLiteral("compose-queue"));
    return card;
}

// --- The passage -------------------------------------------------------------------------------

QWidget* passageSection(QuestionComposeController* c, ComposeWeak weak)
{
    auto* choice = new QMDropdown(QStringLiteral("Part of a passage"));
    choice->setObjectName(QStringLiteral("compose-passage-choice"));
    autorun(choice, [c, choice] {
        QMDropdown::Options entries{{QString(), QStringLiteral("No — a question of its own")}};
        bool known = false;
        for (const auto& passage : c->passages()) {
            if (!passage.id) continue;
            entries.push_back(
                {*passage.id, QuestionLabels::plainLine(QuestionLabels::passageEntry(passage), 60)});
            known = known || passage.id == c->stimulusId();
        }
        choice->setOptions(entries);
        choice->setCurrent(known ? c->stimulusId().value_or(QString()) : QString());
    });
    choice->onChosen = [weak](const QString& value) {
        if (auto held = weak.lock())
            held->launch(held->choosePassage(value.isEmpty() ? std::nullopt : std::optional<QString>(value)));
    };
    auto* fresh = composeTextButton(
        QStringLiteral("New passage"),
                       QStringLiteral("compose-passage-new"),
                                      [weak] {
                                          auto write = [](ComposeWeak weak) -> QCoro::Task<> {
                                              auto shown = showPassageEditor(QStringLiteral("New passage"));
                                              const auto draft = co_await std::move(shown);
                                              auto held = weak.lock();
                                              if (!draft || !held) co_return;
                                              held->launch(
                                                  [](QuestionComposeController* c, PassageDraft d) -> Job<> {
                                                      co_await c->writeNewPassage(d.content, d.title);
                                                  }(held.get(), *draft));
                                          };
                                          detach(write(weak), QStringLiteral("write a new passage"));
                                      },
                                      QMIconKind::add);
    choice->setMinimumWidth(260);
    auto* row = pageRow({choice, fresh});
    auto* rowBlock =
        composeColumn({pageText(QStringLiteral("Part of a passage"), pageHintStyle()), row}, Space::xxs);
    rowBlock->setObjectName(QStringLiteral("compose-passage-row"));
    bindVisible(rowBlock, [c] { return !c->hasQueue(); });

    auto* fold = new QWidget;
    fold->setObjectName(QStringLiteral("compose-passage"));
    auto* fv = new QVBoxLayout(fold);
    fv->setContentsMargins(0, 0, 0, 0);
    fv->setSpacing(px(Space::xs));
    auto shown = std::make_shared<QString>();
    autorun(fold, [c, fv, fold, shown] {
        const auto id = c->stimulusId();
        const QString content = c->passageContent().value_or(QString());
        const auto title = c->passageTitle();
        const bool visible = id && !content.isEmpty() && !c->currentIsPassage();
        fold->setVisible(visible);
        const QString key =
            visible ? *id + QChar(0) + title.value_or(QString()) + QChar(0) + content : QString();
        if (key == *shown) return;
        *shown = key;
        composeClearLayout(fv);
        if (!visible) return;
        PassageFold::Options folded;
        folded.title = title;
        folded.passage = content;
        auto* passage = new PassageFold(folded);
        passage->setObjectName(QStringLiteral("compose-passage-fold"));
        fv->addWidget(passage);
        auto* line = pageText(QString(), pageHintStyle(), QStringLiteral("compose-passage-position"));
        bindText(line, [c]() -> QString { return QuestionLabels::positionLine(c->stimulusPosition()); });
        fv->addWidget(line);
    });
    auto* section = composeColumn({rowBlock, fold}, Space::xs);
    bindVisible(section, [c] { return !c->currentIsPassage(); });
    return section;
}

// --- The editor --------------------------------------------------------------------------------

const std::vector<std::pair<ComposeTarget, QString>>& parts()
{
    static const std::vector<std::pair<ComposeTarget, QString>> all{
        {ComposeTarget::stem, QStringLiteral("stem")},
         {ComposeTarget::optionA, QStringLiteral("A")},
          {ComposeTarget::optionB, QStringLiteral("B")},
           {ComposeTarget::optionC, QStringLiteral("C")},
            {ComposeTarget::optionD, QStringLiteral("D")},
             {ComposeTarget::explanation, QStringLiteral("explanation")},
            };
    return all;
}

QString partValue(ComposeTarget target)
{
    for (const auto& [part, value] : parts())
        if (part == target) return value;
    return {};
}

QWidget* partSelector(QuestionComposeController* c, ComposeWeak weak)
{
    auto* chips = new QMChipSet(QMChipSet::Mode::single, QStringLiteral("compose-part"));
    std::vector<QMChipSet::Option> options;
    for (const auto& [part, value] : parts())
        options.push_back({value, QuestionComposeController::labelOf(part)});
    chips->setOptions(options);
    chips->onChosen = [weak](const QString& value) {
        auto held = weak.lock();
        if (!held) return;
        for (const auto& [part, v] : parts())
            if (v == value) held->selectTarget(part);
    };
    bindProperty(chips, &QMChipSet::setCurrent, [c]() -> QString { return partValue(c->target()); });
    autorun(chips, [c, chips] {
        const auto& options = c->options();
        const QString stem = c->stem();
        const QString explanation = c->explanation();
        for (const auto& [part, value] : parts()) {
            const bool written =
                !QuestionComposeController::textOf(options, part, stem, explanation).trimmed().isEmpty();
            if (auto* chip = chips->chip(value))
                chip->setLeadingIcon(written ? QMIconKind::check : QMIconKind::none, QMStatusTone::positive);
        }
    });
    return chips;
}

struct Snippet
{
    QString label;
    QString text;
    int back;
    QString tip;
};

const std::vector<Snippet>& snippets()
{
    static const std::vector<Snippet> all{
        {QStringLiteral("Maths"), QStringLiteral("$x$"), 1, QStringLiteral("Inline maths: $x$")},
                        {QStringLiteral("Maths block"),
                                        QStringLiteral("$$x$$"), 2, QStringLiteral("Its own line: $$x$$")},
                                        {QStringLiteral("Fraction"), QStringLiteral("$\\frac{a}{b}$"), 1, {}},
                                         {QStringLiteral("Power"), QStringLiteral("$x^{2}$"), 1, {}},
                                          {QStringLiteral("Subscript"), QStringLiteral("$x_{1}$"), 1, {}},
                                           {QStringLiteral("Bold"), QStringLiteral("****"), 2, {}},
                                            {QStringLiteral("Italic"), QStringLiteral("**"), 1, {}},
                                             {QStringLiteral("Underline"), QStringLiteral("++++"), 2, {}},
                                            };
    return all;
}

QWidget* editorPart(QuestionComposeController* c, ComposeWeak weak)
{
    // The one editor; a focus leaving it while the question is edited asks for similar questions.
    auto* area = new QMTextArea(QString());
    keepNoticesClearOf(area); // a notice of a paste or a save stands above the text being written
    QPlainTextEdit* editor = area->editor();
    editor->setObjectName(QStringLiteral("compose-editor"));
    QObject::connect(area, &QMTextArea::focusLeft, area, [weak] {
        auto held = weak.lock();
        if (held && held->target.peek() == ComposeTarget::stem) held->launch(held->checkForDuplicates());
    });
    auto* toolbar = new QMChipSet(QMChipSet::Mode::actions, QStringLiteral("compose-insert"));
    std::vector<QMChipSet::Option> options;
    for (const Snippet& s : snippets())
        options.push_back({s.label, s.label});
    toolbar->setOptions(options);
    for (const Snippet& s : snippets())
        if (!s.tip.isEmpty())
            if (auto* chip = toolbar->chip(s.label)) chip->setToolTip(s.tip);
    toolbar->onPressed = [weak, editor](const QString& value) {
        auto held = weak.lock();
        if (!held) return;
        for (const Snippet& s : snippets()) {
            if (s.label != value) continue;
            const QTextCursor cursor = editor->textCursor();
            held->insertSnippet(s.text, s.back, cursor.selectionStart(), cursor.selectionEnd());
            editor->setFocus(Qt::OtherFocusReason);
        }
    };


    auto applying = std::make_shared<bool>(false);
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor, [weak, editor, applying] {
        if (*applying) return;
        if (auto held = weak.lock()) held->setCurrentText(editor->toPlainText());
    });
    // The controller put text into the editor: show it, caret where it says.
    autorun(editor, [c, editor, applying] {
        c->editorEpoch();
        const QString text = c->currentText.peek();
        *applying = true;
        if (editor->toPlainText() != text) editor->setPlainText(text);
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(std::clamp(c->editorCaret(), 0, int(text.size())));
        editor->setTextCursor(cursor);
        *applying = false;
    });
    autorun(area, [c, area] {
        const bool stem = c->target() == ComposeTarget::stem;
        area->setLabel(QuestionComposeController::labelOf(c->target()));
        area->setHint(stem ? std::optional<QString>(QStringLiteral("What is the value of $2+2$?")) : std::nullopt);
        const int lines = stem ? kStemLines : kPartLines;
        area->setLines(lines, lines);
    });
    return composeColumn({toolbar, area});
}

QWidget* preview(QuestionComposeController* c)
{
    auto* markdown = new MarkdownV1View;
    markdown->setObjectName(QStringLiteral("compose-preview-text"));
    bindProperty(markdown, &MarkdownV1View::setSource, [c]() -> QString { return c->currentText(); });
    bindVisible(markdown, [c] { return !c->currentText().trimmed().isEmpty(); });
    auto* empty =
        pageText(QStringLiteral("Nothing yet."), pageHintStyle(), QStringLiteral("compose-preview-empty"));
    bindVisible(empty, [c] { return c->currentText().trimmed().isEmpty(); });
    auto* card = new QMCard(
        composeColumn({pageText(QStringLiteral("Preview"), pageHintStyle()), markdown, empty}), 16);
    card->setObjectName(QStringLiteral("compose-preview"));
    return card;
}

QWidget* duplicateWarning(QuestionComposeController* c)
{
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(Space::xs));
    auto* card = new QMCard(body, 16);
    card->setObjectName(QStringLiteral("compose-similar"));
    autorun(card, [c, v, card] {
        const auto& similar = c->similar();
        composeClearLayout(v);
        card->setVisible(!similar.empty());
        if (similar.empty()) return;
        auto* copyIcon = new QMIconView(QMIconKind::copy, 18, QMIconView::ThemeColor(questionAmber));
        copyIcon->setObjectName(QStringLiteral("compose-similar-icon"));
        v->addWidget(pageRow({copyIcon, pageText(QuestionLabels::similarHeading(qsizetype(similar.size())),
                                                 amberStyle(), QStringLiteral("compose-similar-title"))}));
        for (const auto& question : similar)
            v->addWidget(pageText(QuestionLabels::plainLine(question.stem), pageBodyStyle()));
        v->addWidget(pageText(QStringLiteral("Save it anyway if you meant to."), pageHintStyle()));
    });
    return card;
}

QWidget* answerPicker(QuestionComposeController* c, ComposeWeak weak)
{
    std::vector<QMRadioGroup::Option> choices;
    for (int i = 0; i < 4; ++i)
        choices.push_back({QString::number(i), QuestionLabels::letter(i)});
    auto* radios = new QMRadioGroup(choices, QStringLiteral("compose-correct"));
    radios->onChosen = [weak](const QString& value) {
        if (auto held = weak.lock()) held->markCorrect(value.toInt());
    };
    autorun(radios, [c, radios] {
        const auto& options = c->options();
        for (int i = 0; i < 4 && i < int(options.size()); ++i) {
            auto* row = radios->row(QString::number(i));
            if (!row) continue;
            const QString text = options[std::size_t(i)].trimmed();
            const QString shown =
                text.isEmpty() ? QString(QuestionLabels::letter(i) + QStringLiteral(" — empty"))
                               : QString(QuestionLabels::letter(i) +
                                         QStringLiteral(".  ") + QuestionLabels::plainLine(text, 120));
            row->titleLabel()->setText(shown);
            // An empty option reads in the secondary text colour.
            const StyleOf title = [](const AppTheme& t) { return t.textTheme.bodyLarge; };
            row->titleLabel()->setStyleOf(text.isEmpty() ? secondaryTextStyle(title) : title);
        }
        const auto correct = c->correctIndex();
        radios->setCurrent(correct ? QString::number(*correct) : QString());
    });
    auto* card = new QMCard(
        composeColumn({pageText(QStringLiteral("Correct answer"), pageTitleStyle()),
                                pageText(QStringLiteral("Exactly one. The server refuses a question with none or several."),
                                         pageHintStyle(), QStringLiteral("compose-answer-rule")),
                                         radios}),
                      16);
    card->setObjectName(QStringLiteral("compose-answer"));
    return card;
}

QWidget* filing(QuestionComposeController* c, ComposeWeak weak)
{
    auto* topic = new QMDropdown(QStringLiteral("Topic"));
    topic->setObjectName(QStringLiteral("compose-topic"));
    autorun(topic, [c, topic] {
        QMDropdown::Options entries{{QString(), QStringLiteral("Choose a topic")}};
        for (const auto& module : c->modules())
            if (module.id)
                entries.push_back({*module.id, module.title.value_or(QString()).trimmed().isEmpty()
                                   ? QStringLiteral("Untitled")
                                   : *module.title});
        topic->setOptions(entries);
        topic->setCurrent(c->moduleId().value_or(QString()));
    });
    topic->onChosen = [weak](const QString& value) {
        if (auto held = weak.lock())
            held->launch(held->selectModule(value.isEmpty() ? std::nullopt : std::optional<QString>(value)));
    };
    auto* subtopic = new QMDropdown(QStringLiteral("Subtopic (optional)"));
    subtopic->setObjectName(QStringLiteral("compose-subtopic"));
    autorun(subtopic, [c, subtopic] {
        QMDropdown::Options entries{{QString(), QStringLiteral("No subtopic")}};
        for (const auto& item : c->subtopics())
            if (item.id)
                entries.push_back({*item.id, item.title.value_or(QString()).trimmed().isEmpty()
                                   ? QStringLiteral("Untitled")
                                   : *item.title});
        subtopic->setOptions(entries);
        subtopic->setCurrent(c->subtopicId().value_or(QString()));
    });
    subtopic->onChosen = [weak](const QString& value) {
        if (auto held = weak.lock())
            held->setSubtopic(value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    };
    auto* subtopicPart = composeColumn(
        {pageText(QStringLiteral("Subtopic (optional)"), pageHintStyle()), subtopic}, Space::xxs);
    bindVisible(subtopicPart, [c] { return !c->subtopics().empty(); });
    auto* card = new QMCard(composeColumn({pageText(
        QStringLiteral("Topic"), pageTitleStyle()),
        pageText(QStringLiteral("A question filed nowhere can never appear in a test."), pageHintStyle()),
                 composeColumn({pageText(QStringLiteral("Topic"), pageHintStyle()), topic}, Space::xxs),
                               subtopicPart}),
                                          16);
    card->setObjectName(QStringLiteral("compose-filing"));
    return card;
}

QWidget* library(QuestionComposeController* c, ComposeWeak weak)
{
    auto* offer = new QMCheckRow(QMCheckRow::Mark::switchAtEnd, QStringLiteral("Offer to the library"));
    offer->setObjectName(QStringLiteral("compose-library-offer"));
    bindChecked(offer, c->proposeToLibrary, [weak](bool on) {
        if (auto held = weak.lock()) held->proposeToLibrary.set(on);
    });
    auto* card = new QMCard(composeColumn(
        {pageText(QStringLiteral("Library"), pageTitleStyle()),
                  pageText(QStringLiteral("Offer this question to the library as well, so other "
                                                            "classes studying this course can use it. Your class "
                                                            "keeps its own copy either way."),
                                          pageHintStyle()),
                           offer}),
        16);
    card->setObjectName(QStringLiteral("compose-library"));
    bindVisible(card, [c] { return c->courseIsLibrary(); });
    return card;
}

QWidget* saveBar(QuestionComposeController* c, ComposeWeak weak)
{
    auto* blocker = pageText(QString(), pageHintStyle(), QStringLiteral("compose-blocker"));
    bindText(blocker, [c]() -> QString { return c->blocker().value_or(QString()); });
    bindVisible(blocker, [c] { return c->blocker().has_value(); });
    auto* save = new QMButton(QStringLiteral("Save and write another"),
                                             [weak] { launchOn(weak, &QuestionComposeController::save); });
    save->setObjectName(QStringLiteral("compose-save"));
    bindBusy(
        save, [c] { return c->saving(); }, [c] { return !c->blocker().has_value(); });
    auto* done = composeTextButton(QStringLiteral("Done"), QStringLiteral("compose-done"), [weak] {
        if (auto held = weak.lock()) held->cancel();
    });
    return composeColumn({blocker, pageRow({save, done})});
}

} // namespace

QuestionComposeView::QuestionComposeView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<QuestionComposeController>(route))
{
    setObjectName(QStringLiteral("question-compose-screen"));
    QuestionComposeController* c = _controller.get();
    ComposeWeak weak = _controller;
    auto* page = new ScreenPage(QStringLiteral("compose"), {.title = QStringLiteral("New question"), .refresh = [weak] {
        launchOn(weak, &QuestionComposeController::loadHierarchy);
        launchOn(weak, &QuestionComposeController::loadPassages);
    }}, this);

    auto* error = pageText(QString(), errorStyle(), QStringLiteral("compose-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });

    // The paste box, or the queue bar while a paste is reviewed; a fresh box after each queue.
    auto* batch = new QWidget;
    auto* bv = new QVBoxLayout(batch);
    bv->setContentsMargins(0, 0, 0, 0);
    bv->addWidget(queueBar(c, weak));
    auto box = std::make_shared<QPointer<PasteBox>>();
    autorun(batch, [c, weak, bv, box] {
        const bool queued = c->hasQueue();
        bv->itemAt(0)->widget()->setVisible(queued);
        if (queued) {
            if (*box) (*box)->deleteLater();
            *box = nullptr;
            return;
        }
        if (!*box) {
            *box = new PasteBox(c, weak);
            bv->addWidget(*box);
        }
    });

    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(px(kComposeGap));
    for (QWidget* part : std::initializer_list<QWidget*>{
             error, batch, passageSection(c, weak), partSelector(c, weak), editorPart(c, weak), preview(c),
             duplicateWarning(c), answerPicker(c, weak), filing(c, weak), library(c, weak), saveBar(c, weak)})
        v->addWidget(part);
    page->addHeader(content);
    page->bindState([c] { return c->loading() ? ScreenState::loading() : ScreenState::content(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
}

} // namespace qm
