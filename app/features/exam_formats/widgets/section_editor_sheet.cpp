#include "app/features/exam_formats/widgets/section_editor_sheet.h"

#include "app/core/screen/layout.h"
#include "app/features/exam_formats/widgets/exam_format_fields.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "platform/state/controller.h"
#include "platform/state/job.h"
#include "platform/state/overlays.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_text_area.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr double kSectionSheetShare = 0.9;
constexpr int kSectionTopicCountWidth = 64;
constexpr int kSectionSwitchWidth = 260;

int sesWindowHeight()
{
    if (QWidget* active = QApplication::activeWindow()) return active->height();
    int best = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->height() > best) best = top->height();
    return best > 0 ? best : 720;
}

StyleOf sesLabel()
{
    return [](const AppTheme& t) { return t.textTheme.titleSmall; };
}

class SectionEditor : public QWidget
{
public:
    SectionEditor(DraftSection section, TopicModulesLoader modules, TopicSubtopicsLoader subtopics,
                  OverlayResult<DraftSection> done)
        : _s(std::move(section)),
          _fixedCounts(_s.hasTopicCounts()),
          _modules(std::move(modules)),
          _subtopics(std::move(subtopics)),
          _done(done)
    {
        setObjectName(QStringLiteral("section-editor"));
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(px(Space::s));
        auto* fields = new QWidget;
        fields->setAutoFillBackground(false);
        auto* column = new QVBoxLayout(fields);
        column->setContentsMargins(0, 0, px(Space::s), 0);
        column->setSpacing(px(Space::m));
        column->addWidget(
            libText(QStringLiteral("Section"), [](const AppTheme& t) { return t.textTheme.titleLarge; }));

        auto* name = new QMTextField(QStringLiteral("Name"), QStringLiteral("e.g. Comprehension"));
        name->lineEdit()->setObjectName(QStringLiteral("name"));
        name->setText(_s.name);
        QObject::connect(name, &QMTextField::textChanged, this, [this](const QString& text) {
            _s.name = text;
            redraw();
        });
        column->addWidget(name);

        QMTextArea* instructions =
            textAreaFor(QStringLiteral("instructions"), QStringLiteral("Instructions (optional)"), _s.instructions, 2);
        instructions->setHint(QStringLiteral("e.g. Read the passage and answer the questions that follow."));
        QObject::connect(instructions, &QMTextArea::textChanged, this,
                         [this](const QString& text) { _s.instructions = text; });
        column->addWidget(instructions);

        auto* unit = new QMSegmented({{kDraftUnitQuestion, QStringLiteral("Single questions")},
                                       {kDraftUnitPassage, QStringLiteral("Passages")}},
                                      QStringLiteral("section-unit"));
        unit->setAccessibleName(QStringLiteral("Made of"));
        unit->setCurrent(_s.unit);
        unit->onChosen = [this](const QString& value) {
            _s.unit = value;
            redraw();
        };
        column->addWidget(unit);

        // One field per wording, the one for the unit shown; both write the same count.
        _countQuestions = countField(QStringLiteral("How many questions"));
        _countPassages = countField(QStringLiteral("How many passages"));
        auto* marks =
            examNumberField(QStringLiteral("Marks per question"), QStringLiteral("marks"), _s.marks);
        QObject::connect(marks, &QMTextField::textChanged, this,
                         [this](const QString& text) { _s.marks = examNumberOf(text).value_or(1); });
        auto* numbers = new QHBoxLayout;
        numbers->setSpacing(px(Space::m));
        numbers->addWidget(_countQuestions, 1);
        numbers->addWidget(_countPassages, 1);
        numbers->addWidget(marks, 1);
        column->addLayout(numbers);

        _passages = new QWidget;
        auto* passages = new QVBoxLayout(_passages);
        passages->setContentsMargins(0, 0, 0, 0);
        passages->setSpacing(px(Space::s));
        passages->addWidget(libText(QStringLiteral("Questions per passage"), sesLabel()));
        passages->addWidget(libText(
            QStringLiteral("A passage is used whole, never cut to fit. \"10 to 10\" means exactly ten."),
                           libSmallSecondary()));
        auto* least = examNumberField(QStringLiteral("At least"), QStringLiteral("min"), _s.passageMin);
        QObject::connect(least, &QMTextField::textChanged, this, [this](const QString& text) {
            _s.passageMin = examNumberOf(text);
            redraw();
        });
        auto* most = examNumberField(QStringLiteral("At most"), QStringLiteral("max"), _s.passageMax);
        QObject::connect(most, &QMTextField::textChanged, this, [this](const QString& text) {
            _s.passageMax = examNumberOf(text);
            redraw();
        });
        auto* bounds = new QHBoxLayout;
        bounds->setSpacing(px(Space::m));
        bounds->addWidget(least, 1);
        bounds->addWidget(most, 1);
        passages->addLayout(bounds);
        auto* kind = new QMSegmented({{QStringLiteral("PASSAGE"), QStringLiteral("Text")},
                                       {QStringLiteral("IMAGE"), QStringLiteral("Image")},
                                        {QStringLiteral("TABLE"), QStringLiteral("Table")}},
                                        QStringLiteral("section-stimulus"));
        kind->setAccessibleName(QStringLiteral("Kind of passage"));
        kind->setCurrent(_s.stimulusType);
        kind->onChosen = [this](const QString& value) {
            _s.stimulusType = value;
            redraw();
        };
        passages->addWidget(kind);
        column->addWidget(_passages);

        column->addWidget(libText(QStringLiteral("Drawn from"), sesLabel()));
        _note = libText(QString(), libSmallSecondary());
        _note->setObjectName(QStringLiteral("section-drawn-note"));
        column->addWidget(_note);
        _topics = new QVBoxLayout;
        _topics->setSpacing(0);
        column->addLayout(_topics);

        auto* topicRow = new QHBoxLayout;
        auto* add = libDoor(QStringLiteral("Add topic"), QMIconKind::add, [this] {
            _jobs.launch(addTopic(), QStringLiteral("adding a topic"));
        });
        add->setObjectName(QStringLiteral("section-add-topic"));
        topicRow->addWidget(add);
        topicRow->addStretch(1);
        _fixed = new QMSwitchRow(QStringLiteral("Fixed count per topic"));
        _fixed->setObjectName(QStringLiteral("section-fixed-counts"));
        _fixed->setMinimumWidth(kSectionSwitchWidth);
        _fixed->setChecked(_fixedCounts);
        QObject::connect(_fixed, &QAbstractButton::toggled, this, [this](bool on) {
            if (on == _fixedCounts) return;
            _fixedCounts = on;
            rebuildTopics();
            redraw();
        });
        topicRow->addWidget(_fixed);
        column->addLayout(topicRow);

        column->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(fields);
        scroll->viewport()->setAutoFillBackground(false);
        outer->addWidget(scroll, 1);

        // The problem and the buttons stay in sight below the fields.
        _problem = libText(
            QString(), [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(kExamProblemRed); });
        _problem->setObjectName(QStringLiteral("section-problem"));
        outer->addWidget(_problem);

        auto* actions = new QHBoxLayout;
        actions->setSpacing(px(Space::s));
        actions->addStretch(1);
        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("section-cancel"));
        actions->addWidget(cancel);
        _doneButton =
            new QMButton(QStringLiteral("Done"), [this] { _done.finish(sectionDone(_s, _fixedCounts)); });
        _doneButton->setObjectName(QStringLiteral("section-done"));
        actions->addWidget(_doneButton);
        outer->addLayout(actions);

