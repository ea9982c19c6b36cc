#include "app/features/institutions/browse/institution_browse_view.h"

#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "app/core/shared_ui/family_pages.h"
#include "app/features/institutions/browse/institution_browse_controller.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr qreal kIbvMarkSize = 20;
constexpr int kIbvFieldMaxWidth = 760;

QWidget* institutionRow(const qm::api::BrowseInstitutionDto& institution,
                        std::weak_ptr<InstitutionBrowseController> weak)
{
    const QString id = institution.institutionId.value_or(QString());
    const bool verified = InstitutionBrowseController::isVerified(institution);
    auto* name = directoryPlain(institution.name.value_or(QStringLiteral("Untitled")), directoryTitle());
    name->setObjectName(QStringLiteral("institution-name"));
    QWidget* mark = nullptr;
    if (verified) {
        mark = new QMIconView(QMIconKind::verified, kIbvMarkSize, kDirectoryGreen);
        mark->setObjectName(QStringLiteral("institution-verified"));
        mark->setToolTip(QStringLiteral("Verified"));
    } else {
        mark = directoryTag(QStringLiteral("Unverified"));
    }
    auto* inner = new QWidget;
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xxs));
    auto* top = new QHBoxLayout;
    top->setSpacing(px(Space::m));
    top->addWidget(name, 1);
    top->addWidget(mark, 0, Qt::AlignTop);
    column->addLayout(top);
    if (institution.locationState && !institution.locationState->isEmpty())
        column->addWidget(directoryPlain(*institution.locationState, directorySecondary()));
    if (!verified) {
        auto* support =
            directoryPlain(InstitutionBrowseController::supportLabel(institution), directorySecondary());
        support->setObjectName(QStringLiteral("institution-support"));
        column->addWidget(support);
        const bool asked = institution.requestedByMe.value_or(false);
        auto* ask = directoryLink(asked ? QStringLiteral("You asked for this")
                                              : QStringLiteral("Ask us to verify"), QMIconKind::none,
                                                               [weak, institution] {
                                                                   if (auto c = weak.lock())
                                                                       c->startVerification(institution);
                                                               });
        ask->setObjectName(QStringLiteral("institution-verify"));
        ask->setEnabled(!asked);
        column->addWidget(ask, 0, Qt::AlignLeft);
    }
    QMCard* card = directoryCard(inner, [weak, institution] {
        if (auto c = weak.lock()) c->open(institution);
    });
    card->setObjectName(QStringLiteral("institution-row-") + id);
    return card;
}

// "My institution isn't listed" and the card it opens. Closed and emptied whenever the results
// stop answering the search text.
class AddInstitutionCard : public QWidget
{
public:
    AddInstitutionCard(InstitutionBrowseController* c, std::weak_ptr<InstitutionBrowseController> weak)
    {
        setObjectName(QStringLiteral("institution-add"));
        _opener =
            directoryTextButton(QStringLiteral("My institution isn't listed"), QMIconKind::add, [this, c] {
                _name->setText(c->query.peek().trimmed());
                setOpen(true);
                _name->lineEdit()->setFocus(Qt::OtherFocusReason);
            });
        _opener->setObjectName(QStringLiteral("institution-add-open"));

        auto* heading = directoryPlain(QStringLiteral("Add your institution"), directoryTitle());
        auto* note =
            directoryPlain(QStringLiteral("Check the list above first — adding one that is already there "
                                                   "splits it in two and makes both harder to verify."),
                                          directorySecondary());
        _name = new QMTextField(QStringLiteral("Full name"));
        _name->lineEdit()->setObjectName(QStringLiteral("institution-add-name"));
        _state = new QMTextField(QStringLiteral("State"));
        _state->lineEdit()->setObjectName(QStringLiteral("institution-add-state"));
        auto* typeLabel = directoryPlain(QStringLiteral("Type"), directorySecondary());
        _type = new QMDropdown(QStringLiteral("Type"));
        _type->setObjectName(QStringLiteral("institution-add-type"));
        for (const CentreTypeChoice& choice : InstitutionBrowseController::centreTypes())
            _type->addItem(choice.label, choice.value);
        auto* submitButton = new QMButton(QStringLiteral("Add institution"), [this, weak] { submit(weak); });
        submitButton->setObjectName(QStringLiteral("institution-add-submit"));
        bindProperty(submitButton, &QMButton::setBusy, c->creating);
        QObject::connect(_name, &QMTextField::submitted, this, [this, weak] { submit(weak); });
        QObject::connect(_state, &QMTextField::submitted, this, [this, weak] { submit(weak); });

        auto* inner = new QWidget;
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(Space::s));
        column->addWidget(heading);
        column->addWidget(note);
        column->addWidget(_name);
        column->addWidget(_state);
        column->addWidget(typeLabel);
        column->addWidget(_type, 0, Qt::AlignLeft);
        column->addWidget(submitButton, 0, Qt::AlignLeft);
        _card = directoryCard(inner);
        _card->setObjectName(QStringLiteral("institution-add-card"));

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(_opener, 0, Qt::AlignLeft);
        layout->addWidget(_card);
        setOpen(false);
    }

    void reset()
    {
        _name->setText(QString());
        _state->setText(QString());
        _type->setCurrentIndex(0);
        setOpen(false);
    }

