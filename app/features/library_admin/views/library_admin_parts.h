#pragma once
// Small pieces the library administration pages share: their page frame's width and object
// names, a keyed line of text, a keyed section column and the row card (content on the left, an
// action at the right).
#include "app/core/screen/screen_page.h"
#include "app/core/shared_ui/library_row_parts.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

class QWidget;

namespace qm {

class QMLabel;

// The card padding of the library administration rows.
inline constexpr int kLadCardPadding = 12;
// The pages' column on the one page frame, as wide as the library's own pages.
inline constexpr int kLadColumnWidth = 820;
// The object names these pages' frame parts have always had; `view` names the frame itself (the
// page's own widget keeps "<key>-view").
inline ScreenNames ladPageNames(const QString& view)
{
    return {.view = view,
            .loading = QStringLiteral("page-spinner"),
            .error = QStringLiteral("page-message"),
            .retry = QStringLiteral("page-retry"),
            .list = QStringLiteral("page-list"),
            .refresh = QStringLiteral("page-refresh")};
}

// A line of text in `style`, named `key` for the tests.
QMLabel* ladLine(const QString& text, const QString& key, StyleOf style);
// An empty column named `key`, its children a small gap apart.
QWidget* ladSection(const QString& key);
// Asks before a discipline shown as `name` is deleted; true: delete it (a dismissed dialog is no).
[[nodiscard]] QCoro::Task<bool> ladConfirmDisciplineDelete(QString name);

// A card named `key` holding `content` with `trailing` (if any) at its right; `onTap` makes the
// whole card a button.
QWidget* ladRowCard(QWidget* content, QWidget* trailing, const QString& key, std::function<void()> onTap = {},
                    int padding = kLadCardPadding);

} // namespace qm
