#include "app/features/flash/vasker/vasker_reaction_view.h"

#include "app/core/screen/layout.h"
#include "app/core/shared_ui/vasker_reactions.h"
#include "mascot/mascot_widget.h"
#include "platform/state/rx.h"
#include "widgets/qm_label.h"

#include <QVBoxLayout>

namespace qm {

namespace {

constexpr Space kVaskerLineGap = Space::xs;

} // namespace

VaskerReactionView::VaskerReactionView(VaskerReactions& reactions, QWidget* parent)
    : QWidget(parent),
      _figure(new MascotWidget(MascotPose::serve, figureSize, this)),
      _line(new QMLabel(QString(), bodyMediumStyle(), this))
{
    setObjectName(viewKey);
    _line->setObjectName(lineKey);
    _line->setTextFormat(Qt::PlainText);
    _line->setWordWrap(true);
    _line->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    _line->setFixedWidth(lineWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(kVaskerLineGap));
    layout->addWidget(_figure, 0, Qt::AlignHCenter);
    layout->addWidget(_line, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    autorun(this, [this, &reactions] {
        const std::optional<VaskerReaction>& current = reactions.reaction.value();
        setVisible(current.has_value());
        if (!current) return;
        _figure->setPose(current->pose);
        _figure->setCue(current->seq);
        _line->setText(current->line.value_or(QString()));
        _line->setVisible(current->line.has_value());
        _figure->setAccessibleName(_figure->label());
    });
}

} // namespace qm
