#include "app/features/vetting/widgets/difficulty_check_panel.h"

#include "app/core/common/time_labels.h"
#include "app/core/screen/layout.h"
#include "app/core/vetting/question_difficulty_service.h"
#include "app/features/vetting/widgets/difficulty_band.h"
#include "app/features/vetting/widgets/difficulty_evidence_sheet.h"
#include "app/features/vetting/widgets/vetting_styles.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_text_area.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace qm {

namespace {

constexpr int kHeadIcon = 18;
constexpr int kLockIcon = 16;
constexpr int kDifficultyReasonLimit = 1000;

bool isFault(const qm::api::DifficultyCheckDto& check)
{
    return check.kind == QStringLiteral("POSSIBLE_FAULT");
}
bool isAuto(const qm::api::DifficultyCheckDto& check)
{
    return check.status == QStringLiteral("AUTO_CHANGED");
}
qint64 counted(const qm::api::DifficultyCheckDto& check) { return check.studentsCounted.value_or(0); }
qint64 comesBackAt(const qm::api::DifficultyCheckDto& check)
{
    return qint64(std::ceil(double(counted(check)) * 1.5));
}

QWidget* hbox(Space spacing)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(px(spacing));
    return box;
}

// "Labelled" pill → "students say" pill.
QWidget* bands(const std::optional<QString>& from, const std::optional<QString>& to, bool words)
{
    auto* flow = new QMFlow(px(Space::xs));
    flow->setObjectName(QStringLiteral("difficulty-bands"));
    if (auto* layout = flow->flow()) {
        layout->setRowSpacing(px(Space::xs));
        layout->setMiddleAligned(true);
    }
    if (words)
        flow->add(vetting::text(QStringLiteral("Labelled"), vetting::styleOf(&TextTheme::bodyMedium), false));
    flow->add(new DifficultyBandPill(from.value_or(QString())));
    flow->add(vetting::text(QStringLiteral("\u2192"), vetting::secondaryOf(&TextTheme::bodyMedium), false));
    if (words)
        flow->add(
            vetting::text(QStringLiteral("students say"), vetting::styleOf(&TextTheme::bodyMedium), false));
    flow->add(new DifficultyBandPill(to.value_or(QString())));
    return flow;
}

QWidget* countLine(const qm::api::DifficultyCheckDto& check)
{
    const qint64 right = check.studentsRight.value_or(0);
    const qint64 all = counted(check);
    auto* label =
        vetting::richText(QStringLiteral("<b>%1 of %2</b> students got it right on their first try (%3).")
                                             .arg(right)
                                             .arg(all)
                                             .arg(percentRight(right, all)),
                                         &TextTheme::bodyMedium);
    label->setObjectName(QStringLiteral("difficulty-count-line"));
    label->setAccessibleName(label->text());
    return label;
}

QWidget* lockLine(const QString& text)
{
    auto* row = hbox(Space::xs);
    row->setObjectName(QStringLiteral("difficulty-lock"));
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    layout->setContentsMargins(0, px(Space::xs), 0, 0);
    layout->addWidget(new QMIconView(QMIconKind::lock, kLockIcon,
                                     [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                      0, Qt::AlignTop);
    layout->addWidget(vetting::text(text, vetting::noteStyle()), 1);
    return row;
}

// Buttons that stand together share the width equally, 8 px apart.
QWidget* buttonRow(const std::vector<QWidget*>& buttons)
{
    auto* row = hbox(Space::s);
    for (QWidget* button : buttons)
        static_cast<QHBoxLayout*>(row->layout())->addWidget(button, 1);
    return row;
}

} // namespace

QString DifficultyCheckPanel::headText(const qm::api::DifficultyCheckDto& check)
{
    if (isAuto(check)) {
        if (!check.changedAt) return QStringLiteral("Changed automatically");
        return QStringLiteral("Changed automatically on ") +
               TimeLabels::pattern(check.changedAt->toQDateTime(), QStringLiteral("d MMMM"));
    }
    if (isFault(check)) return QStringLiteral("Difficulty check: the question looks broken");
    return QStringLiteral("Difficulty check: the label looks wrong");
}

QString DifficultyCheckPanel::keepNote(const qm::api::DifficultyCheckDto& check)
{
    if (isFault(check)) return QStringLiteral("The check closes, and the question stays as it is.");
    return QStringLiteral("The check closes. It comes back only once ") +
                          QString::number(comesBackAt(check)) +
                          QStringLiteral(" students have answered and they still disagree.");
}

DifficultyCheckPanel::DifficultyCheckPanel(Inputs inputs, QWidget* parent)
    : QWidget(parent), _inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("difficulty-check-") + _inputs.check.id.value_or(QString()));
    _outer = new QVBoxLayout(this);
    _outer->setContentsMargins(px(Space::m), px(Space::m), px(Space::m), px(Space::m));
    _outer->setSpacing(0);
    rebuild();
}

