#pragma once
// The parts of the group pages: their text styles, cards and states, and their page on the one
// screen frame (ScreenPage) with the object names their tests know.
//
//   auto* page = qm::groupsPage(u"Group"_s, [weak] { ... reload ... });
//   QVBoxLayout* states = qm::groupsStates(page);            // shown in the page's empty body
//   states->addWidget(new qm::GroupsState(u"Nothing here."_s, qm::QMIconKind::info));
//   page->column()->addWidget(card);
//   page->bindState([c] { return c->loading() ? qm::ScreenState::loading() : ...; });
#include "app/core/screen/layout.h"
#include "app/core/screen/screen_page.h"
#include "theme/app_theme.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qm {

class QMAppBar;
class QMCard;

inline const QColor kGroupsAmber = QColor::fromRgba(0xFFE0A100);
inline const QColor kGroupsGreen = QColor::fromRgba(0xFF1E9E5A);
inline const QColor kGroupsRed = QColor::fromRgba(0xFFD64545);
inline const QColor kGroupsBlue = QColor::fromRgba(0xFF2F6FED);

StyleOf groupsBody();
StyleOf groupsSmall();
StyleOf groupsSecondary(); // small, the secondary text colour
StyleOf groupsHint();      // small, the hint colour
StyleOf groupsError();     // small, the theme's error colour
StyleOf groupsTitle();     // the small title style
StyleOf groupsHeadline();
StyleOf groupsColoured(QColor colour);

// A word-wrapped plain-text label.
QMLabel* groupsLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);
// A section heading.
QMLabel* groupsHeading(const QString& text);
// A card holding `inner`; tappable when `onTap` is set.
QMCard* groupsCard(QWidget* inner, std::function<void()> onTap = {});
// A card of a leading icon and a word-wrapped text.
QMCard* groupsNoteCard(QMIconKind icon, QColor iconColour, const QString& text, QMLabel** label = nullptr);
QWidget* groupsDivider();

class QMButton;

// A centred state of a page: an icon, a message that wraps to the height it needs, and an
// optional action.
class GroupsState : public QWidget
{
    Q_OBJECT
public:
    GroupsState(const QString& message, QMIconKind icon, std::optional<QString> actionLabel = {},
                std::function<void()> onAction = {}, QWidget* parent = nullptr);
    QMLabel* messageLabel() const { return _message; }
    QMButton* actionButton() const { return _button; }

private:
    QMLabel* _message;
    QMButton* _button = nullptr;
};


// A group page on the screen frame: the app bar with `title` and `actions` (and "Refresh" with
// F5 when `refresh` is set; no back button nor global actions when `back` is off), the spinner
// "page-spinner", the scrolled column "page-list", and for its empty body the states of
// groupsStates.
ScreenPage* groupsPage(const QString& title, std::function<void()> refresh, QList<QWidget*> actions = {},
                       bool back = true);

// The column of states (GroupsState and the like) that `page` shows in its empty body: at most
// a comfortable measure wide, centred; the page shows it with ScreenState::empty().
QVBoxLayout* groupsStates(ScreenPage* page);

} // namespace qm
