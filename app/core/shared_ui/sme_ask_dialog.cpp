#include "app/core/shared_ui/sme_ask_dialog.h"

#include "app/core/library_admin/library_words.h"
#include "app/core/screen/layout.h"
#include "platform/state/overlays.h"
#include "theme/app_theme.h"
#include "widgets/qm_button.h"
#include "widgets/qm_label.h"
#include "widgets/qm_text_field.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace qm {

namespace {

constexpr int kSadWidth = 460;
const QColor kSadRed = QColor::fromRgba(0xFFD64545);

QMLabel* sadText(const QString& text, StyleOf style)
{
    auto* label = new QMLabel(text, std::move(style));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

struct SadTexts
{
    QString title;
    QString body;
    QString hint;
    QString confirm;
    QString key; // "sme-ask" or "sme-decide"
};

class SmeAskBox : public QWidget
{
public:
    SmeAskBox(OverlayResult<bool> done, std::shared_ptr<Controller> owner, const SadTexts& texts, SmeAsk ask)
        : _done(done), _owner(std::move(owner)), _ask(std::move(ask))
    {
        const QString& key = texts.key;
        const QString& title = texts.title;
        const QString& body = texts.body;
        const QString& hint = texts.hint;
        setObjectName(key + QStringLiteral("-dialog"));
        setMinimumWidth(kSadWidth);
        setMaximumWidth(kSadWidth);
        auto* heading = sadText(title, [](const AppTheme& t) { return t.textTheme.titleLarge; });
        heading->setObjectName(key + QStringLiteral("-title"));
        auto* text = sadText(body, [](const AppTheme& t) { return t.textTheme.bodyMedium; });
        text->setObjectName(key + QStringLiteral("-body"));
        _field = new QMTextField(hint);
        _field->lineEdit()->setObjectName(key + QStringLiteral("-field"));
        _field->lineEdit()->setMaxLength(smeAskMaxLength);
        _count = sadText(QStringLiteral("0/%1").arg(smeAskMaxLength), [](const AppTheme& t) {
            return t.textTheme.bodySmall.withColor(QMTagColorsOf::secondaryText(t));
        });
        _count->setObjectName(key + QStringLiteral("-count"));
        _count->setAlignment(Qt::AlignRight);
        _error =
            sadText(QString(), [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(kSadRed); });
        _error->setObjectName(key + QStringLiteral("-error"));
        _error->hide();
        QObject::connect(_field, &QMTextField::textChanged, this, [this](const QString& typed) {
            _count->setText(QStringLiteral("%1/%2").arg(typed.size()).arg(smeAskMaxLength));
        });
        QObject::connect(_field, &QMTextField::submitted, this, [this] { submit(); });

        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [this] { _done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(key + QStringLiteral("-cancel"));
        _submit = new QMButton(texts.confirm, [this] { submit(); });
        _submit->setObjectName(key + QStringLiteral("-submit"));

        using namespace layout;
        Column{heading, text, _field, _count, _error, Row{Stretch{1}, cancel, _submit}.spacing(Space::s)}
            .spacing(Space::m)
            .margins(Space::xl, Space::xl, Space::xl, Space::l)
            .attachTo(this);
        QTimer::singleShot(0, _field->lineEdit(), [edit = _field->lineEdit()] { edit->setFocus(); });
    }

    void answered(const std::optional<QString>& error)
    {
        _submit->setBusy(false);
        _submit->setEnabled(true);
        if (!error) {
            if (!_done.isDone()) _done.finish(true);
            return;
        }
        _error->setText(*error);
        _error->show();
    }

private:
    void submit();

    OverlayResult<bool> _done;
    std::shared_ptr<Controller> _owner;
    SmeAsk _ask;
    QMTextField* _field = nullptr;
    QMLabel* _count = nullptr;
    QMLabel* _error = nullptr;
    QMButton* _submit = nullptr;
};

Job<> sadRun(QPointer<SmeAskBox> box, SmeAsk ask, QString text)
{
    auto asked = ask(std::move(text));
    const std::optional<QString> error = co_await std::move(asked);
    if (box) box->answered(error);
}

void SmeAskBox::submit()
{
    if (_submit->busy() || _done.isDone()) return; // one request per tap
    _submit->setBusy(true);
    _owner->launch(sadRun(QPointer<SmeAskBox>(this), _ask, _field->text()));
}

} // namespace

QCoro::Task<> showSmeAskDialog(std::shared_ptr<Controller> owner, QString title, QString body, QString hint,
                               SmeAsk ask)
{
    const SadTexts texts{title, body, hint, QStringLiteral("Ask"), QStringLiteral("sme-ask")};
    auto shown = showDialog<bool>([owner, texts, ask](OverlayResult<bool> done) -> QWidget* {
        return new SmeAskBox(done, owner, texts, ask);
    });
    co_await std::move(shown);
}

QCoro::Task<> showSmeDecisionDialog(std::shared_ptr<Controller> owner, QString title, QString body,
                                    QString confirmLabel, SmeAsk decide)
{
    const SadTexts texts{title, body,
                         QStringLiteral("A note for them (optional)"), confirmLabel,
                                        QStringLiteral("sme-decide")};
    auto shown = showDialog<bool>([owner, texts, decide](OverlayResult<bool> done) -> QWidget* {
        return new SmeAskBox(done, owner, texts, decide);
    });
    co_await std::move(shown);
}

namespace {

QString sadNameOr(const std::optional<QString>& name, const QString& fallback)
{
    return name && !name->isEmpty() ? *name : fallback;
}

} // namespace

QCoro::Task<> showAskToBeSmeDialog(std::shared_ptr<Controller> owner,
                                   const std::optional<QString>& disciplineName, qint64 courseCount,
                                   SmeAsk ask)
{
    const QString title =
        QStringLiteral("Ask to be SME for ") + sadNameOr(disciplineName, QStringLiteral("this discipline"));
    const QString body = QStringLiteral("This covers ") + libraryCourseCountLabel(courseCount) +
                                        QStringLiteral(". Say what qualifies you, so an admin can decide.");
    return showSmeAskDialog(std::move(owner), title, body,
                            QStringLiteral("PhD Anatomy, University of Ibadan"), std::move(ask));
}

QCoro::Task<> showAskToTutorDialog(std::shared_ptr<Controller> owner, const std::optional<QString>& code,
                                   const std::optional<QString>& title, SmeAsk ask)
{
    const QString name = code && !code->isEmpty() ? *code : sadNameOr(title, QStringLiteral("this course"));
    return showSmeAskDialog(
        std::move(owner),
        QStringLiteral("Ask to tutor ") + name,
                       QStringLiteral("An admin or supervisor decides. You may add a line for them."),
                                      QStringLiteral("Five years teaching this course"), std::move(ask));
}

} // namespace qm
