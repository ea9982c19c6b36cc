#include "app/core/shared_ui/hierarchy_item_form_sheet.h"

#include "app/core/screen/layout.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_text_field.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QTimer>

namespace qm {

namespace {

class HierarchyFormBox : public QWidget
{
public:
    HierarchyFormBox(OverlayResult<HierarchyItemFormResult> done, const QString& kind,
                     const HierarchyItemFormOptions& options)
        : _done(done)
    {
        setObjectName(QStringLiteral("hierarchy-form-sheet"));
        auto* heading =
            new QMLabel((options.initialTitle ? QStringLiteral("Edit ") : QStringLiteral("New ")) + kind,
                         [](const AppTheme& t) { return t.textTheme.titleLarge; });
        heading->setTextFormat(Qt::PlainText);
        heading->setWordWrap(true);
        heading->setObjectName(QStringLiteral("hierarchy-form-heading"));
        _title = new QMTextField(QStringLiteral("Title"));
        _title->lineEdit()->setObjectName(QStringLiteral("hierarchy-form-title"));
        if (options.initialTitle) _title->setText(*options.initialTitle);
        QObject::connect(_title, &QMTextField::submitted, this, [this] { save(); });
        if (options.withDescription) {
            _description = new QMTextField(QStringLiteral("Description (optional)"));
            _description->lineEdit()->setObjectName(QStringLiteral("hierarchy-form-description"));
            if (options.initialDescription) _description->setText(*options.initialDescription);
            QObject::connect(_description, &QMTextField::submitted, this, [this] { save(); });
        }
        auto* saveButton = new QMButton(QStringLiteral("Save"), [this] { save(); });
        saveButton->setObjectName(QStringLiteral("hierarchy-form-save"));
        auto* column =
            layout::Column{heading, _title}.spacing(Space::m).margins(Space::xl, Space::l).attachTo(this);
        if (_description) column->addWidget(_description);
        column->addWidget(saveButton, 0, Qt::AlignRight);
        QTimer::singleShot(0, _title->lineEdit(), [edit = _title->lineEdit()] { edit->setFocus(); });
    }

private:
    void save()
    {
        const QString title = _title->text().trimmed();
        if (title.isEmpty() || _done.isDone()) return;
        HierarchyItemFormResult result{title, std::nullopt};
        if (_description) {
            const QString description = _description->text().trimmed();
            if (!description.isEmpty()) result.description = description;
        }
        _done.finish(std::move(result));
    }

    OverlayResult<HierarchyItemFormResult> _done;
    QMTextField* _title = nullptr;
    QMTextField* _description = nullptr;
};

} // namespace

QCoro::Task<std::optional<HierarchyItemFormResult>>
showHierarchyItemFormSheet(QString kind, HierarchyItemFormOptions options)
{
    auto shown = showBottomSheet<HierarchyItemFormResult>(
        [kind, options](OverlayResult<HierarchyItemFormResult> done) -> QWidget* {
            return new HierarchyFormBox(done, kind, options);
        });
    co_return co_await std::move(shown);
}

} // namespace qm
