#include "app/core/shared_ui/notice_kit.h"

#include "format/person_names.h"
#include "platform/state/overlays.h"
#include "theme/theme_host.h"
#include "widgets/device_handover.h"
#include "widgets/qm_card.h"
#include "widgets/qm_spinner.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTextLayout>
#include <QVBoxLayout>

namespace qm {

QColor noticeSecondaryColour(const AppTheme& theme)
{
    return QMSecondaryTextOf::secondaryText(theme.colorScheme.brightness);
}

QColor noticeHintColour(const AppTheme& theme)
{
    QColor c = theme.colorScheme.onSurfaceVariant;
    c.setAlphaF(0.75);
    return c;
}

QColor noticeDividerColour(const AppTheme& theme) { return theme.colorScheme.outlineVariant; }

QColor noticeWarningColour(const AppTheme& theme)
{
    return theme.isDark() ? QColor(0xFF, 0xC1, 0x4D) : QColor(0xB2, 0x6A, 0x00);
}

QColor noticeInfoColour(const AppTheme& theme)
{
    return theme.isDark() ? QColor(0x7F, 0xB8, 0xFF) : QColor(0x1E, 0x6F, 0xD9);
}

StyleOf noticeTitleLarge()
{
    return [](const AppTheme& t) { return t.textTheme.titleLarge; };
}
StyleOf noticeTitle()
{
    return [](const AppTheme& t) { return t.textTheme.titleMedium; };
}
StyleOf noticeTitleSmall()
{
    return [](const AppTheme& t) { return t.textTheme.titleSmall; };
}
StyleOf noticeBody()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium; };
}
StyleOf noticeBodyLarge()
{
    return [](const AppTheme& t) { return t.textTheme.bodyLarge; };
}
StyleOf noticeSmallSecondary()
{
    return [](const AppTheme& t) { return t.textTheme.bodySmall.withColor(noticeSecondaryColour(t)); };
}
StyleOf noticeSecondary()
{
    return [](const AppTheme& t) { return t.textTheme.bodyMedium.withColor(noticeSecondaryColour(t)); };
}
StyleOf noticeLabelSecondary()
{
    return [](const AppTheme& t) { return t.textTheme.labelMedium.withColor(noticeSecondaryColour(t)); };
}
StyleOf noticePrimaryLabel()
{
    return [](const AppTheme& t) { return t.textTheme.labelLarge.withColor(accentColor(t)); };
}

NoticeLabel::NoticeLabel(const QString& text, StyleOf style, QWidget* parent)
    : QMLabel(QString(), std::move(style), parent), _full(text)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    QLabel::setText(text);
}

void NoticeLabel::setSelectable(bool on)
{
    setTextInteractionFlags(on ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                               : Qt::NoTextInteraction);
    if (on) setCursor(Qt::IBeamCursor);
}

void NoticeLabel::setMaxLines(int lines)
{
    _maxLines = lines;
    _heights.clear();
    elide();
    updateGeometry();
}

void NoticeLabel::setPlainText(const QString& text)
{
    if (text == _full) return;
    _full = text;
    _heights.clear();
    _naturalWidth = -1;
    QLabel::setText(text);
    elide();
    updateGeometry();
}

void NoticeLabel::forgetSizesOfOtherText() const
{
    if (text() == _measured) return;
    _measured = text();
    _heights.clear();
    _naturalWidth = -1;
}

int NoticeLabel::heightForWidth(int width) const
{
    forgetSizesOfOtherText();
    if (auto known = _heights.find(width)) return *known;
    int height = QLabel::heightForWidth(width);
    if (_maxLines > 0) {
        const QFontMetrics metrics(font());
        const int margins = contentsMargins().top() + contentsMargins().bottom();
        height = std::min(height, metrics.lineSpacing() * _maxLines + margins);
    }
    _heights.store(width, height);
    return height;
}

int NoticeLabel::naturalWidth() const
{
    forgetSizesOfOtherText();
    if (_naturalWidth < 0) {
        const QFontMetrics metrics(font());
        int widest = 0;
        for (const QString& line : text().split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        _naturalWidth = widest + 1; // one pixel over for the rounding of the advances
    }
    const QMargins margins = contentsMargins();
    return _naturalWidth + margins.left() + margins.right();
}

QSize NoticeLabel::sizeHint() const
{
    if (!wordWrap()) return QLabel::sizeHint();
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int most = metrics.averageCharWidth() * 80 + margins.left() + margins.right();
    const int natural = naturalWidth();
    if (natural > most) return {most, heightForWidth(most)};
    // Unwrapped, every line of the text is one line: no layout needed.
    int lines = int(text().count(QLatin1Char('\n'))) + 1;
    if (_maxLines > 0) lines = std::min(lines, _maxLines);
    return {std::max(1, natural), metrics.lineSpacing() * lines + margins.top() + margins.bottom()};
}

QSize NoticeLabel::minimumSizeHint() const
{
    if (!wordWrap()) {
        QSize hint = QLabel::minimumSizeHint();
        hint.setWidth(std::min(hint.width(), 40));
        return hint;
    }
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    return {std::min(naturalWidth(), 40), metrics.lineSpacing() + margins.top() + margins.bottom()};
}

void NoticeLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        _heights.clear();
        _naturalWidth = -1;
        elide();
    }
    QMLabel::changeEvent(event);
}

