#include "app/features/question_bank/widgets/resource_edit_sheet.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/node_attachment_picker.h"
#include "app/core/shared_ui/page_cards.h"
#include "app/features/question_bank/controllers/resource_detail_controller.h"
#include "platform/state/async.h"
#include "platform/state/job.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace qm {

std::optional<qint64> examYearOf(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    const QString trimmed = text.trimmed();
    if (!digits.match(trimmed).hasMatch()) return std::nullopt;
    return trimmed.toLongLong();
}

namespace {

const QString kPastPaper = QStringLiteral("PAST_PAPER");

QString scopeLabelOf(const std::optional<qm::api::ResourceDetail>& resource)
{
    if (!resource || !resource->attachedNodeType) return QStringLiteral("Not attached to a specific level");
    QString type = QString::fromLatin1(qm::api::wireName(*resource->attachedNodeType))
                       .toLower()
                       .replace(QLatin1Char('_'), QLatin1Char(' '));
    if (!type.isEmpty()) type[0] = type[0].toUpper();
    return QStringLiteral("Currently: ") + type;
}

class ResourceEditSheet : public QWidget
{
public:
    ResourceEditSheet(std::shared_ptr<ResourceDetailController> controller, ServiceRegistry* registry,
                      std::function<void()> close)
        : _controller(controller), _registry(registry), _close(std::move(close))
    {
        setObjectName(QStringLiteral("resource-edit-sheet"));
        ResourceDetailController* c = controller.get();
        const auto resource = c->resource.peek();
        _sourceType = resource && resource->sourceType
                          ? QString::fromLatin1(qm::api::wireName(*resource->sourceType))
                          : QStringLiteral("OTHER");
        _spaceId = resource ? resource->spaceId.value_or(QString()) : QString();
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(px(Space::s));
        v->addWidget(pageText(QStringLiteral("Edit Resource"),
                                             [](const AppTheme& t) { return t.textTheme.titleLarge; }));
        _title = new QMTextField(QStringLiteral("Title"));
        _title->setObjectName(QStringLiteral("resource-edit-title"));
        _title->lineEdit()->setObjectName(QStringLiteral("resource-edit-title-input"));
        _title->setText(resource ? resource->title.value_or(QString()) : QString());
        v->addWidget(_title);
        v->addWidget(pageText(QStringLiteral("Source type"), pageHintStyle()));
        auto* source = new QMDropdown(QStringLiteral("Source type"));
        source->setObjectName(QStringLiteral("resource-edit-source"));
        source->setOptions({{QStringLiteral("LECTURE"), QStringLiteral("Lecture")},
                             {kPastPaper, QStringLiteral("Past paper")},
                              {QStringLiteral("TEXTBOOK"), QStringLiteral("Textbook")},
                               {QStringLiteral("OTHER"), QStringLiteral("Other")}});
        source->setCurrent(_sourceType);
        v->addWidget(source);
        _year = new QMTextField(QStringLiteral("Exam year (optional)"));
        _year->setObjectName(QStringLiteral("resource-edit-year"));
        _year->lineEdit()->setObjectName(QStringLiteral("resource-edit-year-input"));
        _year->setKeyboardType(Qt::ImhDigitsOnly);
        _year->setText(resource && resource->examYear ? QString::number(*resource->examYear) : QString());
        _label = new QMTextField(QStringLiteral("Exam label (optional)"));
        _label->setObjectName(QStringLiteral("resource-edit-label"));
        _label->lineEdit()->setObjectName(QStringLiteral("resource-edit-label-input"));
        _label->setText(resource ? resource->examLabel.value_or(QString()) : QString());
        _exam = new QWidget;
        auto* eh = new QHBoxLayout(_exam);
        eh->setContentsMargins(0, 0, 0, 0);
        eh->addWidget(_year, 1);
        eh->addWidget(_label, 2);
        _exam->setVisible(_sourceType == kPastPaper);
        v->addWidget(_exam);
        source->onChosen = [this](const QString& value) {
            _sourceType = value;
            if (value != kPastPaper) {
                _year->setText(QString());
                _label->setText(QString());
            }
            _exam->setVisible(value == kPastPaper);
        };
        _scope = pageText(scopeLabelOf(resource), pageBodyStyle(), QStringLiteral("resource-edit-scope"));
        auto* change = new QMButton(
            QStringLiteral("Change"), [this] { pickScope(); }, QMButtonVariant::text);
        change->setObjectName(QStringLiteral("resource-edit-change-scope"));
        v->addWidget(pageCard({pageRow({new QMIconView(QMIconKind::folder, 20, QColor()), _scope, change})}));
        auto* error = pageText(QString(), pageErrorStyle(), QStringLiteral("resource-edit-error"));
        bindText(error, [c]() -> QString { return c->saveError().value_or(QString()); });
        bindVisible(error, [c] { return c->saveError().has_value(); });
        v->addWidget(error);
        auto* save = new QMButton(QStringLiteral("Save"), [this] { send(); });
        save->setObjectName(QStringLiteral("resource-edit-save"));
        save->setFullWidth(true);
        bindBusy(save, [c] { return c->saving(); });
        v->addWidget(save);
    }

private:
    void pickScope()
    {
        QPointer<ResourceEditSheet> self(this);
        auto pick = [](QPointer<ResourceEditSheet> self, ServiceRegistry* registry,
                       QString spaceId) -> QCoro::Task<> {
            // The material's own space, with no group course chosen in advance.
            auto shown = showNodeAttachmentPicker(registry, std::move(spaceId), std::nullopt);
            const auto picked = co_await std::move(shown);
            if (!picked || !self) co_return;
            self->_picked = picked;
            self->_scope->setText(picked->label);
        };
        detach(pick(self, _registry, _spaceId), QStringLiteral("the attachment picker"));
    }

