#include "app/core/shared_ui/programmes_entry.h"

#include "app/core/navigation/navigation_service.h"
#include "app/core/navigation/routes.h"
#include "app/core/organisation/institutions/institution_texts.h"
#include "app/core/organisation/institutions/programmes_service.h"
#include "app/core/screen/bind.h"
#include "app/core/shared_ui/directory_row_parts.h"
#include "widgets/qm_card.h"
#include "widgets/qm_skeleton.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QVBoxLayout>

namespace qm {

namespace {

Q_LOGGING_CATEGORY(lcProgrammesEntry, "ProgrammesEntryController")

constexpr int kMpvSkeletonHeight = 72;

QCoro::Task<std::vector<qm::api::MyClassDto>> mpcFetch(std::shared_ptr<ProgrammesService> programmes,
                                                       qint64 size, CachePolicy policy)
{
    DecodedPage<qm::api::MyClassDto> page = co_await programmes->myClasses(size, policy);
    co_return std::move(page.items);
}

} // namespace

QString myClassTitle(const qm::api::MyClassDto& klass)
{
    if (klass.title) return *klass.title;
    if (klass.programmeCode) return *klass.programmeCode;
    return QStringLiteral("Class");
}

ProgrammesEntryController::ProgrammesEntryController(std::shared_ptr<ProgrammesService> programmes,
                                                     Navigator* navigator)
    : load(*this, [programmes](CachePolicy policy) { return mpcFetch(programmes, shownClasses, policy); }),
      loading([this] { return load().loading; }),
      classes([this] {
          const auto& state = load();
          if (state.error || !state.value) return std::vector<qm::api::MyClassDto>{};
          auto shown = *state.value;
          if (shown.size() > size_t(shownClasses)) shown.resize(size_t(shownClasses));
          return shown;
      }),
      _programmes(std::move(programmes)),
      _navigator(navigator)
{}

void ProgrammesEntryController::onInit()
{
    load.watchResumes();
    load.start();
    // The section never shows an error: it reads as if there were no class, and says why here.
    autorun(this, [this] {
        const auto& state = load();
        if (state.error)
            qCWarning(lcProgrammesEntry).noquote()
                << "Failed to load the My Programmes nudge:" << state.error->message;
    });
}

void ProgrammesEntryController::onShown() { load.onShown(); }

void ProgrammesEntryController::openJoinClass() const
{
    NavigationService(_navigator).toNamed(Routes::programmes);
}

void ProgrammesEntryController::openMyProgrammes() const
{
    NavigationService(_navigator).toNamed(Routes::programmesMine);
}

void ProgrammesEntryController::openClass(const qm::api::MyClassDto& klass) const
{
    if (klass.offeringId)
        NavigationService(_navigator).toNamed(Routes::groupsListForClassPath(*klass.offeringId));
}

ProgrammesEntrySection::ProgrammesEntrySection(std::shared_ptr<ProgrammesEntryController> controller,
                                               QWidget* parent)
    : QWidget(parent), _controller(std::move(controller))
{
    setObjectName(QStringLiteral("programmes-entry"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(Space::s));
    if (!_controller) {
        setVisible(false);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        return;
    }
    ProgrammesEntryController* c = _controller.get();
    std::weak_ptr<ProgrammesEntryController> weak = _controller;
    auto* heading = directoryHeading(QStringLiteral("My Programmes"));
    heading->setAccessibleDescription(QStringLiteral("heading"));
    auto* join = directoryTextButton(QStringLiteral("Join a class"), QMIconKind::add, [weak] {
        if (auto p = weak.lock()) p->openJoinClass();
    });
    join->setObjectName(QStringLiteral("programmes-entry-join"));
    auto* top = new QHBoxLayout;
    top->addWidget(heading, 1);
    top->addWidget(join);
    layout->addLayout(top);
    auto* skeleton = new QMSkeleton(std::nullopt, kMpvSkeletonHeight);
    skeleton->setObjectName(QStringLiteral("programmes-entry-loading"));
    bindVisible(skeleton, [c] { return c->loading() && c->classes().empty(); });
    layout->addWidget(skeleton);
    auto* rows = bindList(
        c->classes,
        ListRows<qm::api::MyClassDto>{
            .key =
                [](const qm::api::MyClassDto& k) {
                    return k.spaceId.value_or(k.offeringId.value_or(myClassTitle(k)));
                },
            .create = [weak](const qm::api::MyClassDto& k) -> QWidget* {
                QMCard* card = directoryRow(myClassTitle(k), classKindLabel(k.kind), nullptr, [weak, k] {
                    if (auto p = weak.lock()) p->openClass(k);
                });
                card->setObjectName(QStringLiteral("programmes-entry-") + k.spaceId.value_or(QString()));
                card->setAccessibleName(myClassTitle(k) + QStringLiteral(", ") + classKindLabel(k.kind));
                return card;
            },
        });
    rows->rowLayout()->setSpacing(px(Space::s));
    layout->addWidget(rows);
    // At the list's end, under "Join a class" at the heading's end: both lead off this short list.
    auto* all = directoryTextButton(QStringLiteral("See all"), QMIconKind::none, [weak] {
        if (auto p = weak.lock()) p->openMyProgrammes();
    });
    all->setTrailingIconKind(QMIconKind::chevronRight);
    all->setObjectName(QStringLiteral("programmes-entry-all"));
    bindVisible(all, [c] { return !c->classes().empty(); });
    layout->addWidget(all, 0, Qt::AlignRight);
    auto* none = directoryPlain(QStringLiteral("Not enrolled in any class yet."), directoryBodySecondary());
    none->setObjectName(QStringLiteral("programmes-entry-none"));
    bindVisible(none, [c] { return !c->loading() && c->classes().empty(); });
    layout->addWidget(none);
}

} // namespace qm
