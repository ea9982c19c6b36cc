#include "app/features/flash/home/flash_home_parts.h"

#include "app/core/flash/today_flash.h"
#include "app/core/screen/chevron_view.h"
#include "app/core/screen/layout.h"
#include "app/core/test_review/test_mix.h"
#include "app/features/flash/home/flash_controller.h"
#include "app/features/flash/home/flash_view.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "platform/state/rx.h"
#include "theme/theme_host.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_spinner.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qm::flashhome {

namespace {

Q_LOGGING_CATEGORY(lcFlashSheets, "qm.flash.sheets")

constexpr QRgb kFlashHomeAccent = 0xFF2F6FED;
constexpr int kFlashHomeSheetHandleWidth = 36;
constexpr int kFlashHomeSheetHandleHeight = 4;
constexpr int kFlashHomeSheetMinWidth = 360;
constexpr int kFlashHomeSheetRadioSize = 22;
constexpr int kFlashHomeSheetSpinnerSize = 28;
constexpr double kFlashHomeSheetDisabledOpacity = 0.5;
constexpr int kFlashHomeSheetRowRadius = 10;

// Rebuilds its one child from `make` whenever what `make` read changes.
class FlashHomeRebuilt : public QWidget
{
public:
    explicit FlashHomeRebuilt(std::function<QWidget*()> make) : _layout(new QVBoxLayout(this))
    {
        _layout->setContentsMargins(0, 0, 0, 0);
        autorun(this, [this, make = std::move(make)] {
            QWidget* next = make();
            if (_child) {
                _child->hide();
                _child->deleteLater();
            }
            _child = next;
            if (_child) _layout->addWidget(_child);
        });
    }

private:
    QVBoxLayout* _layout;
    QWidget* _child = nullptr;
};

// One pressable row of a sheet: a leading widget, a title and an optional second line, and an
// optional trailing widget. Clicks, Space and Return press it while it is enabled.
class FlashHomeSheetRow : public QWidget
{
public:
    FlashHomeSheetRow(QWidget* leading, const QString& title, const QString& line, QWidget* trailing,
                      std::function<void()> onPressed)
        : _onPressed(std::move(onPressed))
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(title);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(px(Space::m), px(Space::m), px(Space::m), px(Space::m));
        row->setSpacing(px(Space::m));
        if (leading) row->addWidget(leading, 0, Qt::AlignVCenter);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(px(Space::xxs));
        lines->addWidget(homeLabel(title, homeRowTitleStyle(), this));
        if (!line.isEmpty()) lines->addWidget(homeLabel(line, secondaryTextStyle(bodyMediumStyle()), this));
        row->addLayout(lines, 1);
        if (trailing) row->addWidget(trailing, 0, Qt::AlignVCenter);
        watchTheme(this);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!(_hovered || hasFocus()) || !isEnabled()) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(activeTheme().colorScheme.surfaceContainerHighest);
        p.drawRoundedRect(QRectF(rect()), kFlashHomeSheetRowRadius, kFlashHomeSheetRowRadius);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
            event->key() == Qt::Key_Enter) {
            press();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void enterEvent(QEnterEvent*) override
    {
        _hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        _hovered = false;
        update();
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }

private:
    void press()
    {
        if (isEnabled() && _onPressed) _onPressed();
    }

    std::function<void()> _onPressed;
    bool _hovered = false;
};

QWidget* flashHomeSheetFrame(const QString& key, std::initializer_list<layout::Item> items)
{
    auto* sheet = new QWidget;
    sheet->setObjectName(key);
    sheet->setMinimumWidth(kFlashHomeSheetMinWidth);
    layout::Column(items).spacing(Space::s).margins(Space::xl, Space::m).attachTo(sheet);
    return sheet;
}

const QStringList& flashHomeSheetModes()
{
    static const QStringList modes{FlashSource::blend, FlashSource::taught, FlashSource::pastPaper,
                                   FlashSource::syllabus};
    return modes;
}