void NoticeLabel::resizeEvent(QResizeEvent* event)
{
    QMLabel::resizeEvent(event);
    elide();
}

void NoticeLabel::elide()
{
    if (_maxLines <= 0 || width() <= 0) return;
    // Lays the text out at the current width and cuts it after the last allowed line.
    QTextLayout layout(_full, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    int cut = -1;
    const int available = contentsRect().width();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(available);
        ++lines;
        if (lines == _maxLines) {
            cut = line.textStart();
            QTextLine next = layout.createLine();
            if (!next.isValid()) cut = -1;
            break;
        }
    }
    layout.endLayout();
    QString shown = _full;
    if (cut >= 0) {
        const QFontMetrics metrics(font());
        QString tail = _full.mid(cut);
        tail.replace(QLatin1Char('\n'), QLatin1Char(' '));
        shown = _full.left(cut) + metrics.elidedText(tail, Qt::ElideRight, available);
    }
    if (text() != shown) {
        QLabel::setText(shown);
        _naturalWidth = -1;
    }
}

NoticeLabel* noticeText(const QString& text, StyleOf style, QWidget* parent)
{
    return new NoticeLabel(text, std::move(style), parent);
}

NoticeDot::NoticeDot(int diameter, Colour colour, QWidget* parent)
    : QWidget(parent), _diameter(diameter), _colour(std::move(colour))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ThemeHost::instance(), &ThemeHost::themeChanged, this, qOverload<>(&QWidget::update));
}

void NoticeDot::setLit(bool lit)
{
    if (_lit == lit) return;
    _lit = lit;
    update();
}

void NoticeDot::paintEvent(QPaintEvent*)
{
    if (!_lit) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const AppTheme& theme = activeTheme();
    p.setBrush(_colour ? _colour(theme) : theme.colorScheme.primary);
    p.drawEllipse(QRectF(0, 0, _diameter, _diameter));
}

QWidget* noticeCentredSpinner(int size, QWidget* parent)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QVBoxLayout(holder);
    layout->addStretch(1);
    layout->addWidget(new QMSpinner(size, 3), 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return holder;
}

NoticeScrollPage NoticeScrollPage::make(const QString& objectName, int maxWidth, Space margin, Space gap)
{
    NoticeScrollPage page;
    page.scroll = new QScrollArea;
    page.scroll->setObjectName(objectName);
    page.scroll->setWidgetResizable(true);
    page.scroll->setFrameShape(QFrame::NoFrame);
    page.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    auto* holder = new QWidget(content);
    holder->setMaximumWidth(maxWidth);
    page.column = new QVBoxLayout(holder);
    page.column->setContentsMargins(0, 0, 0, 0);
    page.column->setSpacing(px(gap));
    auto* outer = new QHBoxLayout(content);
    outer->setContentsMargins(px(margin), px(margin), px(margin), px(margin));
    outer->addStretch(1);
    outer->addWidget(holder, 100, Qt::AlignTop);
    outer->addStretch(1);
    page.scroll->setWidget(content);
    return page;
}

void addNoticeRefreshKeys(QWidget* widget, std::function<void()> refresh)
{
    for (const QKeySequence& keys :
         {QKeySequence(QKeySequence::Refresh), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto* shortcut = new QShortcut(keys, widget);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, widget, refresh);
    }
}

QString quotedBody(const std::optional<QString>& body)
{
    return QStringLiteral("\u201C") + body.value_or(QString()) + QStringLiteral("\u201D");
}

QString firstWordOf(const std::optional<QString>& name, const QString& fallback)
{
    const QString first = name ? personFirstName(*name) : QString();
    return first.isEmpty() ? fallback : first;
}

QMCard* noticeCard(QWidget* child, int padding, std::function<void()> onTap)
{
    auto* card = new QMCard(child, padding);
    if (onTap) card->setOnTap(std::move(onTap));
    return card;
}

QWidget* noticeRow(std::initializer_list<QWidget*> widgets, int growIndex, Space spacing)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(spacing));
    int i = 0;
    for (QWidget* w : widgets) {
        if (w)
            layout->addWidget(w, i == growIndex ? 1 : 0, i == growIndex ? Qt::Alignment() : Qt::AlignVCenter);
        ++i;
    }
    return row;
}

QCoro::Task<std::optional<bool>> showNoticeConfirm(ConfirmDialogRequest request, QString confirmKey)
{
    OverlayOptions options;
    options.dismissible = request.dismissibleByTapOutside;
    options.objectName = QStringLiteral("qmKitDialogCard");
    return qm::showDialog<bool>(
        [request, confirmKey](OverlayResult<bool> done) -> QWidget* {
            auto* card = new QMConfirmDialogCard(request);
            if (auto* confirm = card->findChild<QWidget*>(QStringLiteral("dialog-confirm")))
                confirm->setObjectName(confirmKey);
            QObject::connect(card, &QMConfirmDialogCard::answered, card,
                             [done](bool answer) { done.finish(answer); });
            return card;
        },
        options);
}

} // namespace qm
