#pragma once
// Small pieces the topic states page, custom Flash and the flash picker share (each stands on
// the one page frame, ScreenPage): text in the pages' styles and the picker's choice card (the segmented choices, tick and radio rows and drop-downs are the kit's
// QMSegmented, QMCheckRow and QMDropdown).
// Every control takes Tab focus and shows a focus ring only for keyboard focus.
//
//   page->column()->addWidget(qm::flashpages::text(u"What should it cover?"_s, qm::flashpages::Text::heading));
#include "app/core/screen/layout.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_label.h"
#include "widgets/qm_tones.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QComboBox;
class QVBoxLayout;

namespace qm {
template <class T>
class Observable;
class QMButton;
class QMCard;
class QMIconView;
class QMSpinner;
} // namespace qm

namespace qm::flashpages {

enum class Text { heading, title, body, secondary, caption, section, error };
// A word-wrapped plain-text label in one of the pages' styles.
QMLabel* text(const QString& text, Text style, QWidget* parent = nullptr);
// The theme's secondary text colour.
QColor secondaryColor();
// A one-pixel divider in the theme's outline colour.
QWidget* divider();
// Marks `page` as the place the focus goes when a pressed control is about to be disabled.
void holdsFocus(QWidget* page);
// Moves the focus from the page's controls to the page that holds `pressed` (see holdsFocus),
// so a start that disables them does not send the focus, and the scroll position with it, to
// the next control still enabled further down the list.
void settleFocus(QWidget* pressed);
// A holder whose rows `fill` adds to its column; emptied and filled again (one run per
// event-loop turn) whenever an observable that `fill` read changes. Bindings made inside the
// rows follow their own reads only.
QWidget* rebuilt(std::function<void(QVBoxLayout*)> fill, Space gap = Space::m);

// A "Show more topics" button named `objectName`: a press runs `loadMore`; it shows only while
// `hasMore` holds.
QMButton* moreButton(const QString& objectName, QMButtonVariant variant, std::function<void()> loadMore,
                     std::function<bool()> hasMore);
// The same for a paged controller's list (its loadMore() and hasMore()); a press after the
// controller has gone does nothing.
template <class Controller>
QMButton* moreTopicsButton(const QString& objectName, QMButtonVariant variant, Controller* c,
                           std::weak_ptr<Controller> weak)
{
    return moreButton(
        objectName, variant,
        [weak = std::move(weak)] {
            if (auto live = weak.lock()) live->loadMore();
        },
        [c] { return c->hasMore(); });
}
// Ends a page's list with `more`, centred and busy while `loadingMore`.
void endList(QVBoxLayout* list, QMButton* more, const Observable<bool>& loadingMore);

// The picker's choice: a card with an icon in the accent blue, a title, an optional subtitle in
// the secondary colour and, at its end, a small spinner while busy, else a chevron.
class ChoiceCard : public QWidget
{
    Q_OBJECT
public:
    static inline const QColor accent{0x2F, 0x6F, 0xED};
    ChoiceCard(QMIconKind icon, const QString& title, const QString& subtitle, std::function<void()> onTap,
               QWidget* parent = nullptr);
    void setBusy(bool busy);
    void setSubtitle(const QString& subtitle);
    // A choice that cannot be tapped while another one starts draws faded.
    void setTappable(bool tappable, bool faded = false);
    QMCard* card() const { return _card; }
    QMLabel* subtitleLabel() const { return _subtitle; }

private:
    QMCard* _card;
    QMLabel* _subtitle;
    QMSpinner* _spinner;
    QMIconView* _chevron;
    std::function<void()> _onTap;
    bool _tappable = true;
};

} // namespace qm::flashpages
