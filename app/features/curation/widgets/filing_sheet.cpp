#include "app/features/curation/widgets/filing_sheet.h"

#include "app/core/screen/layout.h"
#include "app/features/curation/widgets/curation_styles.h"
#include "platform/state/overlays.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_check_row.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QSet>
#include <QVBoxLayout>

namespace qm {

namespace {

constexpr qreal kFilingSheetShare = 0.72;
constexpr int kFilingFallbackHeight = 600;
constexpr int kFilingIndent = 24;

int filingSheetHeight()
{
    int window = 0;
    if (QWidget* active = QApplication::activeWindow()) {
        window = active->height();
    } else {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible()) window = std::max(window, top->height());
    }
    return window > 0 ? int(window * kFilingSheetShare) : kFilingFallbackHeight;
}

class FilingSheet : public QWidget
{
public:
    FilingSheet(const CurationQuestion& question, std::vector<NodeChoice> choices,
                OverlayResult<std::vector<Attachment>> done)
        : _choices(std::move(choices)), _current(question.attachments), _done(done)
    {
        setObjectName(QStringLiteral("filing-sheet"));
        setFixedHeight(filingSheetHeight());
        for (const auto& place : question.attachments)
            if (!_ticked.contains(place.nodeId)) _ticked << place.nodeId;

        QSet<QString> known;
        for (const auto& choice : _choices)
            known.insert(choice.id);

        auto* title = curationText(curationStyle(&TextTheme::titleLarge), QStringLiteral("filing-title"));
        title->setText(QStringLiteral("File this question"));
        auto* help = curationText(curationMuted(&TextTheme::bodyMedium), QStringLiteral("filing-help"));
        help->setText(QStringLiteral(
            "Pick any level \u2014 module, subtopic or knowledge point. A module is fine when the subtopic is not "
            "decided yet. This replaces the current filing and can be changed again anytime."));

        auto* page = new QWidget;
        auto* rows = new QVBoxLayout(page);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        // Places the question is filed at that the tree no longer holds.
        std::vector<const Attachment*> gone;
        QSet<QString> listed;
        for (const auto& place : question.attachments)
            if (!known.contains(place.nodeId) && !listed.contains(place.nodeId)) {
                listed.insert(place.nodeId);
                gone.push_back(&place);
            }
        if (!gone.empty()) {
            auto* heading = curationText(curationInk(&TextTheme::titleSmall, curationWarningInk),
                                         QStringLiteral("filing-gone-heading"));
            heading->setText(QStringLiteral("Not in this space's tree"));
            rows->addWidget(heading);
            for (const Attachment* place : gone) {
                const QString text = place->title && !place->title->isEmpty() ? *place->title : place->nodeId;
                auto* row = new QMCheckRow(text, nodeTypeLabel(place->nodeType) +
                                                     QStringLiteral(" \u00b7 kept until you untick it"));
                row->setObjectName(QStringLiteral("filing-gone-") + place->nodeId);
                addTick(row, place->nodeId);
                rows->addWidget(row);
            }
            rows->addSpacing(px(Space::m));
        }
        for (const auto& choice : _choices) {
            auto* row = new QMCheckRow(choice.title, nodeTypeLabel(choice.type));
            row->setObjectName(QStringLiteral("filing-row-") + choice.id);
            auto* holder = new QWidget;
            auto* h = new QHBoxLayout(holder);
            h->setContentsMargins(choice.depth * kFilingIndent, 0, 0, 0);
            h->addWidget(row);
            addTick(row, choice.id);
            rows->addWidget(holder);
        }
        rows->addStretch(1);
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QStringLiteral("filing-rows"));
        scroll->setWidget(page);
        page->setAutoFillBackground(false); // the sheet's own colour shows through
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->viewport()->setAutoFillBackground(false);

        auto* cancel = new QMButton(
            QStringLiteral("Cancel"), [done] { done.dismiss(); }, QMButtonVariant::text);
        cancel->setObjectName(QStringLiteral("filing-cancel"));
        auto* save = new QMButton(QStringLiteral("Save filing"), [this] {
            _done.finish(filingOfSelection(_ticked, _choices, _current));
        });
        save->setObjectName(QStringLiteral("filing-save"));
        auto* buttons = new QWidget;
        auto* b = new QHBoxLayout(buttons);
        b->setContentsMargins(0, px(Space::s), 0, 0);
        b->addWidget(cancel);
        b->addStretch(1);
        b->addWidget(save);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(px(Space::s));
        column->addWidget(title);
        column->addWidget(help);
        column->addWidget(scroll, 1);
        column->addWidget(buttons);
    }

private:
    void addTick(QMCheckRow* row, const QString& id)
    {
        row->setChecked(_ticked.contains(id));
        QObject::connect(row, &QAbstractButton::toggled, this, [this, id](bool on) {
            _ticked.removeAll(id);
            if (on) _ticked << id; // at the end: the order in which places were ticked
            // Rows of one id (a place listed twice) follow each other.
            for (QMCheckRow* other : findChildren<QMCheckRow*>())
                if (other->property("filingId").toString() == id && other->isChecked() != on)
                    other->setChecked(on);
        });
        row->setProperty("filingId", id);
    }

    std::vector<NodeChoice> _choices;
    std::vector<Attachment> _current;
    OverlayResult<std::vector<Attachment>> _done;
    QStringList _ticked;
};

} // namespace

QCoro::Task<std::optional<std::vector<Attachment>>> showFilingSheet(CurationQuestion question,
                                                                    std::vector<NodeChoice> choices)
{
    auto shown = showBottomSheet<std::vector<Attachment>>(
        [question, choices](OverlayResult<std::vector<Attachment>> done) -> QWidget* {
            return new QMSheetBody(new FilingSheet(question, choices, done), false);
        });
    co_return co_await std::move(shown);
}

} // namespace qm