        rebuildTopics();
        redraw();
    }

private:
    QMTextField* countField(const QString& label)
    {
        auto* field = examNumberField(label, QStringLiteral("count"), _s.count);
        QObject::connect(field, &QMTextField::textChanged, this, [this, field](const QString& text) {
            if (field->isHidden()) return;
            _s.count = examNumberOf(text);
            redraw();
        });
        return field;
    }

    void redraw()
    {
        QMTextField* shown = _s.isPassages() ? _countPassages : _countQuestions;
        QMTextField* hidden = _s.isPassages() ? _countQuestions : _countPassages;
        if (!shown->isVisibleTo(this) || hidden->isVisibleTo(this)) {
            const QString text = _s.count ? QString::number(*_s.count) : QString();
            if (shown->text() != text) shown->setText(text);
            hidden->setVisible(false);
            shown->setVisible(true);
        }
        _passages->setVisible(_s.isPassages());
        if (_s.sources.empty())
            _note->setText(QStringLiteral("The whole course, shared across its topics in proportion to the questions each has."));
        else if (_fixedCounts)
            _note->setText(QStringLiteral("A fixed number from each topic, as the exam lays it out."));
        else
            _note->setText(
                QStringLiteral("Shared across these topics in proportion to the questions each has."));
        _fixed->setVisible(!_s.sources.empty());
        if (_fixed->isChecked() != _fixedCounts) _fixed->setChecked(_fixedCounts);
        const std::optional<QString> problem = sectionProblem(_s, _fixedCounts);
        _problem->setText(problem.value_or(QString()));
        _problem->setVisible(problem.has_value());
        _doneButton->setEnabled(!problem);
    }

    void rebuildTopics()
    {
        libClear(_topics);
        for (std::size_t i = 0; i < _s.sources.size(); ++i) {
            const DraftSource& source = _s.sources[i];
            const QString key = QStringLiteral("source-") + source.nodeId;
            auto* row = new QWidget;
            row->setObjectName(key);
            auto* line = new QHBoxLayout(row);
            line->setContentsMargins(0, px(Space::xs), 0, px(Space::xs));
            line->setSpacing(px(Space::s));
            auto* names = new QVBoxLayout;
            names->setSpacing(0);
            names->addWidget(libText(source.title, libBody()));
            names->addWidget(libText(source.nodeType == kDraftNodeModule
                                     ? QStringLiteral("Topic")
                                     : QStringLiteral("Subtopic"), libSmallSecondary()));
            line->addLayout(names, 1);
            const QString nodeId = source.nodeId;
            if (_fixedCounts) {
                auto* count = examNumberField(QString(), key + QStringLiteral("-count"), source.count,
                                                                              QStringLiteral("How many"));
                count->lineEdit()->setAlignment(Qt::AlignCenter);
                count->lineEdit()->setAccessibleName(QStringLiteral("How many from ") + source.title);
                count->setFixedWidth(kSectionTopicCountWidth);
                QObject::connect(count, &QMTextField::textChanged, this, [this, nodeId](const QString& text) {
                    for (DraftSource& s : _s.sources)
                        if (s.nodeId == nodeId) s.count = examNumberOf(text);
                    redraw();
                });
                line->addWidget(count);
            }
            auto* remove = new QMIconButton(QMIconKind::close, QStringLiteral("Remove ") + source.title);
            remove->setObjectName(key + QStringLiteral("-remove"));
            QObject::connect(remove, &QAbstractButton::clicked, this, [this, nodeId] {
                std::erase_if(_s.sources, [&](const DraftSource& s) { return s.nodeId == nodeId; });
                if (_s.sources.empty()) _fixedCounts = false;
                rebuildTopics();
                redraw();
            });
            line->addWidget(remove);
            _topics->addWidget(row);
        }
    }

    Job<> addTopic()
    {
        QSet<QString> taken;
        for (const DraftSource& source : _s.sources)
            taken.insert(source.nodeId);
        auto picked = showTopicPicker(taken, _modules, _subtopics);
        const std::optional<TopicChoice> choice = co_await std::move(picked);
        if (!choice) co_return;
        _s.add(*choice);
        rebuildTopics();
        redraw();
    }

    DraftSection _s;
    bool _fixedCounts;
    TopicModulesLoader _modules;
    TopicSubtopicsLoader _subtopics;
    OverlayResult<DraftSection> _done;
    QMTextField* _countQuestions = nullptr;
    QMTextField* _countPassages = nullptr;
    QWidget* _passages = nullptr;
    QMLabel* _note = nullptr;
    QVBoxLayout* _topics = nullptr;
    QMSwitchRow* _fixed = nullptr;
    QMLabel* _problem = nullptr;
    QMButton* _doneButton = nullptr;
    JobScope _jobs;
};

} // namespace