    void send()
    {
        auto c = _controller.lock();
        if (!c) return;
        ResourceEdit edit;
        const QString title = _title->text().trimmed();
        if (!title.isEmpty()) edit.title = title;
        edit.sourceType = _sourceType;
        if (_sourceType == kPastPaper) {
            if (!_year->text().trimmed().isEmpty()) edit.examYear = examYearOf(_year->text());
            const QString label = _label->text().trimmed();
            if (!label.isEmpty()) edit.examLabel = label;
        }
        if (_picked) {
            edit.attachedNodeType = _picked->nodeType;
            edit.attachedNodeId = _picked->nodeId;
        }
        QPointer<ResourceEditSheet> self(this);
        auto close = _close;
        c->launch(saveJob(c.get(), std::move(edit), [self, close](bool saved) {
            if (saved && self) close();
        }));
    }

    static Job<> saveJob(ResourceDetailController* c, ResourceEdit edit, std::function<void(bool)> done)
    {
        const bool saved = co_await c->save(std::move(edit));
        done(saved);
    }

    std::weak_ptr<ResourceDetailController> _controller;
    ServiceRegistry* _registry = nullptr;
    std::function<void()> _close;
    QString _sourceType;
    QString _spaceId;
    QMTextField* _title = nullptr;
    QMTextField* _year = nullptr;
    QMTextField* _label = nullptr;
    QWidget* _exam = nullptr;
    QMLabel* _scope = nullptr;
    std::optional<NodeAttachmentSelection> _picked;
};

} // namespace

void showResourceEditSheet(std::shared_ptr<ResourceDetailController> controller, ServiceRegistry* registry)
{
    if (!controller || !controller->resource.peek()) return;
    controller->saveError.set(std::nullopt);
    auto shown = showBottomSheet<bool>([controller, registry](OverlayResult<bool> done) -> QWidget* {
        return new QMSheetBody(new ResourceEditSheet(controller, registry, [done] { done.finish(true); }),
                               true);
    });
    detach(std::move(shown), QStringLiteral("the resource edit sheet"));
}

} // namespace qm
