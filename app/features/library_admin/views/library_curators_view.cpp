#include "app/features/library_admin/views/library_curators_view.h"

#include "app/core/screen/bind.h"
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/library_row_parts.h"
#include "app/features/library_admin/controllers/library_curators_controller.h"
#include "app/features/library_admin/views/library_admin_parts.h"
#include "platform/state/binding.h"
#include "widgets/qm_button.h"
#include "widgets/qm_card.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_spinner.h"
#include "widgets/qm_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace qm {

namespace {

using LcuWeak = std::weak_ptr<LibraryCuratorsController>;
using LcuPerson = LibraryCuratorsController::Person;
using LcuCurator = LibraryCuratorsController::Curator;

constexpr qreal kLcuSmallSpinner = 16;
const QColor kLcuGreen = QColor::fromRgba(0xFF1E9E5A);

QWidget* lcuSmallSpinner(const QString& key)
{
    auto* spinner = new QMSpinner(kLcuSmallSpinner);
    spinner->setObjectName(key);
    return spinner;
}

// A person's name over their e-mail (when there is one); the caller may add lines below.
QVBoxLayout* lcuPersonText(QWidget* text, const std::optional<QString>& displayName,
                           const std::optional<QString>& email)
{
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(px(Space::xxs));
    column->addWidget(libText(LibraryCuratorsController::displayName(displayName, email), libTitle()));
    if (email && !email->isEmpty()) column->addWidget(libText(*email, libSmallSecondary()));
    return column;
}

QWidget* lcuResultRow(LibraryCuratorsController* c, LcuWeak weak, const LcuPerson& person)
{
    const QString id = person.userId.value_or(QString());
    auto* text = new QWidget;
    QVBoxLayout* column = lcuPersonText(text, person.displayName, person.email);
    const bool added = c->alreadyAdded(person);
    const bool holds = LibraryCuratorsController::holdsCuratorRole(person);
    QMLabel* standing = nullptr;
    if (added)
        standing = libText(QStringLiteral("Already a curator of this library"), libColoured(kLcuGreen));
    else if (holds)
        standing = libText(QStringLiteral("Holds the CURATOR role"), libSmallSecondary());
    else
        standing = libText(QStringLiteral("No CURATOR role yet — adding will grant it"), libSmallSecondary());
    standing->setObjectName(QStringLiteral("lcu-standing-") + id);
    column->addWidget(standing);

    QWidget* trailing = nullptr;
    if (c->busy().contains(id)) {
        trailing = lcuSmallSpinner(QStringLiteral("lcu-busy-") + id);
    } else if (added) {
        auto* check = new QMIconView(QMIconKind::check, 20, kLcuGreen);
        check->setObjectName(QStringLiteral("lcu-added-") + id);
        trailing = check;
    } else {
        auto* add = new QMButton(
            holds ? QStringLiteral("Add")
                  : QStringLiteral("Grant & add"),
                                   [weak, person] {
                                       if (auto p = weak.lock()) p->launch(p->add(person));
                                   },
                                   QMButtonVariant::secondary);
        add->setCompact(true);
        add->setObjectName(QStringLiteral("lcu-add-") + id);
        trailing = add;
    }
    return ladRowCard(text, trailing, QStringLiteral("lcu-result-") + id);
}

QWidget* lcuCuratorRow(LibraryCuratorsController* c, LcuWeak weak, const LcuCurator& curator)
{
    const QString id = curator.userId.value_or(QString());
    auto* text = new QWidget;
    lcuPersonText(text, curator.displayName, curator.email);
    QWidget* trailing = nullptr;
    if (c->busy().contains(id)) {
        trailing = lcuSmallSpinner(QStringLiteral("lcu-busy-") + id);
    } else {
        auto* remove = new QMIconButton(QMIconKind::close, QStringLiteral("Remove"));
        remove->setObjectName(QStringLiteral("lcu-remove-") + id);
        QObject::connect(remove, &QAbstractButton::clicked, remove, [weak, curator] {
            if (auto p = weak.lock()) p->launch(p->revoke(curator));
        });
        trailing = remove;
    }
    return ladRowCard(text, trailing, QStringLiteral("lcu-curator-") + id);
}

} // namespace

