#include "app/features/review/widgets/review_lists_panel.h"

#include "app/core/screen/layout.h"
#include "mascot/reduced_motion.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_flow_layout.h"
#include "widgets/qm_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

namespace qm {

namespace {

constexpr qreal kListsPanelRadius = 16;
constexpr int kListsPanelPadding = 20;
constexpr int kListsDividerGap = 14;
constexpr int kListsDividerHeight = 1;
constexpr int kListsSectionGap = 10;
constexpr int kListsChipGap = 8;
constexpr qreal kListsSectionGlyphSize = 26;
constexpr qreal kListsSectionTitleSize = 22;
constexpr qreal kListsHintSize = 15;
constexpr qreal kListsNameSize = 19;
constexpr qreal kListsRemarkSize = 19;
constexpr int kListsChipPadH = 12;
constexpr int kListsChipPadV = 5;
constexpr qreal kListsFocusRingWidth = 2;
constexpr int kListsHeadingGap = 8;

const QString kListsChose = QStringLiteral(" · Chose ");

QColor listsSecondary(const AppTheme& theme) { return QMTagColorsOf::secondaryText(theme); }

} // namespace

ReviewStudentChip::ReviewStudentChip(qm::api::ReviewStudentDto student, bool picked,
                                     std::function<void()> onPick, QWidget* parent)
    : QWidget(parent),
      _student(std::move(student)),
      _picked(picked),
      _onPick(std::move(onPick)),
      _fade(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("review-student-") + _student.ref.value_or(QString()));
    _fade->setDuration(fillFadeMs);
    connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& c) {
        _fadingFill = c.value<QColor>();
        update();
    });
    connect(_fade, &QVariantAnimation::finished, this, [this] {
        _fadingFill = QColor();
        update();
    });
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (_onPick) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    watchTheme(this);
}

QString ReviewStudentChip::text() const
{
    const QString label = _student.label.value_or(QString());
    if (_picked && _student.chose) return label + kListsChose + *_student.chose;
    return label;
}

void ReviewStudentChip::setPicked(bool picked)
{
    if (picked == _picked) return;
    const QColor from = shownFill();
    _picked = picked;
    setAccessibleName(text());
    _fade->stop();
    _fadingFill = QColor();
    if (isVisible() && !resolveReducedMotion(std::nullopt)) {
        _fadingFill = from;
        _fade->setStartValue(from);
        _fade->setEndValue(shownFill());
        _fade->start();
    }
    updateGeometry();
    update();
}

QColor ReviewStudentChip::shownFill() const
{
    if (_fadingFill.isValid()) return _fadingFill;
    const ProjectorTheme& p = ProjectorThemeOf::projector(activeTheme());
    return _picked ? p.selectedFill : p.badgeFill;
}

bool ReviewStudentChip::fading() const { return _fade->state() == QAbstractAnimation::Running; }

QFont ReviewStudentChip::font() const
{
    return scaledFont(
        activeTheme().textTheme.bodyLarge.withSize(kListsNameSize).withWeight(_picked ? 700 : 600));
}

QSize ReviewStudentChip::sizeHint() const
{
    const QFontMetricsF fm(font());
    return {int(std::ceil(fm.horizontalAdvance(text()))) + 2 * kListsChipPadH,
            int(std::ceil(fm.height())) + 2 * kListsChipPadV};
}

void ReviewStudentChip::paintEvent(QPaintEvent*)
{
    const ProjectorTheme& p = ProjectorThemeOf::projector(activeTheme());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = box.height() / 2;
    QPainterPath shape;
    shape.addRoundedRect(box, r, r);
    painter.fillPath(shape, shownFill());
    if (_keyboardFocus && hasFocus()) {
        painter.setPen(QPen(activeTheme().colorScheme.primary, kListsFocusRingWidth));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), r - 1, r - 1);
    }
    painter.setFont(font());
    painter.setPen(_picked ? p.onSelected : p.badgeText);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void ReviewStudentChip::mouseReleaseEvent(QMouseEvent* e)
{
    if (_onPick && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        _onPick();
        return;
    }
    QWidget::mouseReleaseEvent(e);
}

void ReviewStudentChip::keyPressEvent(QKeyEvent* e)
{
    if (_onPick && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space)) {
        _onPick();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ReviewStudentChip::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    update();
    QWidget::focusInEvent(e);
}

void ReviewStudentChip::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    update();
    QWidget::focusOutEvent(e);
}