void DifficultyCheckPanel::setInputs(Inputs inputs)
{
    const bool otherCheck =
        inputs.check.id != _inputs.check.id || inputs.check.status != _inputs.check.status;
    if (_form != Form::none &&
        (otherCheck || (_form == Form::keep && !inputs.onKeep) || (_form == Form::undo && !inputs.onUndo))) {
        _form = Form::none;
        _reason.clear();
    }
    _inputs = std::move(inputs);
    rebuild();
}

void DifficultyCheckPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppTheme& theme = activeTheme();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, theme.scaffoldBackground);
    painter.setPen(QPen(theme.colorScheme.outlineVariant, 1));
    painter.drawPath(shape);
}

void DifficultyCheckPanel::rebuild()
{
    if (_content) {
        _outer->removeWidget(_content);
        _content->hide();
        _content->setParent(nullptr); // gone from the panel now; deleted once its handlers are done
        _content->deleteLater();
    }
    const auto& check = _inputs.check;
    _content = new QWidget;
    auto* column = new QVBoxLayout(_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The head.
    auto* head = hbox(Space::s);
    auto* headLayout = static_cast<QHBoxLayout*>(head->layout());
    QMIconKind icon = QMIconKind::speedometer;
    QColor light(0xFF7A5600u), dark(0xFFF2C14Eu);
    if (isAuto(check)) {
        icon = QMIconKind::refresh;
        light = QColor(0xFF1B4FBFu);
        dark = QColor(0xFF6BA0F5u);
    } else if (isFault(check)) {
        icon = QMIconKind::warning;
        light = QColor(0xFFD64545u);
        dark = QColor(0xFFEB6B6Bu);
    }
    headLayout->addWidget(
        new QMIconView(icon, kHeadIcon,
                       [light, dark](const AppTheme& t) { return t.isDark() ? dark : light; }),
        0, Qt::AlignTop);
    auto* headText =
        vetting::text(DifficultyCheckPanel::headText(check), vetting::styleOf(&TextTheme::labelLarge));
    headText->setObjectName(QStringLiteral("difficulty-head"));
    headLayout->addWidget(headText, 1);
    column->addWidget(head);
    column->addSpacing(px(Space::s));

    // The body.
    if (isFault(check)) {
        auto* reason = vetting::text(check.reason.value_or(
            QStringLiteral("Students' answers suggest this question may be faulty. Check the key and the wording.")),
            vetting::styleOf(&TextTheme::bodyMedium));
        reason->setObjectName(QStringLiteral("difficulty-reason-text"));
        column->addWidget(reason);
        column->addSpacing(px(Space::xs));
        column->addWidget(vetting::text(
            QStringLiteral("A question like this is never relabelled. It needs a person to look at it."),
                           vetting::noteStyle()));
    } else if (isAuto(check)) {
        column->addWidget(bands(check.changedFrom ? check.changedFrom : check.measured,
                                check.changedTo ? check.changedTo : check.label, false));
        column->addSpacing(px(Space::xs));
        column->addWidget(countLine(check));
        column->addSpacing(px(Space::xs));
        column->addWidget(vetting::text(QStringLiteral("Only after the trial month, only downward, only on practice questions."), vetting::noteStyle()));
    } else {
        column->addWidget(bands(check.label, check.measured, true));
        column->addSpacing(px(Space::xs));
        column->addWidget(countLine(check));
    }

    // The evidence button.
    if (_inputs.onEvidence) {
        auto* evidence =
            new QMButton(QStringLiteral("How students answered"), _inputs.onEvidence, QMButtonVariant::text);
        evidence->setIconKind(QMIconKind::barChart);
        evidence->setCompact(true);
        evidence->setObjectName(QStringLiteral("difficulty-evidence"));
        column->addWidget(evidence, 0, Qt::AlignLeft);
    }
    column->addSpacing(px(Space::xs));
    column->addWidget(_form == Form::none ? actions() : reasonForm());
    _outer->addWidget(_content);
    updateGeometry();
}

QWidget* DifficultyCheckPanel::actions()
{
    const auto& check = _inputs.check;
    const bool busy = _inputs.busy;
    QPointer<DifficultyCheckPanel> self(this);
    const QString label = difficultyBandName(check.label);
    if (isAuto(check)) {
        if (!_inputs.onUndo) return lockLine(QStringLiteral("The subject expert or an admin can undo this."));
        auto* undo = new QMButton(
            QStringLiteral("Undo, keep ") + difficultyBandName(check.changedFrom),
                           [self] {
                               if (self) self->open(Form::undo);
                           },
                           QMButtonVariant::secondary);
        undo->setIconKind(QMIconKind::replay);
        undo->setObjectName(QStringLiteral("difficulty-undo"));
        undo->setEnabled(!busy);
        return buttonRow({undo});
    }
    if (isFault(check)) {
        std::vector<QWidget*> buttons;
        if (_inputs.onEdit) {
            auto* edit = new QMButton(_inputs.editLabel, _inputs.onEdit, QMButtonVariant::primary);
            edit->setIconKind(QMIconKind::edit);
            edit->setObjectName(QStringLiteral("difficulty-edit"));
            edit->setEnabled(!busy);
            buttons.push_back(edit);
        }
        if (_inputs.onKeep) {
            auto* keep = new QMButton(
                QStringLiteral("The key is right"),
                               [self] {
                                   if (self) self->open(Form::keep);
                               },
                               QMButtonVariant::secondary);
            keep->setObjectName(QStringLiteral("difficulty-keep"));
            keep->setEnabled(!busy);
            buttons.push_back(keep);
        }
        if (buttons.empty()) return lockLine(QStringLiteral("You can see this check, but not decide it."));
        return buttonRow(buttons);
    }
    std::vector<QWidget*> buttons;
    if (_inputs.onChange) {
        auto* change = new QMButton(QStringLiteral("Change to ") + difficultyBandName(check.measured),
                                                   _inputs.onChange, QMButtonVariant::primary);
        change->setObjectName(QStringLiteral("difficulty-change"));
        change->setEnabled(!busy);
        buttons.push_back(change);
    }
    if (_inputs.onKeep) {
        auto* keep = new QMButton(
            QStringLiteral("Keep ") + label,
                           [self] {
                               if (self) self->open(Form::keep);
                           },
                           QMButtonVariant::secondary);
        keep->setObjectName(QStringLiteral("difficulty-keep"));
        keep->setEnabled(!busy);
        buttons.push_back(keep);
    }
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (!buttons.empty()) column->addWidget(buttonRow(buttons));
    if (!_inputs.onKeep) {
        column->addWidget(
            lockLine(!_inputs.onChange
                     ? QStringLiteral("You can see this check, but not decide it.")
                     : QStringLiteral("Keeping ") + label +
                           QStringLiteral(" against ") + QString::number(counted(check)) +
                               QStringLiteral(" students' answers is for the subject expert or an admin.")));
    }
    return box;
}

QWidget* DifficultyCheckPanel::reasonForm()
{
    const auto& check = _inputs.check;
    const bool undoForm = _form == Form::undo;
    const QString label = difficultyBandName(check.label);
    const QString fieldLabel = undoForm ? QStringLiteral("Why undo?")
                                        : isFault(check)
        ? QStringLiteral("Why is the key right?")
        : QStringLiteral("Why keep ") + label + QStringLiteral("?");
    const QString confirmLabel =
        undoForm ? QStringLiteral("Undo, keep ") + difficultyBandName(check.changedFrom)
                 : isFault(check)
        ? QStringLiteral("The key is right")
        : QStringLiteral("Keep ") + label;
    const QString note =
        undoForm ? difficultyBandName(check.changedFrom) +
                       QStringLiteral(" comes back, and the app will not change this label by itself again.")
                 : keepNote(check);
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("difficulty-reason-form"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xs));
    auto* field = new QMTextArea(fieldLabel);
    field->setLines(2, 3);
    field->setMaxLength(kDifficultyReasonLimit, QMTextArea::Limit::cut);
    field->editor()->setObjectName(QStringLiteral("difficulty-reason"));
    field->setText(_reason);
    column->addWidget(field);
    column->addWidget(vetting::text(QStringLiteral("Everyone who vets ") + _inputs.courseLabel +
                                                   QStringLiteral(" will see this."), vetting::hintStyle()));
    QPointer<DifficultyCheckPanel> self(this);
    auto* cancel = new QMButton(
        QStringLiteral("Cancel"),
                       [self] {
                           if (self) self->open(Form::none);
                       },
                       QMButtonVariant::text);
    cancel->setObjectName(QStringLiteral("difficulty-reason-cancel"));
    cancel->setEnabled(!_inputs.busy);
    auto* confirm = new QMButton(
        confirmLabel,
        [self] {
            if (self) self->confirm();
        },
        QMButtonVariant::primary);
    confirm->setObjectName(QStringLiteral("difficulty-reason-confirm"));
    confirm->setEnabled(!_inputs.busy && !_reason.trimmed().isEmpty());
    const bool busy = _inputs.busy;
    QObject::connect(field, &QMTextArea::textChanged, box, [self, confirm, busy](const QString& text) {
        if (!self) return;
        self->_reason = text;
        confirm->setEnabled(!busy && !text.trimmed().isEmpty());
    });
    auto* buttons = hbox(Space::s);
    auto* buttonsLayout = static_cast<QHBoxLayout*>(buttons->layout());
    buttonsLayout->addStretch(1);
    buttonsLayout->addWidget(cancel);
    buttonsLayout->addWidget(confirm);
    column->addWidget(buttons);
    column->addWidget(vetting::text(note, vetting::noteStyle()));
    field->setFocus(Qt::OtherFocusReason);
    return box;
}

