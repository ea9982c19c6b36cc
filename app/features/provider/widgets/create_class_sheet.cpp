#include "app/features/provider/widgets/create_class_sheet.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "app/features/provider/controllers/provider_classes_controller.h"
#include "app/features/provider/controllers/provider_texts.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_slider.h"
#include "widgets/qm_switch.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"

#include <QBoxLayout>
#include <QLineEdit>

namespace qm {

namespace {
constexpr int kCreateTitleLimit = 200;
constexpr int kCreateDescriptionLimit = 4000;
constexpr int kCreateTermMin = 1;
constexpr int kCreateTermMax = 6;
constexpr int kCreateTermStart = 3;
constexpr int kCreateSheetWidth = 520;
const QString kRequired = QStringLiteral("Required");
const QString kWholeNumber = QStringLiteral("Enter a whole number");
} // namespace

QString CreateClassSheet::termLabel(int months)
{
    return QStringLiteral("Term: %1 month").arg(months) + (months == 1 ? QString() : QStringLiteral("s"));
}

QCoro::Task<std::optional<bool>> CreateClassSheet::show(std::shared_ptr<ProviderClassesController> controller)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) co_return std::nullopt;
    // The task is made before it is awaited (g++ 12 destroys a lambda made inside co_await twice).
    auto shown = layer->showBottomSheet<bool>([controller](OverlayResult<bool> done) -> QWidget* {
        return new CreateClassSheet(controller, [done] { done.finish(true); });
    });
    co_return co_await std::move(shown);
}

CreateClassSheet::CreateClassSheet(std::shared_ptr<ProviderClassesController> controller,
                                   std::function<void()> onCreated, QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("create-class-sheet"));
    ProviderClassesController* c = _controller.get();

    _title = new QMTextField(QStringLiteral("Title"));
    _title->setObjectName(QStringLiteral("create-class-title"));
    _title->lineEdit()->setMaxLength(kCreateTitleLimit);
    _description = new QMTextArea(QStringLiteral("Description"));
    _description->setObjectName(QStringLiteral("create-class-description"));
    _description->setLines(3, 6);
    _description->setMaxLength(kCreateDescriptionLimit, QMTextArea::Limit::cut);

    QWidget* priceBlock = nullptr;
    if (c->creditsOn()) {
        _price = new QMTextField(QStringLiteral("Price (\u20A6)"), QStringLiteral("0 for a free class"));
        _price->setObjectName(QStringLiteral("create-class-price"));
        _price->setText(QStringLiteral("0"));
        _price->setKeyboardType(Qt::ImhDigitsOnly);
        priceBlock = _price;
    }

    // The term in words stands at the slider's end ("Term: 3 months").
    _term = new QMSlider(kCreateTermMin, kCreateTermMax, 1);
    _term->setObjectName(QStringLiteral("create-class-term"));
    _term->setValue(kCreateTermStart);
    _term->setAccessibleName(QStringLiteral("Term in months"));
    _term->setFormatter([](int months) { return termLabel(months); });
    _term->setEndMarks(true);

    _approval = new QMSwitch(QStringLiteral("Approve each student"));
    _approval->setObjectName(QStringLiteral("create-class-approval"));
    auto* approvalNote = spacesText(QStringLiteral("Students wait for your approval before joining."),
                                                   spacesStyle::bodySmallSecondary());

    auto* error = spacesText(QString(), spacesStyle::errorSmall());
    error->setObjectName(QStringLiteral("create-class-error"));
    bindText(error, [c] { return c->createError().value_or(QString()); });
    bindVisible(error, [c] { return c->createError().has_value(); });

    _create = new QMButton(QStringLiteral("Create"), [this] { submit(); });
    _create->setObjectName(QStringLiteral("create-class-submit"));
    _create->setFullWidth(true);
    bindProperty(_create, &QMButton::setBusy, [c] { return c->creating(); });
    bindEnabled(_create, [c] { return !c->saving(); });
    auto* note =
        spacesText(QStringLiteral("New classes start as a draft. Open them for enrolment when ready."),
                                  spacesStyle::bodySmall());

    // Closes once the server made the class.
    const int before = c->created.peek();
    autorun(this, [c, before, onCreated] {
        if (c->created() != before && onCreated) onCreated();
    });
    // A new attempt starts without the last one's error.
    c->createError.set(std::nullopt);

    using namespace layout;
    auto* form = new QWidget;
    QBoxLayout* box = Column{_title, _description, _term, _approval, approvalNote, error}
                          .spacing(Space::m)
                          .margins(Space::none)
                          .attachTo(form);
    if (priceBlock) box->insertWidget(2, priceBlock);
    // The title stays on top and Create at the foot, in any window; only the form scrolls.
    auto* actions = new QWidget;
    Column{_create, note}.spacing(Space::s).margins(Space::none).attachTo(actions);
    auto* scaffold = new QMOverlayScaffold(QStringLiteral("New class"), form, actions);
    scaffold->setPreferredWidth(kCreateSheetWidth);
    Column{scaffold}.spacing(Space::none).margins(Space::none).attachTo(this);
    _title->setFocus(Qt::OtherFocusReason);
    QObject::connect(_title, &QMTextField::submitted, this, [this] { submit(); });
}

void CreateClassSheet::submit()
{
    ProviderClassesController* c = _controller.get();
    if (c->saving.peek()) return;
    const QString title = _title->text().trimmed();
    bool valid = true;
    _title->setErrorText(title.isEmpty() ? std::optional<QString>(kRequired) : std::nullopt);
    if (title.isEmpty()) valid = false;
    std::optional<qint64> price = 0;
    if (_price) {
        price = parseNairaPrice(_price->text());
        _price->setErrorText(price ? std::nullopt : std::optional<QString>(kWholeNumber));
        if (!price) valid = false;
    }
    if (!valid) return;
    NewProviderClass klass;
    klass.title = title;
    const QString description = _description->text().trimmed();
    if (!description.isEmpty()) klass.description = description;
    klass.priceCredits = *price;
    klass.termMonths = _term->value();
    klass.approvalRequired = _approval->isChecked();
    c->createClass(std::move(klass));
}

} // namespace qm