private:
    void setOpen(bool open)
    {
        _opener->setVisible(!open);
        _card->setVisible(open);
    }

    void submit(const std::weak_ptr<InstitutionBrowseController>& weak)
    {
        auto c = weak.lock();
        if (!c || c->creating.peek()) return;
        const QString name = _name->text().trimmed();
        if (name.isEmpty()) return;
        const QString state = _state->text().trimmed();
        std::optional<QString> location;
        if (!state.isEmpty()) location = state;
        c->startCreate(_type->currentData().toString(), location, name);
    }

    QMButton* _opener;
    QMCard* _card;
    QMTextField* _name;
    QMTextField* _state;
    QMDropdown* _type;
};

} // namespace

InstitutionBrowseView::InstitutionBrowseView(const RouteContext& route, QWidget* parent)
    : QWidget(parent), _controller(findController<InstitutionBrowseController>(route))
{
    setObjectName(QStringLiteral("institutionBrowseView"));
    InstitutionBrowseController* c = _controller.get();
    std::weak_ptr<InstitutionBrowseController> weak = _controller;

    const auto refresh = [weak] {
        if (auto p = weak.lock()) p->reload();
    };
    auto* page =
        directoryPage({.title = QStringLiteral("Find your institution"), .refresh = refresh}, nullptr);

    auto* field = new QMTextField(QStringLiteral("Search"), QStringLiteral("Name, short name or town"));
    field->setMaximumWidth(kIbvFieldMaxWidth);
    field->lineEdit()->setObjectName(QStringLiteral("institution-search"));
    field->lineEdit()->setClearButtonEnabled(true);
    QObject::connect(field, &QMTextField::textChanged, this, [weak](const QString& text) {
        if (auto p = weak.lock()) p->onQueryChanged(text);
    });
    auto* header = new QWidget;
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, px(Space::s), 0, px(Space::xs));
    field->setLeadingIcon(QMIconKind::search);
    headerLayout->addWidget(field, 1);
    page->setHeader(header);

    QVBoxLayout* column = page->column();
    auto* error = directoryPlain(QString(), directoryError());
    error->setObjectName(QStringLiteral("browse-error"));
    bindText(error, [c]() -> QString { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);

    auto* rows = new QWidget;
    rows->setObjectName(QStringLiteral("institution-results"));
    auto* rowsLayout = new QVBoxLayout(rows);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(px(Space::s));
    autorun(rows, [rowsLayout, c, weak] {
        clearLayout(rowsLayout);
        for (const auto& institution : c->results())
            rowsLayout->addWidget(institutionRow(institution, weak));
    });
    column->addWidget(rows);

    auto* empty = directoryPlain(QString(), directoryBodySecondary());
    empty->setObjectName(QStringLiteral("browse-empty"));
    bindText(empty, [c]() -> QString { return c->emptyLine(); });
    bindVisible(empty, [c] { return c->results().empty(); });
    column->addWidget(empty);

    auto* add = new AddInstitutionCard(c, weak);
    bindVisible(add, c->searched);
    autorun(add, [add, c] {
        if (!c->searched()) add->reset();
    });
    column->addWidget(add);
    column->addStretch(1);

    followLoading(page, c->loading);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    QTimer::singleShot(0, field->lineEdit(),
                       [edit = field->lineEdit()] { edit->setFocus(Qt::OtherFocusReason); });
}

} // namespace qm