LibraryCuratorsView::LibraryCuratorsView(const RouteContext& route, QWidget* parent)
    : QWidget(parent),
      _controller(
          findController<LibraryCuratorsController>(route, route.param(QStringLiteral("librarySpaceId"))))
{
    setObjectName(QStringLiteral("library-curators-view"));
    LibraryCuratorsController* c = _controller.get();
    LcuWeak weak = _controller;

    auto* page = new ScreenPage(QStringLiteral("library-curators"),
                                {.title = c->title && !c->title->isEmpty() ? *c->title : QStringLiteral("Curators"),
                                 .refresh =
                                     [weak] {
                                         if (auto p = weak.lock()) p->reload();
                                     },
                                 .maxWidth = kLadColumnWidth,
                                 .names = ladPageNames(QStringLiteral("library-curators-page"))},
                                this);
    page->bindState([c] { return c->loading() ? ScreenState::loading() : ScreenState::content(); });

    QVBoxLayout* column = page->column();
    auto* error = ladLine(QString(), QStringLiteral("lcu-error"), libColoured(kLibraryRed));
    bindText(error, [c] { return c->error().value_or(QString()); });
    bindVisible(error, [c] { return c->error().has_value(); });
    column->addWidget(error);
    column->addWidget(
        ladLine(QStringLiteral("Authoring a library needs both the CURATOR role and a place on this "
                                             "list. Anyone added here who lacks the role is granted it at the same "
                                             "time."),
                               QStringLiteral("lcu-intro"), libSecondary()));

    auto* field = new QMTextField(QStringLiteral("Find someone"), QStringLiteral("Name or email"));
    field->lineEdit()->setObjectName(QStringLiteral("lcu-search"));
    field->setKeyboardType(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    QObject::connect(field, &QMTextField::textChanged, this, [weak](const QString& text) {
        auto p = weak.lock();
        if (p && text != p->query.peek()) p->setQuery(text);
    });
    auto* spinner = lcuSmallSpinner(QStringLiteral("lcu-searching"));
    bindVisible(spinner, [c] { return c->searching(); });
    QHBoxLayout* searchRow = libSearchRow(field);
    searchRow->addWidget(spinner, 0, Qt::AlignVCenter);
    column->addLayout(searchRow);

    auto* results = ladSection(QStringLiteral("lcu-results"));
    auto* resultsLayout = static_cast<QVBoxLayout*>(results->layout());
    autorun(results, [c, weak, results, resultsLayout] {
        libClear(resultsLayout);
        const QString typed = c->query().trimmed();
        const auto found = c->results();
        (void)c->busy();
        (void)c->curators();
        bool any = true;
        if (typed.size() == 1) {
            resultsLayout->addWidget(ladLine(QStringLiteral("Keep typing — at least 2 characters."), QStringLiteral("lcu-keep-typing"), libSecondary()));
        } else if (!found.empty()) {
            for (const auto& person : found)
                resultsLayout->addWidget(lcuResultRow(c, weak, person));
        } else if (c->searched()) {
            resultsLayout->addWidget(
                ladLine(QStringLiteral("Nobody matched. They need an account before they "
                                                            "can curate."),
                                       QStringLiteral("lcu-no-match"), libSecondary()));
        } else {
            any = false;
        }
        results->setVisible(any);
    });
    column->addWidget(results);

    column->addWidget(libHeading(QStringLiteral("Curators")));
    auto* list = ladSection(QStringLiteral("lcu-curators"));
    auto* listLayout = static_cast<QVBoxLayout*>(list->layout());
    autorun(list, [c, weak, listLayout] {
        libClear(listLayout);
        const auto curators = c->curators();
        (void)c->busy();
        if (curators.empty()) {
            listLayout->addWidget(
                ladLine(QStringLiteral("Nobody yet. Only admins can author this library until "
                                                         "somebody is added."),
                                       QStringLiteral("lcu-nobody"), libSecondary()));
            return;
        }
        for (const auto& curator : curators)
            listLayout->addWidget(lcuCuratorRow(c, weak, curator));
    });
    column->addWidget(list);
    layout::Column{page}.spacing(Space::none).attachTo(this);
}

} // namespace qm
