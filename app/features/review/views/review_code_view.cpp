#include "app/features/review/views/review_code_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/features/review/controllers/review_code_controller.h"
#include "app/features/review/widgets/review_code_field.h"
#include "platform/state/binding.h"
#include "theme/theme_host.h"
#include "widgets/qm_button.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_label.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr qreal kCodeViewTitleSize = 36;
constexpr qreal kCodeViewTitleLineHeight = 1.2;
constexpr qreal kCodeViewLeadSize = 21;
constexpr qreal kCodeViewLeadLineHeight = 1.4;
constexpr qreal kCodeViewErrorGlyphSize = 24;
constexpr Space kCodeViewCodeGap = Space::l;
constexpr Space kCodeViewErrorInset = Space::m; // above and below the error line
constexpr Space kCodeViewNoErrorGap = Space::l; // what stands in for the error line
constexpr Space kCodeViewErrorGlyphGap = Space::s;

const QString kCodeViewTitle = QStringLiteral("Review a test");
const QString kCodeViewHeading = QStringLiteral("Type the code");
const QString kCodeViewLead = QStringLiteral("It is on your tutor's phone, under Review session.");
const QString kCodeViewOpen = QStringLiteral("Open the review");
const QString kCodeViewNoAccount = QStringLiteral("No account needed. A code works for 2 hours.");

} // namespace

ReviewCodeView::ReviewCodeView(const RouteContext& route, QWidget* parent)
    : ReviewCodeView(findController<ReviewCodeController>(route), parent)
{}

ReviewCodeView::ReviewCodeView(std::shared_ptr<ReviewCodeController> controller, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    using namespace layout;
    setObjectName(QStringLiteral("review-code-view"));
    ReviewCodeController* c = _controller.get();

    auto* back = new QMIconButton(QMIconKind::arrowBack, QStringLiteral("Back"));
    back->setObjectName(QStringLiteral("review-code-back"));
    connect(back, &QAbstractButton::clicked, this, [c] { c->backToLogin(); });
    // Signed out: its own way back to the sign-in page and no global actions.
    auto* page = new ScreenPage(QStringLiteral("review-code"),
                                {.title = kCodeViewTitle,
                                 .globalActions = false,
                                 .back = false,
                                 .leading = back,
                                 .maxWidth = maxBodyWidth,
                                 .gap = Space::none,
                                 .names = {.view = QStringLiteral("review-code-page")}},
                                this);

    auto* heading = new QMLabel(kCodeViewHeading, [](const AppTheme& t) {
        return t.textTheme.headlineMedium.withSize(kCodeViewTitleSize)
            .withWeight(700)
            .withLineHeight(kCodeViewTitleLineHeight);
    });
    heading->setWordWrap(true);
    auto* lead = new QMLabel(kCodeViewLead, [](const AppTheme& t) {
        return t.textTheme.bodyLarge.withSize(kCodeViewLeadSize)
            .withLineHeight(kCodeViewLeadLineHeight)
            .withColor(QMTagColorsOf::secondaryText(t));
    });
    lead->setWordWrap(true);

    auto* field = new ReviewCodeField;
    field->setObjectName(QStringLiteral("review-code-field"));
    _field = field;
    connect(field, &ReviewCodeField::edited, this, [c](const QString& text) { c->setCode(text); });
    connect(field, &ReviewCodeField::submitted, this, [c] { c->join(); });
    bindProperty(field, &ReviewCodeField::setText, c->code);
    bindProperty(field, &ReviewCodeField::setError, [c] { return c->error().has_value(); });

    auto* errorIcon = new QMIconView(
        QMIconKind::errorOutline, kCodeViewErrorGlyphSize,
        QMIconView::ThemeColor([](const AppTheme& t) { return errorTextColor(t.colorScheme.brightness); }));
    auto* errorText = new QMLabel(QString(), [](const AppTheme& t) {
        return t.textTheme.bodyLarge.withSize(kCodeViewLeadSize)
            .withLineHeight(kCodeViewLeadLineHeight)
            .withColor(errorTextColor(t.colorScheme.brightness));
    });
    errorText->setObjectName(QStringLiteral("review-code-error-text"));
    errorText->setWordWrap(true);
    bindText(errorText, [c]() -> QString { return c->error().value_or(QString()); });
    QWidget* errorLine = Row{Align{errorIcon, Qt::AlignTop}, Grow{errorText, 1}}
                             .spacing(kCodeViewErrorGlyphGap)
                             .margins(Space::none, kCodeViewErrorInset)
                             .widget();
    errorLine->setObjectName(QStringLiteral("review-code-error"));
    bindVisible(errorLine, [c] { return c->error().has_value(); });
    auto* noError = new QWidget;
    noError->setFixedHeight(px(kCodeViewNoErrorGap));
    bindVisible(noError, [c] { return !c->error().has_value(); });

    auto* open = new QMButton(
        kCodeViewOpen, [c] { c->join(); }, QMButtonVariant::primary);
    open->setObjectName(QStringLiteral("review-code-open"));
    open->setLarge(true);
    open->setFullWidth(true);
    bindProperty(open, &QMButton::setBusy, c->joining);

    auto* note = new QMLabel(kCodeViewNoAccount, [](const AppTheme& t) {
        return t.textTheme.bodyMedium.withColor(QMTagColorsOf::secondaryText(t));
    });
    note->setAlignment(Qt::AlignHCenter);
    note->setWordWrap(true);

    // clang-format off
    page->column()->addWidget(Column{
        heading,
        Gap{Space::s},
        lead,
        Gap{Space::xl},
        field,
        errorLine,
        noError,
        open,
        Gap{kCodeViewCodeGap},
        note,
    }.spacing(Space::none).widget());
    // clang-format on
    Column{page}.spacing(Space::none).attachTo(this);
    setFocusProxy(field);
}

void ReviewCodeView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The field takes the focus when the page opens.
    QPointer<QWidget> field = _field;
    QTimer::singleShot(0, this, [field] {
        if (field) field->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace qm
