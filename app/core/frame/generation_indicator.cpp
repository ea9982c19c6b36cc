#include "app/core/frame/generation_indicator.h"

#include "app/core/frame/app_nav_destinations.h"
#include "app/core/frame/generation_summary_dialog.h"
#include "app/core/seams/generation_jobs_source.h"
#include "platform/state/async.h"
#include "platform/state/registry.h"
#include "platform/state/rx.h"
#include "theme/theme_host.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_label.h"
#include "widgets/qm_spinner.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>

namespace qm {

namespace {
Q_LOGGING_CATEGORY(lcIndicator, "GenerationIndicator", QtWarningMsg)

constexpr qreal pillSpinnerSize = 18;
constexpr qreal pillSpinnerStroke = 2.4;
constexpr int wideInsetH = 12;
constexpr int narrowInsetH = 8;
constexpr int pillInsetV = 8;
constexpr int pillLabelGap = 8;
constexpr qreal pillOutlineWidth = 1;
constexpr qreal pillFocusRingWidth = 2;
constexpr qreal pillShadowAlpha = 0.10;
constexpr int pillShadowDepth = 2;
} // namespace

IndicatorPill::IndicatorPill(bool wide, int jobs, bool building, QWidget* parent)
    : QAbstractButton(parent), _wide(wide), _jobs(jobs), _building(building)
{
    setObjectName(QStringLiteral("generation-pill"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _spinner = new QMSpinner(pillSpinnerSize, pillSpinnerStroke, this);
    _spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    _text = new QMLabel(
        QString(),
        [](const AppTheme& t) { return t.textTheme.labelLarge.withColor(t.colorScheme.onSurface); }, this);
    _text->setAttribute(Qt::WA_TransparentForMouseEvents);
    _text->setForegroundRole(QPalette::WindowText); // not the button-text role of the pill
    watchTheme(this, [this] {
        _spinner->setColor(activeTheme().colorScheme.primary);
        place();
    });
    setState(wide, jobs, building);
}

QString IndicatorPill::label(bool building)
{
    return building ? QStringLiteral("Generating…") : QStringLiteral("Queued");
}

QString IndicatorPill::wideText(bool building, int jobs)
{
    return jobs > 1 ? label(building) + QStringLiteral(" (") + QString::number(jobs) + QLatin1Char(')')
                    : label(building);
}

QString IndicatorPill::spokenLabel(bool building, int jobs)
{
    return label(building) +
           QStringLiteral(" — ") + QString::number(jobs) +
                          QStringLiteral(" generation") +
                                         (jobs == 1 ? QString() : QStringLiteral("s")) +
                                              QStringLiteral(" in progress. Tap for details.");
}

void IndicatorPill::setState(bool wide, int jobs, bool building)
{
    _wide = wide;
    _jobs = jobs;
    _building = building;
    _text->setText(wideText(building, jobs));
    _text->setVisible(wide);
    setAccessibleName(spokenLabel(building, jobs));
    setToolTip(wide ? QString() : spokenLabel(building, jobs));
    updateGeometry();
    place();
    update();
}

QString IndicatorPill::shownText() const { return _wide ? _text->text() : QString(); }

QSize IndicatorPill::sizeHint() const
{
    const int spinner = int(pillSpinnerSize);
    if (!_wide) return {narrowInsetH * 2 + spinner, pillInsetV * 2 + spinner};
    const QSize text = _text->sizeHint();
    return {wideInsetH * 2 + spinner + pillLabelGap + text.width(),
            pillInsetV * 2 + qMax(spinner, text.height())};
}

void IndicatorPill::place()
{
    const int spinner = int(pillSpinnerSize);
    const int left = _wide ? wideInsetH : narrowInsetH;
    _spinner->setGeometry(left, (height() - spinner) / 2, spinner, spinner);
    if (_wide) {
        const QSize text = _text->sizeHint();
        _text->setGeometry(left + spinner + pillLabelGap, (height() - text.height()) / 2, text.width(),
                           text.height());
    }
}

void IndicatorPill::resizeEvent(QResizeEvent*) { place(); }

void IndicatorPill::paintEvent(QPaintEvent*)
{
    const AppTheme& t = activeTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(pillOutlineWidth, pillOutlineWidth, -pillOutlineWidth,
                                                -pillOutlineWidth - pillShadowDepth);
    const qreal radius = pill.height() / 2;
    // A soft drop shadow below the pill stands for its elevation.
    p.setPen(Qt::NoPen);
    for (int i = pillShadowDepth; i >= 1; --i) {
        p.setBrush(withAlpha(t.colorScheme.shadow, pillShadowAlpha / i));
        p.drawRoundedRect(pill.translated(0, i), radius, radius);
    }
    const QColor outline =
        t.colorScheme.outlineVariant.isValid() ? t.colorScheme.outlineVariant : t.colorScheme.onSurface;
    p.setBrush(t.colorScheme.surface);
    p.setPen(QPen(outline, pillOutlineWidth));
    p.drawRoundedRect(pill, radius, radius);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(t.colorScheme.onSurface, 0.08));
        p.drawRoundedRect(pill, radius, radius);
    }
    if (_keyboardFocus && hasFocus()) {
        p.setPen(QPen(QColor::fromRgba(colors::brandBlue), pillFocusRingWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pill, radius, radius);
    }
}

void IndicatorPill::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void IndicatorPill::focusInEvent(QFocusEvent* e)
{
    _keyboardFocus = isKeyboardFocus(e);
    QAbstractButton::focusInEvent(e);
    update();
}

void IndicatorPill::focusOutEvent(QFocusEvent* e)
{
    _keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
}

GenerationIndicator::GenerationIndicator(QWidget* parent, ServiceRegistry* registry)
    : QWidget(parent), _registry(registry ? registry : &ServiceRegistry::instance())
{
    setObjectName(QStringLiteral("generation-indicator"));
    setAttribute(Qt::WA_TranslucentBackground);
    _pill = new IndicatorPill(false, 0, false, this);
    connect(_pill, &QAbstractButton::clicked, this, [this] { openSummary(); });
    hide();
    auto tracker = _registry->findOrNull<GenerationJobsSource>();
    if (!tracker) return; // nothing to follow: never shown
    autorun(this, [this, tracker] {
        tracker->jobs().value();
        refresh();
    });
}

void GenerationIndicator::refresh()
{
    auto tracker = _registry->findOrNull<GenerationJobsSource>();
    const std::vector<GenerationJob> jobs = tracker ? tracker->jobs().peek() : std::vector<GenerationJob>{};
    _showing = !jobs.empty();
    if (_showing) {
        const bool building =
            std::any_of(jobs.begin(), jobs.end(), [](const GenerationJob& j) { return j.building; });
        _pill->setState(AppNavDestinations::isWide(_windowWidth), int(jobs.size()), building);
        resize(_pill->sizeHint());
        _pill->setGeometry(rect());
    }
    setVisible(_showing);
    updateGeometry();
}

void GenerationIndicator::setWindowWidth(int width)
{
    if (width == _windowWidth) return;
    const bool wasWide = AppNavDestinations::isWide(_windowWidth);
    _windowWidth = width;
    if (_showing && wasWide != AppNavDestinations::isWide(width)) refresh();
}

QPoint GenerationIndicator::anchorIn(const QSize& window) const
{
    const QSize s = sizeHint();
    return {qMax(0, window.width() - rightInset - s.width()),
            qMax(0, window.height() - bottomInset - s.height())};
}

QSize GenerationIndicator::sizeHint() const { return _pill->sizeHint(); }

void GenerationIndicator::openSummary()
{
    auto tracker = _registry->findOrNull<GenerationJobsSource>();
    if (!tracker) return;
    detach(GenerationSummaryDialog::open(tracker), lcIndicator(), QStringLiteral("generation summary"));
}

} // namespace qm
