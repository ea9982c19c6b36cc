#pragma once
// The frame of the group pages: the app bar (with a refresh action and F5 when `refresh` is
// set), then one of three bodies: the centred spinner, a centred state (empty states the page
// adds to stateLayout()), or the scrolled column of content, capped in width and centred.
//
//   auto* page = new qm::GroupsPage(u"Group"_s, [weak] { ... reload ... });
//   page->column()->addWidget(card);
//   qm::bindProperty(page, &qm::GroupsPage::setBody, [c] { return int(c->loading() ? ... ); });
#include "app/core/screen/layout.h"
#include "theme/app_theme.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QStackedWidget;
class QVBoxLayout;
class QScrollArea;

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

// One line of monospace text in the hint colour, cut with an ellipsis when too long.
class GroupsElidedLine : public QWidget
{
    Q_OBJECT
public:
    explicit GroupsElidedLine(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return _text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString _text;
};

class GroupsPage : public QWidget
{
    Q_OBJECT
public:
    enum Body { spinner = 0, state = 1, content = 2 };

    GroupsPage(const QString& title, std::function<void()> refresh, QWidget* parent = nullptr,
               QList<QWidget*> actions = {}, bool backButton = true);

    QMAppBar* appBar() const { return _appBar; }
    QVBoxLayout* column() const { return _column; }
    QVBoxLayout* stateLayout() const { return _states; }
    QScrollArea* scroll() const { return _scroll; }
    void setBody(int body);

private:
    QMAppBar* _appBar;
    QStackedWidget* _body;
    QScrollArea* _scroll;
    QVBoxLayout* _column;
    QVBoxLayout* _states;
};

} // namespace qm
