#pragma once
// The small pieces every notices screen shares: text styles and colours, plain-text labels that
// remember their heights, the unread dot, a centred spinner, the scrolled page column, the
// refresh keys (F5 or Ctrl+R, as pulling a list down does on touch screens) and the quoted body.
//
//   auto* title = qm::noticeText(notice.title.value_or(QString()), qm::noticeTitleSmall());
//   auto* dot = new qm::NoticeDot(8);                      // primary colour
//   auto page = qm::NoticeScrollPage::make(u"space-notices-list"_s);
#include "app/core/screen/layout.h"
#include "theme/app_theme.h"
#include "widgets/height_for_width_memo.h"
#include "widgets/qm_label.h"

#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace qm {

class QMCard;

QColor noticeSecondaryColour(const AppTheme& theme);
QColor noticeHintColour(const AppTheme& theme);
QColor noticeDividerColour(const AppTheme& theme);
QColor noticeWarningColour(const AppTheme& theme);
QColor noticeInfoColour(const AppTheme& theme);

StyleOf noticeTitleLarge();
StyleOf noticeTitle();      // titleMedium
StyleOf noticeTitleSmall(); // titleSmall
StyleOf noticeBody();       // bodyMedium
StyleOf noticeBodyLarge();
StyleOf noticeSmallSecondary(); // bodySmall, secondary colour
StyleOf noticeSecondary();      // bodyMedium, secondary colour
StyleOf noticeLabelSecondary(); // labelMedium, secondary colour
StyleOf noticePrimaryLabel();   // labelLarge, primary colour

// A word-wrapped plain-text label whose heights per width are remembered.
class NoticeLabel : public QMLabel
{
    Q_OBJECT
public:
    NoticeLabel(const QString& text, StyleOf style, QWidget* parent = nullptr);
    // Lets the mouse and keyboard select its text.
    void setSelectable(bool on);
    // Shows at most `lines` lines, the last cut with an ellipsis (0: no limit).
    void setMaxLines(int lines);
    void setPlainText(const QString& text);
    // The same, for the bind helpers (which call setText on the type they are given).
    void setText(const QString& text) { setPlainText(text); }
    QString fullText() const { return _full; }
    bool hasHeightForWidth() const override { return wordWrap(); }
    int heightForWidth(int width) const override;
    // Worked out from the text instead of QLabel's trial layouts (three of them for a wrapping
    // label, each time the text changes): the hint is the unwrapped width, at most 80 average
    // characters, at its height for that width; the least is one line, at most 40 wide.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The width of the text's longest line unwrapped, with the margins.
    int naturalWidth() const;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void elide();
    void forgetSizesOfOtherText() const;
    QString _full;
    int _maxLines = 0;
    mutable HeightForWidthMemo _heights;
    mutable int _naturalWidth = -1; // of the text shown, without the margins
    // The text the remembered sizes are of: a text set past setPlainText (through a QLabel
    // pointer) drops them too.
    mutable QString _measured;
};

NoticeLabel* noticeText(const QString& text, StyleOf style, QWidget* parent = nullptr);

// A filled circle, `diameter` pixels wide, in the theme's primary colour (or `colour`); hidden
// dots keep their room when `keepRoom` is set, so rows stay aligned.
class NoticeDot : public QWidget
{
    Q_OBJECT
public:
    using Colour = std::function<QColor(const AppTheme&)>;
    explicit NoticeDot(int diameter = 8, Colour colour = {}, QWidget* parent = nullptr);
    void setLit(bool lit);
    bool lit() const { return _lit; }
    QSize sizeHint() const override { return {_diameter, _diameter}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int _diameter;
    Colour _colour;
    bool _lit = true;
};

// A centred spinner filling its space.
QWidget* noticeCentredSpinner(int size = 32, QWidget* parent = nullptr);

// A scrolling column at most `maxWidth` wide, centred; rows are added to `column`.
struct NoticeScrollPage
{
    QScrollArea* scroll = nullptr;
    QVBoxLayout* column = nullptr;
    static NoticeScrollPage make(const QString& objectName, int maxWidth = 760, Space margin = Space::l,
                                 Space gap = Space::s);
};

// F5 and Ctrl+R on `widget`'s window run `refresh` while the widget shows.
void addNoticeRefreshKeys(QWidget* widget, std::function<void()> refresh);

// “body”, with typographic double quotation marks; the marks alone when there is no body.
QString quotedBody(const std::optional<QString>& body);

// How a prompt addresses the person: the first name of `name` (personFirstName, a leading
// honorific skipped: "Mr Tunde Bello" is "Tunde"), or `fallback` when the name is absent or blank.
QString firstWordOf(const std::optional<QString>& name, const QString& fallback);

// A card that runs `onTap` when clicked, Return or Space; `padding` inside.
QMCard* noticeCard(QWidget* child, int padding, std::function<void()> onTap = {});

// A horizontal row: the widgets, the stretching one at `growIndex`.
QWidget* noticeRow(std::initializer_list<QWidget*> widgets, int growIndex, Space spacing = Space::s);

} // namespace qm

#include <QCoro/QCoroTask>

namespace qm {

struct ConfirmDialogRequest;

// The kit's yes/no dialog, its confirming button named `confirmKey`.
[[nodiscard]] QCoro::Task<std::optional<bool>> showNoticeConfirm(ConfirmDialogRequest request,
                                                                 QString confirmKey);

// A plain-text multi-line input that holds at most `maxLength` UTF-16 units and is `minLines`
// to `maxLines` lines high.
class NoticeTextArea;

} // namespace qm
