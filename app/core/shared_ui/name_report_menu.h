#pragma once
// The pieces member lists use around names.
//
// RealNamesNote: the one-line note "This <noun> shows real names." with a badge icon (key
// "real-names-note"); the class list uses the noun "class" with no padding, the group list
// "group" with 16, 8, 16, 0.
//
// ReportNameMenu: the "More" button of a member row (key "member-row-more") and its menu:
// "Report name" (when a report action is given) and "Remove from class" (when a remove action
// is given; key "member-row-remove-from-class", in the error colour). "Report name" asks for a
// reason with the report-reason sheet, titled "Report <name>'s name" ("this person" without a
// name), and hands the choice to the report action; a cancelled sheet does nothing. The menu
// sends nothing itself: the list's actions file the report and show its outcome.
//
//   auto* more = new qm::ReportNameMenu(member.displayName,
//       [=](qm::ReportChoice choice) { return report(member.id, choice); },   // QCoro::Task<>
//       [=] { return remove(member.id); });
#include "app/core/shared_ui/report_reason_sheet.h"

#include <QCoro/QCoroTask>
#include <QMargins>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

namespace qm {

class RealNamesNote : public QWidget
{
    Q_OBJECT
public:
    RealNamesNote(const QString& noun, QMargins padding = {}, QWidget* parent = nullptr);
    static QString text(const QString& noun);
};

class ReportNameMenu : public QWidget
{
    Q_OBJECT
public:
    using ReportAction = std::function<QCoro::Task<>(ReportChoice)>;
    using RemoveAction = std::function<QCoro::Task<>()>;
    // How the reason is asked; the report-reason sheet unless a test gives another.
    using AskReason = std::function<QCoro::Task<std::optional<ReportChoice>>(QString title)>;

    static inline const QString reportValue = QStringLiteral("report-name");
    static inline const QString removeValue = QStringLiteral("remove-from-class");

    ReportNameMenu(std::optional<QString> name, ReportAction report, RemoveAction remove,
                   QWidget* parent = nullptr);

    // The sheet's title for a member's name.
    static QString sheetTitle(const std::optional<QString>& name);
    // The menu that the button opens (its actions carry the values above as data).
    QMenu* menu() const { return _menu; }
    void setAskReason(AskReason ask) { _ask = std::move(ask); }
    // Runs the entry with this value as a choice in the menu would.
    void choose(const QString& value);

private:
    std::optional<QString> _name;
    ReportAction _report;
    RemoveAction _remove;
    AskReason _ask;
    QMenu* _menu;
};

} // namespace qm