// One source: enabled for "BLEND" or an offered option; its second line is the server's reason
// for a disabled row with one, else the mode's description.
QWidget* flashHomeSourceChoice(const std::shared_ptr<FlashController>& c,
                               const qm::api::FlashCourseDto& course, const QString& mode,
                               const std::optional<qm::api::SourceOption>& option, bool selected,
                               std::function<void()> close)
{
    const bool enabled = mode == FlashSource::blend || (option && option->offered.value_or(false));
    QString line = FlashView::sourceDescription(mode);
    if (!enabled && option && option->reason && !option->reason->trimmed().isEmpty()) line = *option->reason;
    auto* radio = new QMIconView(selected ? QMIconKind::radioFilled : QMIconKind::radioEmpty,
                                 kFlashHomeSheetRadioSize, selected ? homeAccent() : QColor());
    std::weak_ptr<FlashController> weak = c;
    auto* row = new FlashHomeSheetRow(radio, FlashView::sourceLabel(mode), line, nullptr,
                                      [weak, course, mode, close] {
                                          auto held = weak.lock();
                                          if (held && held->chooseSource(course, mode)) close();
                                      });
    row->setObjectName(QStringLiteral("flash-source-option-") + mode);
    row->setAccessibleDescription(selected ? QStringLiteral("selected") : QString());
    row->setEnabled(enabled);
    if (!enabled) {
        auto* effect = new QGraphicsOpacityEffect(row);
        effect->setOpacity(kFlashHomeSheetDisabledOpacity);
        row->setGraphicsEffect(effect);
    }
    return row;
}

} // namespace

QColor homeAccent() { return QColor::fromRgba(kFlashHomeAccent); }

StyleOf homeHeadingStyle()
{
    return [](const AppTheme& t) { return t.textTheme.titleMedium; };
}

StyleOf homeRowTitleStyle()
{
    return [](const AppTheme& t) { return t.textTheme.bodyLarge.withWeight(QFont::Medium); };
}

QMLabel* homeLabel(const QString& text, StyleOf style, QWidget* parent)
{
    auto* label = new QMLabel(text, std::move(style), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QMStatusTone homeChipTone(flash::SubjectChipKind kind)
{
    switch (kind) {
    case flash::SubjectChipKind::preparing:
        return QMStatusTone::caution;
    case flash::SubjectChipKind::ready:
        return QMStatusTone::positive;
    default:
        return QMStatusTone::neutral;
    }
}

SheetHandle::SheetHandle(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kFlashHomeSheetHandleHeight + px(Space::s));
    watchTheme(this);
}

QSize SheetHandle::sizeHint() const
{
    return {kFlashHomeSheetHandleWidth, kFlashHomeSheetHandleHeight + px(Space::s)};
}

void SheetHandle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(activeTheme().colorScheme.outlineVariant);
    const QRectF bar((width() - kFlashHomeSheetHandleWidth) / 2.0, 0, kFlashHomeSheetHandleWidth,
                     kFlashHomeSheetHandleHeight);
    p.drawRoundedRect(bar, kFlashHomeSheetHandleHeight / 2.0, kFlashHomeSheetHandleHeight / 2.0);
}