std::optional<QString> sectionProblem(const DraftSection& s, bool fixedCounts)
{
    if (s.name.trimmed().isEmpty()) return QStringLiteral("Give the section a name.");
    if (!s.count || *s.count <= 0)
        return s.isPassages() ? QStringLiteral("Say how many passages.")
                              : QStringLiteral("Say how many questions.");
    if (s.isPassages()) {
        if (!s.passageMin || !s.passageMax)
            return QStringLiteral("Say the fewest and the most questions a passage may have.");
        if (*s.passageMax < *s.passageMin)
            return QStringLiteral("The fewest questions per passage is more than the most.");
    }
    if (fixedCounts && !s.sources.empty()) {
        qint64 sum = 0;
        for (const DraftSource& source : s.sources) {
            if (!source.count || *source.count < 1) return QStringLiteral("Give every topic a count.");
            sum += *source.count;
        }
        if (sum != *s.count)
            return QStringLiteral("The topic counts add up to ") + QString::number(sum) +
                                  QStringLiteral(", but the section asks for ") + QString::number(*s.count) +
                                                 QStringLiteral(".");
    }
    return std::nullopt;
}

DraftSection sectionDone(DraftSection section, bool fixedCounts)
{
    if (!fixedCounts)
        for (DraftSource& source : section.sources)
            source.count.reset();
    return section;
}

QCoro::Task<std::optional<DraftSection>> showSectionEditor(DraftSection section, TopicModulesLoader modules,
                                                           TopicSubtopicsLoader subtopics, QObject* closeWith)
{
    QPointer<QObject> owner(closeWith);
    const bool watch = closeWith != nullptr;
    auto shown = showBottomSheet<DraftSection>(
        [section, modules, subtopics, owner, watch](OverlayResult<DraftSection> done) -> QWidget* {
            auto* body = new QMSheetBody(new SectionEditor(section.copy(), modules, subtopics, done), false);
            body->setMaximumHeight(int(sesWindowHeight() * kSectionSheetShare));
            body->setMinimumHeight(std::min(560, int(sesWindowHeight() * kSectionSheetShare)));
            if (watch) {
                if (!owner) {
                    done.dismiss();
                } else if (auto* controller = qobject_cast<Controller*>(owner.data())) {
                    QObject::connect(controller, &Controller::closed, body, [done] { done.dismiss(); });
                }
            }
            return body;
        });
    co_return co_await std::move(shown);
}

} // namespace qm