ReviewListsPanel::ReviewListsPanel(qm::api::ReviewRevealDto reveal, bool hasOptions,
                                   std::optional<QString> pickedRef, std::function<void(QString ref)> onPick,
                                   QWidget* parent)
    : QWidget(parent), _pickedRef(std::move(pickedRef)), _onPick(std::move(onPick))
{
    setObjectName(QStringLiteral("review-lists"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kListsPanelPadding, kListsPanelPadding, kListsPanelPadding,
                               kListsPanelPadding);
    column->setSpacing(0);
    const auto listOf = [](const std::optional<std::vector<qm::api::ReviewStudentDto>>& list) {
        return list.value_or(std::vector<qm::api::ReviewStudentDto>{});
    };
    if (hasOptions) {
        const auto right = listOf(reveal.right);
        const auto wrong = listOf(reveal.wrong);
        column->addWidget(section(
            QStringLiteral("review-list-right"),
                sectionTitle(QStringLiteral("Right"), right.size()), std::nullopt, QMIconKind::check,
                             [](const AppTheme& t) { return ProjectorThemeOf::projector(t).rightText; },
                             right, false));
        column->addWidget(divider());
        column->addWidget(section(
            QStringLiteral("review-list-wrong"),
                sectionTitle(
                    QStringLiteral("Wrong"), wrong.size()),
                    wrong.empty() ? std::nullopt : std::optional<QString>(pickHint), QMIconKind::close,
                    [](const AppTheme& t) { return ProjectorThemeOf::projector(t).wrongText; }, wrong, true));
    } else {
        const auto answered = listOf(reveal.answered);
        column->addWidget(section(
            QStringLiteral("review-list-answered"),
                sectionTitle(QStringLiteral("Answered"), answered.size()), std::nullopt, QMIconKind::editNote,
                             [](const AppTheme& t) { return t.colorScheme.onSurface; }, answered, false));
    }
    const auto none = listOf(reveal.noAnswer);
    column->addWidget(divider());
    column->addWidget(section(QStringLiteral("review-list-none"), sectionTitle(QStringLiteral("No answer"), none.size()), std::nullopt,
                                          QMIconKind::minusCircle, listsSecondary, none, false));
    if (reveal.remarkPending.value_or(false)) {
        auto* remark = new QMLabel(remarkLine, [](const AppTheme& t) {
            return t.textTheme.bodyLarge.withSize(kListsRemarkSize)
                .withWeight(600)
                .withColor(listsSecondary(t));
        });
        remark->setObjectName(QStringLiteral("review-remark"));
        remark->setWordWrap(true);
        column->addSpacing(kListsDividerGap);
        column->addWidget(remark);
    }
    column->addStretch(1);
    watchTheme(this);
}

void ReviewListsPanel::setPickedRef(std::optional<QString> pickedRef)
{
    _pickedRef = std::move(pickedRef);
    for (auto* chip : findChildren<ReviewStudentChip*>())
        if (chip->pickable()) chip->setPicked(_pickedRef && chip->ref() == _pickedRef);
}

QString ReviewListsPanel::sectionTitle(const QString& name, std::size_t count)
{
    return name + QStringLiteral(" (") + QString::number(count) + QStringLiteral(")");
}

QWidget* ReviewListsPanel::divider()
{
    auto* line = new QWidget;
    line->setFixedHeight(kListsDividerGap * 2 + kListsDividerHeight);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Painted by the panel: the rule sits in the middle of the gap.
    line->setObjectName(QStringLiteral("review-lists-divider"));
    return line;
}

QWidget* ReviewListsPanel::section(const QString& objectName, const QString& title,
                                   const std::optional<QString>& hint, QMIconKind iconKind,
                                   std::function<QColor(const AppTheme&)> colour,
                                   const std::vector<qm::api::ReviewStudentDto>& students, bool pickable)
{
    auto* box = new QWidget;
    box->setObjectName(objectName);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kListsSectionGap);

    auto* heading = new QMFlowLayout(nullptr, kListsHeadingGap);
    auto* icon = new QMIconView(iconKind, kListsSectionGlyphSize, QMIconView::ThemeColor(colour));
    heading->addWidget(icon);
    auto* titleLabel = new QMLabel(title, [colour](const AppTheme& t) {
        return t.textTheme.titleLarge.withSize(kListsSectionTitleSize).withWeight(700).withColor(colour(t));
    });
    titleLabel->setObjectName(objectName + QStringLiteral("-title"));
    heading->addWidget(titleLabel);
    if (hint) {
        auto* hintLabel = new QMLabel(*hint, [](const AppTheme& t) {
            return t.textTheme.bodyMedium.withSize(kListsHintSize).withColor(listsSecondary(t));
        });
        hintLabel->setObjectName(objectName + QStringLiteral("-hint"));
        heading->addWidget(hintLabel);
    }
    column->addLayout(heading);

    if (students.empty()) {
        auto* empty = new QMLabel(nobody, [](const AppTheme& t) {
            return t.textTheme.bodyLarge.withSize(kListsNameSize)
                .withWeight(400)
                .withColor(listsSecondary(t));
        });
        empty->setObjectName(objectName + QStringLiteral("-nobody"));
        column->addWidget(empty);
        return box;
    }
    auto* names = new QMFlowLayout(nullptr, kListsChipGap);
    for (const auto& student : students) {
        const bool canPick = pickable && _onPick && student.ref;
        const bool picked = canPick && _pickedRef && student.ref == _pickedRef;
        std::function<void()> pick;
        if (canPick) {
            auto onPick = _onPick;
            const QString ref = *student.ref;
            pick = [onPick, ref] { onPick(ref); };
        }
        names->addWidget(new ReviewStudentChip(student, picked, std::move(pick)));
    }
    column->addLayout(names);
    return box;
}

void ReviewListsPanel::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = activeTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), kListsPanelRadius, kListsPanelRadius);
    painter.fillPath(shape, ProjectorThemeOf::projector(theme).panel);
    const QColor rule = QMReadingColorsOf::reading(theme).border;
    for (QWidget* line :
         findChildren<QWidget*>(QStringLiteral("review-lists-divider"), Qt::FindDirectChildrenOnly)) {
        const QRect g = line->geometry();
        painter.fillRect(QRect(g.left(), g.top() + kListsDividerGap, g.width(), kListsDividerHeight), rule);
    }
}

} // namespace qm