void openSourcesSheet(const std::shared_ptr<FlashController>& controller,
                      const qm::api::FlashCourseDto& course)
{
    if (!controller) return;
    controller->loadSources(course);
    std::weak_ptr<FlashController> weak = controller;
    auto sheet = showBottomSheet<bool>([weak, course](OverlayResult<bool> done) -> QWidget* {
        auto close = [done] { done.finish(true); };
        auto* choices = new FlashHomeRebuilt([weak, course, close]() -> QWidget* {
            auto c = weak.lock();
            if (!c) return nullptr;
            if (c->sourcesLoading()) {
                auto* spinner = new QMSpinner(kFlashHomeSheetSpinnerSize);
                spinner->setObjectName(QStringLiteral("flash-sources-loading"));
                return layout::Column{layout::Align{spinner, Qt::AlignCenter}}
                    .margins(Space::none, Space::l)
                    .widget();
            }
            if (const auto failed = c->sourcesError()) {
                auto* message = homeLabel(*failed, [](const AppTheme& t) {
                    return t.textTheme.bodyMedium.withColor(errorTextColor(t.colorScheme.brightness));
                });
                message->setObjectName(QStringLiteral("flash-sources-error"));
                return message;
            }
            const auto options = c->sources();
            const QString chosen = c->sourceModeOf(course);
            auto* group = new QWidget;
            group->setObjectName(QStringLiteral("flash-sources"));
            auto* column = new QVBoxLayout(group);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(px(Space::xxs));
            for (const QString& mode : flashHomeSheetModes())
                column->addWidget(
                    flashHomeSourceChoice(c, course, mode, sourceFor(options, mode), mode == chosen, close));
            column->addStretch(1);
            return group;
        });
        // The sheet is placed at the height it opens with: keep room for the four choices, so
        // that they show when the sources arrive.
        {
            FlashHomeSheetRow sample(new QMIconView(QMIconKind::radioEmpty, kFlashHomeSheetRadioSize),
                                     FlashView::sourceLabel(FlashSource::taught),
                                     FlashView::sourceDescription(FlashSource::taught), nullptr, {});
            choices->setMinimumHeight(int(flashHomeSheetModes().size()) *
                                      (sample.sizeHint().height() + px(Space::xxs)));
        }
        auto* title = homeLabel(QStringLiteral("Questions from"),
                                               [](const AppTheme& t) { return t.textTheme.titleLarge; });
        auto* name = homeLabel(course.title.value_or(
            QStringLiteral("Course")),
            secondaryTextStyle([](const AppTheme& t) { return t.textTheme.bodySmall; }));
        return flashHomeSheetFrame(
            QStringLiteral("flash-sources-sheet"),
                           {new SheetHandle, layout::Column{title, name}.spacing(Space::xxs), choices});
    });
    detach(std::move(sheet), lcFlashSheets(), QStringLiteral("the source sheet"));
}

void openCustomChoice(const std::shared_ptr<FlashController>& controller)
{
    if (!controller) return;
    const auto subjects = controller->customSubjects();
    if (subjects.empty()) return;
    if (subjects.size() == 1) {
        controller->openCustom(subjects.front());
        return;
    }
    std::weak_ptr<FlashController> weak = controller;
    auto sheet = showBottomSheet<bool>([weak, subjects](OverlayResult<bool> done) -> QWidget* {
        auto* list = new QWidget;
        list->setObjectName(QStringLiteral("flash-custom-subjects"));
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(Space::xxs));
        for (const auto& subject : subjects) {
            auto* row = new FlashHomeSheetRow(
                new QMIconView(QMIconKind::book, FlashView::subjectIconSize, homeAccent()),
                flash::flashCourseLabel(subject.code, subject.title), subject.spaceName.value_or(QString()),
                new ChevronView({}, ChevronView::defaultSize), [weak, subject, done] {
                    done.finish(true);
                    if (auto held = weak.lock()) held->openCustom(subject);
                });
            row->setObjectName(QStringLiteral("flash-custom-subject-") +
                                              subject.courseId.value_or(QString()));
            column->addWidget(row);
        }
        auto* title = homeLabel(QStringLiteral("Custom Flash in which subject?"),
                                               [](const AppTheme& t) { return t.textTheme.titleLarge; });
        return flashHomeSheetFrame(QStringLiteral("flash-custom-sheet"), {new SheetHandle, title, list});
    });
    detach(std::move(sheet), lcFlashSheets(), QStringLiteral("the custom subject sheet"));
}

} // namespace qm::flashhome
