#pragma once
// Small pieces the test page and its dialogs share: text labels in the theme's styles and a
// section that rebuilds its content whenever what it reads changes (the chips, tick rows, rows
// and wrapping rows are the kit's QMChoiceChip, QMCheckRow, QMListTile and QMFlowLayout).
//
//   auto* title = qm::detailText(u"Re-tests"_s, qm::DetailText::title);
//   auto* section = qm::detailSection([c] { return c->canRunDaily() ? makeCard(c) : nullptr; });
//   auto* sw = new qm::QMSwitch;  sw->setChecked(true);
#include "platform/state/rx.h"
#include "widgets/qm_label.h"
#include "widgets/qm_switch.h"

#include <QAbstractButton>
#include <QColor>
#include <QLayout>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QStackedWidget;
class QVBoxLayout;

namespace qm {

class QMEmptyState;

enum class DetailText { headline, title, body, bodyStrong, secondary, small, error, caution };

// A word-wrapped plain-text label in one of the page's styles.
QMLabel* detailText(const QString& text, DetailText style, QWidget* parent = nullptr);
// The colours of the page that are not the theme's own.
namespace detailColors {
inline const QColor green{0x1E, 0x9E, 0x5A};
inline const QColor amber{0xE0, 0xA1, 0x00};
inline const QColor red{0xD6, 0x45, 0x45};
} // namespace detailColors

// The body of a page that loads: a stack of a spinner (page 0), an error state with a Retry
// button (page 1), any `extraPages` in order, and last a scroll area whose centred `content`
// column is at most `maxContentWidth` wide. The parts are named `<name>-spinner`,
// `<name>-error` and `<name>-body`; `bottomInset` is added to the bottom margin.
struct DetailPageBody
{
    QStackedWidget* stack = nullptr;
    QMEmptyState* error = nullptr;
    QWidget* content = nullptr;
};
DetailPageBody detailPageBody(QWidget* parent, const QString& name, const QString& errorMessage,
                              std::function<void()> retry, int maxContentWidth, int bottomInset = 0,
                              const QList<QWidget*>& extraPages = {});

// A holder whose content `make` builds; rebuilt (one run per event-loop turn) whenever an
// observable that `make` read changes; hidden while `make` gives null.
QWidget* detailSection(std::function<QWidget*()> make, QWidget* parent = nullptr);

} // namespace qm
