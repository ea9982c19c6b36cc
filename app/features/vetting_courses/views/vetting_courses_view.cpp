#include "app/features/vetting_courses/views/vetting_courses_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/core/vetting/course_label.h"
#include "app/features/vetting_courses/controllers/vetting_courses_controller.h"
#include "format/qm_format.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_card.h"
#include "widgets/qm_pressable.h"
#include "widgets/qm_status_chip.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

namespace {

const QColor kVcvBrand = QColor::fromRgba(0xFF2F6FED);

using Vcc = VettingCoursesController;

QString vcvChecksText(qint64 checks)
{
    return QString::number(checks) +
           (checks == 1 ? QStringLiteral(" difficulty check") : QStringLiteral(" difficulty checks"));
}

// The waiting count on a rounded brand badge, with the word that says what it counts.
class VcvBadge : public QWidget
{
public:
    explicit VcvBadge(qint64 waiting) : _text(QString::number(waiting) + QStringLiteral(" waiting"))
    {
        setAccessibleName(_text);
        setToolTip(formatCount(waiting, QStringLiteral("question")) + QStringLiteral(" waiting to be vetted"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QString text() const { return _text; }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(boldFont());
        return QSize(std::max(28, metrics.horizontalAdvance(_text) + 20), 24);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kVcvBrand);
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        painter.setFont(boldFont());
        painter.setPen(activeTheme().colorScheme.onPrimary);
        painter.drawText(rect(), Qt::AlignCenter, _text);
    }

private:
    QFont boldFont() const
    {
        QFont bold = font();
        bold.setBold(true);
        return bold;
    }

    QString _text;
};

// The difficulty-check chip as a button.
class VcvChipButton : public QMPressable
{
public:
    VcvChipButton(const QString& text, std::function<void()> onPressed) : _onPressed(std::move(onPressed))
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(text + QStringLiteral(", open them"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(2, 2, 2, 2);
        auto* chip = new QMStatusChip(text, QMStatusTone::caution);
        chip->setObjectName(QStringLiteral("vetting-course-checks"));
        chip->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(chip);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void activate() override { _onPressed(); }
    // The press stays here, so the course card under the chip does not open.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void paintEvent(QPaintEvent*) override
    {
        if (!keyboardFocus()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(activeTheme().colorScheme.primary, 2));
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    }

private:
    std::function<void()> _onPressed;
};

QWidget* vcvRow(Vcc* c, const qm::api::VettingCourseDto& course)
{
    const QString id = course.courseId.value_or(QString());
    const QString key = QStringLiteral("vetting-course-") + id;
    auto* inner = new QWidget;
    auto* line = new QHBoxLayout(inner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(px(Space::m));
    line->addWidget(new QMIconView(QMIconKind::book, 24, kVcvBrand), 0, Qt::AlignVCenter);
    auto* column = new QVBoxLayout;
    column->setSpacing(px(Space::xxs));
    auto* label = libText(vettingCourseLabel(course), libTitle());
    label->setObjectName(key + QStringLiteral("-label"));
    column->addWidget(label);
    if (const auto detail = VettingCoursesController::detailOf(course)) {
        auto* detailLabel = libText(*detail, libSmallSecondary());
        detailLabel->setObjectName(key + QStringLiteral("-detail"));
        column->addWidget(detailLabel);
    }
    const qint64 checks = c->checksOf(course);
    if (checks > 0) {
        auto* chip = new VcvChipButton(vcvChecksText(checks), [c, course] {
            c->launch(c->openChecks(course), QStringLiteral("opening the difficulty checks"));
        });
        chip->setObjectName(key + QStringLiteral("-checks"));
        auto* chipRow = new QHBoxLayout;
        chipRow->setContentsMargins(0, px(Space::xxs), 0, 0);
        chipRow->addWidget(chip);
        chipRow->addStretch(1);
        column->addLayout(chipRow);
    }
    line->addLayout(column, 1);
    const qint64 waiting = course.waiting.value_or(0);
    if (!(waiting == 0 && checks > 0)) {
        auto* badge = new VcvBadge(waiting);
        badge->setObjectName(key + QStringLiteral("-waiting"));
        line->addWidget(badge, 0, Qt::AlignVCenter);
    }
    line->addWidget(new QMIconView(QMIconKind::chevronRight, 20,
                                   [](const AppTheme& t) { return QMTagColorsOf::secondaryText(t); }),
                    0, Qt::AlignVCenter);
    auto* card = new QMCard(inner, 16);
    card->setObjectName(key);
    card->setAccessibleName(vettingCourseLabel(course));
    card->setOnTap([c, course] { c->launch(c->open(course), QStringLiteral("opening a vetting queue")); });
    return card;
}

} // namespace

VettingCoursesView::VettingCoursesView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<VettingCoursesController>(route))
{
    Vcc* c = _controller.get();
    auto* page = new ScreenPage(QStringLiteral("vetting-courses"),
                                {.title = QStringLiteral("Pending vetting"),
                                 .refresh = [c] { c->reload(); },
                                 .maxWidth = kScreenWideColumnWidth,
                                 .names = {.view = QStringLiteral("vettingCoursesView"),
                                           .retry = QStringLiteral("action")}},
                                this);
    page->setEmpty(QMIconKind::checkCircle, QStringLiteral("Nothing is waiting to be vetted."));
    page->bindEmptyText([c] {
        return c->query().trimmed().isEmpty() ? QStringLiteral("Nothing is waiting to be vetted.")
                                              : QStringLiteral("No course with questions waiting matches that.");
    });

    auto* summary = libText(QString(), libSecondary());
    summary->setObjectName(QStringLiteral("vetting-courses-summary"));
    bindText(summary, [c] { return c->summary(); });
    page->addHeader(summary);
    auto* checks = libText(QString(), libSmallSecondary());
    checks->setObjectName(QStringLiteral("vetting-courses-checks"));
    bindText(checks, [c] { return c->checksSummary().value_or(QString()); });
    bindVisible(checks, [c] { return c->checksSummary().has_value(); });
    page->addHeader(checks);
    auto* search = new QMTextField(QStringLiteral("Search by course code or title"));
    search->lineEdit()->setObjectName(QStringLiteral("vetting-courses-search"));
    search->lineEdit()->setClearButtonEnabled(true);
    QObject::connect(search, &QMTextField::textChanged, search,
                     [c](const QString& text) { c->search(text); });
    search->setLeadingIcon(QMIconKind::search);
    bindVisible(search, [c] { return c->offersSearch(); });
    page->addHeader(search);

    auto* rows = new QWidget;
    auto* list = new QVBoxLayout(rows);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(px(Space::s));
    autorun(rows, [c, list] {
        libClear(list);
        for (const auto& course : c->items())
            list->addWidget(vcvRow(c, course));
        ScreenPane::layOutNow(list->parentWidget());
    });
    page->column()->addWidget(rows);
    // While a typed search waits, the next page would belong to the list it replaces.
    page->bindMore([c] { return c->hasMore(); }, [c] { return c->loadingMore(); },
                   [c] { c->launch(c->loadMore()); }, [c] { return !c->searching(); });
    page->setMoreLabel(QStringLiteral("Show more courses"));
    page->bindState([c] {
        const bool none = c->items().empty();
        if (c->loading() && none) return ScreenState::loading();
        if (c->error() && none) return ScreenState::failed(*c->error());
        if (none) return ScreenState::empty();
        return ScreenState::content();
    });

    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
