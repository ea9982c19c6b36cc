#include "app/features/programme_admin/widgets/programme_dialog.h"

#include "app/core/screen/layout.h"
#include "app/features/programme_admin/programme_admin_texts.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace qm {

namespace {
constexpr int kProgrammeDialogMargin = 96;
} // namespace

ProgrammeDialogBox::ProgrammeDialogBox(const QString& objectName, std::optional<QString> title,
                                       QWidget* content, std::vector<QMButton*> buttons,
                                       QMButton* defaultButton, int width, QMButton* apart)
    : _default(defaultButton)
{
    setObjectName(objectName);
    _width = width;
    setMinimumWidth(width);
    setMaximumWidth(width);
    auto* column =
        layout::Column{}.spacing(Space::m).margins(Space::xl, Space::xl, Space::xl, Space::l).attachTo(this);
    if (title) {
        auto* heading = new QMLabel(*title, [](const AppTheme& t) { return t.textTheme.titleLarge; });
        heading->setTextFormat(Qt::PlainText);
        heading->setWordWrap(true);
        heading->setObjectName(objectName + QStringLiteral("-title"));
        column->addWidget(heading);
    }
    if (content) column->addWidget(content);
    _error = new QMLabel(QString(),
                         [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(kProgrammeRed); });
    _error->setTextFormat(Qt::PlainText);
    _error->setWordWrap(true);
    _error->setObjectName(objectName + QStringLiteral("-error"));
    _error->setVisible(false);
    column->addWidget(_error);
    if (buttons.size() > 2) {
        // Three answers do not fit one row of a dialog: one full-width button under another.
        auto* stack = new QVBoxLayout;
        stack->setSpacing(px(Space::xs));
        for (QMButton* button : buttons) {
            button->setFullWidth(true);
            stack->addWidget(button);
        }
        column->addLayout(stack);
        return;
    }
    auto* row = new QHBoxLayout;
    row->setSpacing(px(Space::s));
    if (apart) row->addWidget(apart);
    row->addStretch(1);
    for (QMButton* button : buttons)
        row->addWidget(button);
    column->addLayout(row);
}

void ProgrammeDialogBox::setError(std::optional<QString> sentence)
{
    _error->setText(sentence.value_or(QString()));
    _error->setVisible(sentence.has_value());
}

void ProgrammeDialogBox::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && _default &&
        _default->isEnabled()) {
        _default->click();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgrammeDialogBox::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (QWidget* top = window(); top && top != this && top != _watched) {
        if (_watched) _watched->removeEventFilter(this);
        _watched = top;
        top->installEventFilter(this);
    }
    fit();
    // The first text field when there is one, else the default button.
    QTimer::singleShot(0, this, [this] {
        QWidget* current = focusWidget();
        if (current && isAncestorOf(current)) return;
        if (QWidget* first = nextInFocusChain();
            first && isAncestorOf(first) && qobject_cast<QLineEdit*>(first)) {
            first->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (_default) _default->setFocus(Qt::OtherFocusReason);
    });
}

bool ProgrammeDialogBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _watched && event->type() == QEvent::Resize) fit();
    return QWidget::eventFilter(watched, event);
}

void ProgrammeDialogBox::fit()
{
    // A narrow window: the dialog keeps a margin on both sides.
    if (!_watched) return;
    const int fits = std::max(280, std::min(_width, _watched->width() - kProgrammeDialogMargin));
    if (fits == minimumWidth()) return;
    setMinimumWidth(fits);
    setMaximumWidth(fits);
}

QMLabel* programmeDialogText(const QString& text, bool secondary)
{
    auto* label = new QMLabel(text, [secondary](const AppTheme& t) {
        return secondary ? t.textTheme.bodyMedium.withColor(QMTagColorsOf::secondaryText(t))
                         : t.textTheme.bodyMedium;
    });
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace qm
