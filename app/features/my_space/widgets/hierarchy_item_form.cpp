#include "app/features/my_space/widgets/hierarchy_item_form.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/leave_check.h"
#include "app/core/shared_ui/spaces_parts.h"
#include "platform/state/async.h"
#include "platform/state/overlays.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_text_field.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>

namespace qm {

Q_LOGGING_CATEGORY(lcItemForm, "qm.myspace.itemform", QtWarningMsg)

namespace {

constexpr int kItemFormWidth = 480;
constexpr int kItemTitleLimit = 200;
constexpr int kItemDescriptionLimit = 2000;

// Closes the sheet from a click beside it, asking first when asked to.
class ScrimClicks : public QObject
{
public:
    ScrimClicks(QWidget* card, std::function<void()> onClick, QObject* parent)
        : QObject(parent), _card(card), _onClick(std::move(onClick))
    {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress) return false;
        auto* scrim = qobject_cast<QWidget*>(watched);
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!scrim || !_card || _card->geometry().contains(press->position().toPoint())) return false;
        _onClick();
        return true;
    }

private:
    QPointer<QWidget> _card;
    std::function<void()> _onClick;
};

QCoro::Task<> askAndClose(QPointer<HierarchyItemFormSheet> sheet, std::function<void()> dismiss, bool* asking)
{
    auto asked = showConfirmCard(discardChangesRequest());
    const std::optional<bool> discard = co_await std::move(asked);
    if (!sheet) co_return;
    *asking = false;
    if (discard == true) dismiss();
}

} // namespace

QCoro::Task<std::optional<HierarchyItemFormResult>>
showHierarchyItemFormSheet(std::shared_ptr<HierarchyLevelController> controller, HierarchyItemForm form)
{
    OverlayLayer* layer = OverlayLayer::current();
    if (!layer) co_return std::nullopt;
    OverlayOptions options;
    options.dismissible = false; // the form asks before it drops typed text
    // Made before it is awaited (g++ 12 destroys a lambda made inside co_await twice).
    auto shown = layer->showBottomSheet<HierarchyItemFormResult>(
        [controller, form](OverlayResult<HierarchyItemFormResult> done) -> QWidget* {
            return new HierarchyItemFormSheet(
                controller, form, [done](HierarchyItemFormResult result) { done.finish(std::move(result)); },
                [done] { done.dismiss(); });
        },
        options);
    co_return co_await std::move(shown);
}

HierarchyItemFormSheet::HierarchyItemFormSheet(std::shared_ptr<HierarchyLevelController> controller,
                                               HierarchyItemForm form,
                                               std::function<void(HierarchyItemFormResult)> onSaved,
                                               std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent),
      _controller(std::move(controller)),
      _form(std::move(form)),
      _onDismiss(std::move(onDismiss))
{
    setObjectName(QStringLiteral("item-form"));
    setMinimumWidth(kItemFormWidth);
    HierarchyLevelController* c = _controller.get();

    auto* heading =
        spacesText((_form.initialTitle ? QStringLiteral("Edit ") : QStringLiteral("New ")) + _form.noun,
                    spacesStyle::titleLarge());
    heading->setObjectName(QStringLiteral("item-form-heading"));
    _title = new QMTextField(QStringLiteral("Title"));
    _title->setObjectName(QStringLiteral("item-form-title"));
    _title->lineEdit()->setMaxLength(kItemTitleLimit);
    _title->setText(_form.initialTitle.value_or(QString()));
    if (_form.withDescription) {
        _description = new QMTextField(QStringLiteral("Description (optional)"));
        _description->setObjectName(QStringLiteral("item-form-description"));
        _description->lineEdit()->setMaxLength(kItemDescriptionLimit);
        _description->setText(_form.initialDescription.value_or(QString()));
    }
    auto* error = spacesText(QString(), spacesStyle::errorSmall());
    error->setObjectName(QStringLiteral("item-form-error"));
    bindText(error, [c] { return c->formError().value_or(QString()); });
    bindVisible(error, [c] { return c->formError().has_value(); });

    _save = new QMButton(QStringLiteral("Save"), [this] { save(); });
    _save->setObjectName(QStringLiteral("item-form-save"));
    _save->setFullWidth(true);
    bindProperty(_save, &QMButton::setBusy, [c] { return c->busy(); });

    // Closes with what was sent once the server took it.
    const int before = c->formSaved.peek();
    autorun(this, [this, c, before, onSaved] {
        if (c->formSaved() != before && _sent && onSaved) onSaved(*_sent);
    });
    c->formError.set(std::nullopt);
    c->formOpen = true;

    using namespace layout;
    QBoxLayout* box = Column{heading, _title}.spacing(Space::m).margins(Space::xl, Space::l).attachTo(this);
    if (_description) box->addWidget(_description);
    box->addWidget(error);
    box->addWidget(_save);
    _title->setFocus(Qt::OtherFocusReason);
    QObject::connect(_title, &QMTextField::submitted, this, [this] { save(); });
    if (_description) QObject::connect(_description, &QMTextField::submitted, this, [this] { save(); });
}

HierarchyItemFormSheet::~HierarchyItemFormSheet() { _controller->formOpen = false; }

std::optional<HierarchyItemFormResult> HierarchyItemFormSheet::input() const
{
    const QString title = _title->text().trimmed();
    if (title.isEmpty()) return std::nullopt;
    HierarchyItemFormResult result{.title = title};
    if (_description) {
        const QString description = _description->text().trimmed();
        if (!description.isEmpty()) result.description = description;
    }
    return result;
}

bool HierarchyItemFormSheet::changed() const
{
    if (_title->text() != _form.initialTitle.value_or(QString())) return true;
    return _description && _description->text() != _form.initialDescription.value_or(QString());
}

void HierarchyItemFormSheet::save()
{
    if (_controller->busy.peek()) return;
    const std::optional<HierarchyItemFormResult> result = input();
    if (!result) return; // a blank title keeps the form open, without a message
    _sent = result;
    if (_form.renameId)
        _controller->renameItem(*_form.renameId, *result);
    else
        _controller->createItem(*result);
}

void HierarchyItemFormSheet::askToClose()
{
    if (_asking) return;
    if (!changed() && !_controller->busy.peek()) {
        if (_onDismiss) _onDismiss();
        return;
    }
    _asking = true;
    detach(askAndClose(this, _onDismiss, &_asking), lcItemForm(), QStringLiteral("the discard question"));
}

void HierarchyItemFormSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (_scrimWatched) return;
    QWidget* card = parentWidget();
    QWidget* scrim = card ? card->parentWidget() : nullptr;
    if (!scrim) return;
    _scrimWatched = true;
    scrim->installEventFilter(new ScrimClicks(
        card, [this] { askToClose(); }, this));
}

void HierarchyItemFormSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        askToClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qm