void DifficultyCheckPanel::open(Form form)
{
    _form = form;
    _reason.clear();
    rebuild();
}

void DifficultyCheckPanel::confirm()
{
    const QString reason = _reason.trimmed();
    if (reason.isEmpty()) return;
    const ReasonAction action = _form == Form::undo ? _inputs.onUndo : _inputs.onKeep;
    if (!action) return;
    QPointer<DifficultyCheckPanel> self(this);
    action(reason, [self](bool accepted) {
        if (accepted && self && self->_form != Form::none) {
            self->_form = Form::none;
            self->rebuild();
        }
    });
}

QString difficultyPanelKey(const QString& questionId, const qm::api::DifficultyCheckDto& check)
{
    auto flag = [](const std::optional<bool>& value) {
        return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null");
    };
    return QStringList{QStringLiteral("panel"),      questionId,
                                      check.id.value_or(QString()), check.status.value_or(QString()),
                                      flag(check.canChange),        flag(check.canKeep),
                                      flag(check.canUndo)}
                           .join(QLatin1Char('-'));
}

DifficultyCheckPanel::Inputs checkPanelInputs(VettingQueueController* controller,
                                              const VettingQuestion& question,
                                              const qm::api::DifficultyCheckDto& check,
                                              const VettingCardItem& item)
{
    QPointer<VettingQueueController> c(controller);
    DifficultyCheckPanel::Inputs inputs;
    inputs.check = check;
    inputs.courseLabel = item.courseLabel;
    inputs.busy = item.difficultyBusy;
    const bool openFault = isFault(check) && !isAuto(check);
    if (check.canChange.value_or(false) && !openFault) {
        inputs.onChange = [c, question] {
            if (c) c->decideDifficulty(question, DifficultyDecision::change);
        };
    }
    if (check.canKeep.value_or(false)) {
        inputs.onKeep = [c, question](const QString& reason, std::function<void(bool)> answered) {
            if (c)
                c->decideDifficulty(question, DifficultyDecision::keep, reason, std::move(answered));
            else if (answered)
                answered(false);
        };
    }
    if (check.canUndo.value_or(false)) {
        inputs.onUndo = [c, question](const QString& reason, std::function<void(bool)> answered) {
            if (c)
                c->decideDifficulty(question, DifficultyDecision::undo, reason, std::move(answered));
            else if (answered)
                answered(false);
        };
    }
    if (controller->evidenceEnabled && controller->hasDifficultyService()) {
        inputs.onEvidence = [c, question] {
            if (c) showDifficultyEvidenceSheet(c.data(), question);
        };
    }
    if (openFault && controller->mayEdit(question)) {
        inputs.onEdit = [c, question] {
            if (c) c->openForEdit(question);
        };
    }
    inputs.editLabel = controller->editIsProposal(question) ? QStringLiteral("Suggest a fix")
                                                            : QStringLiteral("Edit the question");
    return inputs;
}

} // namespace qm
