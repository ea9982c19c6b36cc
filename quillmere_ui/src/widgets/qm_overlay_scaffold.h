#pragma once
// The inside of a dialog or a bottom sheet: a title at the top, a body, and an action row at the
// bottom. The overlay sizes itself to all of it up to the window (less its margins); when the
// window is too short, only the body scrolls, so the title and the main action stay in view.
// The body gets exactly the overlay's width: a body that needs more widens the overlay (up to the
// window), never runs past its edge.
//
//   return qm::showBottomSheet<bool>([c](qm::OverlayResult<bool> done) {
//       auto* start = new qm::QMButton(QStringLiteral("Start poll"), [c, done] { ... });
//       auto* scaffold = new qm::QMOverlayScaffold(QStringLiteral("New poll"), pollFields(c),
//                                                  qm::QMOverlayScaffold::actionRow({cancel, start}));
//       return scaffold;
//   });
//
// Give the scaffold straight to the overlay (no QMSheetBody around it: the overlay card pads it).
// The body is any widget; it is laid out at the body's width and may grow with its text.
#include <QString>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace qm {

class QMFitScrollArea;
class QMLabel;

class QMOverlayScaffold : public QWidget
{
    Q_OBJECT
public:
    // `title` empty: no title row; `actions` null: no action row. The scaffold owns both.
    QMOverlayScaffold(const QString& title, QWidget* body, QWidget* actions = nullptr,
                      QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QMLabel* titleLabel() const { return _title; }
    QWidget* body() const { return _body; }
    QMFitScrollArea* bodyScroll() const { return _scroll; }
    QWidget* actions() const { return _actions; }
    // Replaces the action row (null: none); the old one is deleted.
    void setActions(QWidget* actions);
    // The width the scaffold asks for when the window has room (a dialog of 560, a sheet's
    // full width); it still takes less in a narrow window, down to what its content needs.
    void setPreferredWidth(int width);

    // A row of buttons at the end of the line (Cancel, then the main action), 8 apart. The last
    // button is the main one; when the row is too narrow for them side by side they stack, the
    // main one on top, each as wide as the row.
    static QWidget* actionRow(const std::vector<QWidget*>& buttons);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QMLabel* _title;
    QWidget* _body;
    QMFitScrollArea* _scroll;
    QWidget* _actions = nullptr;
    QVBoxLayout* _column;
    int _preferredWidth = 0;
};

} // namespace qm
