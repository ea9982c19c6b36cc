#pragma once
// VaskerReactionView: the practice mascot beside a question, drawing the current reaction of a
// VaskerReactions: the figure in the reaction's pose (played again for every new reaction) and
// its line beneath (key "vasker-line", hidden for a reaction without one). Before the first
// reaction the view is hidden.
//
//   auto* vasker = new qm::VaskerReactionView(_reactions, parent);   // the reactions outlive it
#include <QWidget>

namespace qm {

class MascotWidget;
class QMLabel;
class VaskerReactions;

class VaskerReactionView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int figureSize = 96;
    static constexpr int lineWidth = 180;
    static inline const QString viewKey = QStringLiteral("vasker");
    static inline const QString lineKey = QStringLiteral("vasker-line");

    explicit VaskerReactionView(VaskerReactions& reactions, QWidget* parent = nullptr);

    MascotWidget* figure() const { return _figure; }

private:
    MascotWidget* _figure;
    QMLabel* _line;
};

} // namespace qm
