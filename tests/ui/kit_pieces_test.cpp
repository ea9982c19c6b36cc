// The kit's shared pieces every screen leans on: the multi-line field, the destructive role, the
// segmented control's counts, overlays that fit the window, the progress track, caution text,
// the empty state's message width and the word tables; their decisions over the real widgets,
// and a sheet of shots per piece.
#include "kit_sheet.h"

#include "format/qm_format.h"
#include "format/word_table.h"
#include "platform/state/overlays.h"
#include "theme/overlay_style_sheet.h"
#include "widgets/device_handover.h"
#include "widgets/focus_ring.h"
#include "widgets/qm_bottom_bar.h"
#include "widgets/qm_button.h"
#include "widgets/qm_choice_chip.h"
#include "widgets/qm_destructive.h"
#include "widgets/qm_dropdown.h"
#include "widgets/qm_empty_state.h"
#include "widgets/qm_fit_scroll_area.h"
#include "widgets/qm_icon.h"
#include "widgets/qm_icon_button.h"
#include "widgets/qm_list_tile.h"
#include "widgets/qm_overlay_scaffold.h"
#include "widgets/qm_picker_card.h"
#include "widgets/qm_progress_bar.h"
#include "widgets/qm_segmented.h"
#include "widgets/qm_text_area.h"
#include "widgets/qm_text_field.h"
#include "widgets/qm_time_picker.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace qm {
namespace {

using namespace Qt::StringLiterals;
using test::SheetSection;

constexpr Brightness kBothThemes[] = {Brightness::light, Brightness::dark};

void settle()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

class KitPieces : public ::testing::Test
{
protected:
    void TearDown() override { ThemeHost::instance().setBrightness(Brightness::light); }

    // A shown, active window holding `content`, so focus and key events behave as on screen.
    QWidget* host(QWidget* content, int width = 480)
    {
        _window = test::shownHost(content, width, 600);
        return _window.get();
    }

    std::unique_ptr<QWidget> _window;
};

QString lines(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << QStringLiteral("Line %1").arg(i);
    return out.join(QLatin1Char('\n'));
}

// ---- the multi-line field ----

TEST_F(KitPieces, TextAreaGrowsWithItsTextToItsMostLinesThenScrolls)
{
    auto* area = new QMTextArea(QStringLiteral("Notes"));
    area->setLines(2, 5);
    host(area);
    const int empty = area->height();
    EXPECT_EQ(area->shownLines(), 2);

    area->setText(lines(4));
    settle();
    EXPECT_EQ(area->shownLines(), 4);
    EXPECT_GT(area->height(), empty);
    EXPECT_FALSE(area->editor()->verticalScrollBar()->isVisible());

    area->setText(lines(5));
    settle();
    const int full = area->height();
    area->setText(lines(12));
    settle();
    EXPECT_EQ(area->shownLines(), 5);
    EXPECT_EQ(area->height(), full) << "past its most lines the box stops growing";
    EXPECT_TRUE(area->editor()->verticalScrollBar()->isVisible()) << "and scrolls inside";

    // A long line wraps into lines of its own.
    area->setText(QString(400, QLatin1Char('w')).replace(QStringLiteral("wwwwwwwwww"), QStringLiteral("wwwwwwwww ")));
    settle();
    EXPECT_EQ(area->shownLines(), 5);
    area->setText(QString());
    settle();
    EXPECT_EQ(area->height(), empty);
}

TEST_F(KitPieces, ATextAreasHelperSentenceIsMeasuredAtTheWidthItIsLaidOutAt)
{
    // A form asked for its least size while the area is still narrow (as an overlay does to place
    // itself before its card is laid out): there the sentence wraps onto many lines.
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    auto* area = new QMTextArea(QStringLiteral("Outline"));
    area->setLines(3, 6);
    area->setHelperText(
        QStringLiteral("Topics, subtopics and points can be headings, numbers (1, 1.1, 1.1.1), "
                                       "bullets or indents."));
    area->resize(200, 100);
    column->addWidget(area);
    const int narrowLeast = column->minimumSize().height();
    host(form, 560);
    settle();
    // Laid out at 560 the sentence takes fewer lines: the form's least height follows, so a
    // scroll area holding the form does not make it taller than its content.
    EXPECT_LE(column->minimumSize().height(), area->heightForWidth(area->width()));
    EXPECT_LT(column->minimumSize().height(), narrowLeast);
}

TEST_F(KitPieces, TextAreaCountsAgainstItsMaximumWithoutCuttingText)
{
    auto* area = new QMTextArea(QStringLiteral("Bio"));
    host(area);
    EXPECT_EQ(area->counterText(), QString()) << "no maximum, no counter";
    area->setMaxLength(10);
    EXPECT_EQ(area->counterText(), QStringLiteral("0/10"));
    area->setText(QStringLiteral("abcdefghij"));
    EXPECT_EQ(area->counterText(), QStringLiteral("10/10"));
    EXPECT_FALSE(area->overLimit());
    area->setText(QStringLiteral("abcdefghijkl"));
    EXPECT_EQ(area->counterText(), QStringLiteral("12/10"));
    EXPECT_TRUE(area->overLimit());
    EXPECT_EQ(area->text(), QStringLiteral("abcdefghijkl")) << "a text over the maximum is kept";

    // A limit the server enforces cuts what is typed or pasted past it, never inside a pair.
    auto* cut = new QMTextArea(QStringLiteral("Reason"));
    cut->setMaxLength(4, QMTextArea::Limit::cut);
    QStringList seen;
    QObject::connect(cut, &QMTextArea::textChanged, cut, [&](const QString& t) { seen << t; });
    cut->setText(QStringLiteral("abcdef"));
    EXPECT_EQ(cut->text(), QStringLiteral("abcd"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("abcd")}) << "the long text is never told";
    cut->setText(QStringLiteral("abc") + QString::fromUtf8("\xF0\x9F\x98\x80")); // a face past the limit
    EXPECT_EQ(cut->text(), QStringLiteral("abc"));
    delete cut;
}

TEST_F(KitPieces, TextAreaHardStopKeepsWhatFitsWhereItWasPutWithTheCaretAfterIt)
{
    enum class Way { type, paste, inputMethod };
    struct Case
    {
        const char* name;
        QString before;
        int caret;
        int selectTo; // the caret when nothing is selected
        Way way;
        QString put;
        QString after;
        int caretAfter;
    };
    const QString face = QString::fromUtf8("\xF0\x9F\x98\x80");
    const Case cases[] = {
        {"a paste in the middle keeps its start", u"abcd"_s, 2, 2, Way::paste, u"XYZ"_s, u"abXYcd"_s, 4},
        {"a full field types nothing", u"abcdef"_s, 3, 3, Way::type, u"x"_s, u"abcdef"_s, 3},
        {"a line break counts too", u"abcdef"_s, 6, 6, Way::type, u"\n"_s, u"abcdef"_s, 6},
        {"a pasted selection frees its room", u"abcdef"_s, 2, 4, Way::paste, u"XYZ"_s, u"abXYef"_s, 4},
        {"a pair that does not fit whole stays out", u"abcde"_s, 5, 5, Way::paste, face, u"abcde"_s, 5},
        {"an input method's text is cut where it went", u"abcd"_s, 1, 1, Way::inputMethod, u"XYZ"_s,
         u"aXYbcd"_s, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* area = new QMTextArea(QStringLiteral("Reason"));
        area->setMaxLength(6, QMTextArea::Limit::cut);
        host(area);
        area->setText(c.before);
        area->editor()->setFocus(Qt::OtherFocusReason);
        QTextCursor cursor = area->editor()->textCursor();
        cursor.setPosition(c.caret);
        cursor.setPosition(c.selectTo, QTextCursor::KeepAnchor);
        area->editor()->setTextCursor(cursor);
        QStringList told;
        QObject::connect(area, &QMTextArea::textChanged, area, [&](const QString& t) { told << t; });
        switch (c.way) {
        case Way::type:
            if (c.put == u"\n"_s) QTest::keyClick(area->editor(), Qt::Key_Return);
            else QTest::keyClicks(area->editor(), c.put);
            break;
        case Way::paste: {
            auto* clip = new QMimeData;
            clip->setText(c.put);
            QApplication::clipboard()->setMimeData(clip);
            QTest::keyClick(area->editor(), Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case Way::inputMethod: {
            QInputMethodEvent commit;
            commit.setCommitString(c.put);
            QApplication::sendEvent(area->editor(), &commit);
            break;
        }
        }
        EXPECT_EQ(area->text(), c.after);
        EXPECT_EQ(area->editor()->textCursor().position(), c.caretAfter);
        for (const QString& t : told) EXPECT_LE(t.size(), 6) << "a text past the limit is never told";
        EXPECT_EQ(area->counterText(), QString::number(c.after.size()) + u"/6"_s);
    }

    // A limit far beyond what people write stops there without a counter under the box.
    auto* quiet = new QMTextArea(QStringLiteral("Message"));
    auto* plainArea = new QMTextArea(QStringLiteral("Message"));
    quiet->setMaxLength(2000, QMTextArea::Limit::cut);
    quiet->setCounterShown(false);
    EXPECT_EQ(quiet->counterText(), QString());
    EXPECT_EQ(quiet->heightForWidth(300), plainArea->heightForWidth(300)) << "no footer line is kept for it";
    quiet->setText(QString(2100, QLatin1Char('a')));
    EXPECT_EQ(quiet->text().size(), 2000);
    delete quiet;
    delete plainArea;
}

TEST_F(KitPieces, TextAreaHandsKeysAndPastesToItsOwnerFirst)
{
    auto* area = new QMTextArea(QStringLiteral("Message"));
    host(area);
    area->editor()->setFocus(Qt::OtherFocusReason);
    QList<int> offered;
    area->setKeyHook([&](QKeyEvent* e) {
        if (e->key() != Qt::Key_Control) offered << e->key();
        return e->key() == Qt::Key_Up || e->key() == Qt::Key_Return;
    });
    int submitted = 0;
    QObject::connect(area, &QMTextArea::submitted, area, [&] { ++submitted; });
    QTest::keyClicks(area->editor(), u"ab"_s);
    QTest::keyClick(area->editor(), Qt::Key_Return); // taken: no line break
    QTest::keyClick(area->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(area->text(), u"ab"_s);
    EXPECT_EQ(offered, (QList<int>{Qt::Key_A, Qt::Key_B, Qt::Key_Return, Qt::Key_Return}));
    EXPECT_EQ(submitted, 0) << "a key the owner took is not the field's";
    area->setKeyHook({});
    QTest::keyClick(area->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(submitted, 1);

    // The owner takes the paste (a picture, say) or leaves it to the field; it can paste the
    // text later itself.
    auto* clip = new QMimeData;
    clip->setText(u"cd"_s);
    QApplication::clipboard()->setMimeData(clip);
    bool take = true;
    int asked = 0;
    area->setPasteHook([&] {
        ++asked;
        return take;
    });
    QTest::keyClick(area->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(area->text(), u"ab"_s);
    area->pasteText();
    EXPECT_EQ(area->text(), u"abcd"_s);
    take = false;
    QTest::keyClick(area->editor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(area->text(), u"abcdcd"_s);
    EXPECT_EQ(asked, 2);
}

TEST_F(KitPieces, TextAreaTakesPlainTextLeavesByTabAndSubmitsOnControlReturn)
{
    auto* area = new QMTextArea(QStringLiteral("Message"));
    auto* after = new QMTextField(QStringLiteral("After"));
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->addWidget(area);
    column->addWidget(after);
    host(holder);
    QString submitted;
    QObject::connect(area, &QMTextArea::submitted, area, [&](const QString& t) { submitted = t; });

    area->editor()->setFocus(Qt::OtherFocusReason);
    auto* clip = new QMimeData;
    clip->setHtml(QStringLiteral("<b>Bold</b> <i>words</i>"));
    clip->setText(QStringLiteral("Bold words"));
    QApplication::clipboard()->setMimeData(clip);
    area->editor()->paste();
    EXPECT_EQ(area->text(), QStringLiteral("Bold words"));
    EXPECT_FALSE(area->editor()->document()->toHtml().contains(QStringLiteral("font-weight:700")));

    QTest::keyClick(area->editor(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(submitted, QStringLiteral("Bold words"));
    EXPECT_EQ(area->text(), QStringLiteral("Bold words")) << "Ctrl+Return types no new line";
    QTest::keyClick(area->editor(), Qt::Key_Tab);
    EXPECT_TRUE(after->lineEdit()->hasFocus()) << "Tab leaves the field";
    EXPECT_EQ(area->text(), QStringLiteral("Bold words"));
}

TEST_F(KitPieces, TextAreaSheet)
{
    const auto sections = [] {
        auto* resting = new QMTextArea(QStringLiteral("Instructions"), QStringLiteral("What candidates read first"));
        resting->setHelperText(QStringLiteral("Shown at the top of every paper."));
        auto* filled = new QMTextArea(QStringLiteral("Description"));
        filled->setMaxLength(300);
        filled->setText(QStringLiteral("Small-group physics and chemistry for the final year.\nWeekly mock papers, "
                                       "marked within two days, with a call to go through them."));
        auto* error = new QMTextArea(QStringLiteral("Outline text"));
        error->setLines(2, 4);
        error->setErrorText(QStringLiteral("Paste the outline first."));
        auto* over = new QMTextArea(QStringLiteral("Bio"));
        over->setLines(2, 4);
        over->setMaxLength(40);
        over->setText(QStringLiteral("Teaching A-level physics since 2015, examiner for two boards."));
        auto* readOnly = new QMTextArea(QStringLiteral("Notes"));
        readOnly->setLines(1, 3);
        readOnly->setText(QStringLiteral("Bring the lab book."));
        readOnly->setReadOnly(true);
        auto* focused = new QMTextArea(QStringLiteral("Message"));
        focused->setLines(2, 4);
        QTimer::singleShot(0, focused, [focused] { focused->editor()->setFocus(Qt::TabFocusReason); });
        const auto pair = [](QWidget* a, QWidget* b) {
            auto* row = new QWidget;
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(16);
            layout->addWidget(a, 1, Qt::AlignTop);
            layout->addWidget(b, 1, Qt::AlignTop);
            return row;
        };
        return std::vector<SheetSection>{
            {QStringLiteral("Resting with a helper · with text and a counter"), pair(resting, filled)},
            {QStringLiteral("Error · over its maximum"), pair(error, over)},
            {QStringLiteral("Read-only · focused"), pair(readOnly, focused)},
        };
    };
    for (Brightness b : kBothThemes)
        for (QSize size : test::kSheetSizes) {
            const auto r = test::shootSheet(QStringLiteral("text-area"), b, size, sections);
            EXPECT_TRUE(r.fits) << r.path.toStdString();
            EXPECT_TRUE(test::hasInk(r.image));
        }
}

// ---- the destructive role ----

class MenuProbe : public QMMenu
{
public:
    QColor textOf(const QAction* action) const
    {
        QStyleOptionMenuItem option;
        initStyleOption(&option, action);
        return option.palette.color(QPalette::Text);
    }
};

TEST_F(KitPieces, DestructiveRoleMarksButtonsMenuEntriesAndConfirmations)
{
    for (Brightness b : kBothThemes) {
        ThemeHost::instance().setBrightness(b);
        QMButton remove(QStringLiteral("Remove"), [] {}, QMButtonVariant::secondary);
        EXPECT_FALSE(isDestructive(&remove));
        remove.setDestructive(true);
        EXPECT_TRUE(isDestructive(&remove));
        QMIconButton bin(QMIconKind::deleteOutline, QStringLiteral("Delete"));
        bin.setDestructive(true);
        EXPECT_TRUE(isDestructive(&bin));

        MenuProbe menu;
        QAction* plain = menu.addAction(QStringLiteral("Report"));
        QAction* del = addDestructiveAction(&menu, QMIconKind::deleteOutline, QStringLiteral("Delete"));
        EXPECT_TRUE(isDestructive(del));
        EXPECT_FALSE(isDestructive(plain));
        EXPECT_EQ(menu.textOf(del), errorTextColor(b));
        EXPECT_NE(menu.textOf(plain), errorTextColor(b));

        auto request = ConfirmDialogRequest::destructiveAction(
            QStringLiteral("Delete this event?"), QStringLiteral("It goes for everyone."), QStringLiteral("Delete"),
            QMIconKind::deleteOutline);
        EXPECT_EQ(request.cancelLabel, QStringLiteral("Cancel"));
        QMConfirmDialogCard card(request);
        auto* confirm = card.findChild<QMButton*>(QStringLiteral("dialog-confirm"));
        ASSERT_NE(confirm, nullptr);
        EXPECT_TRUE(isDestructive(confirm));
        EXPECT_EQ(confirm->iconKind(), QMIconKind::deleteOutline);
        EXPECT_FALSE(isDestructive(card.findChild<QMButton*>(QStringLiteral("dialog-cancel"))));

        ConfirmDialogRequest ordinary;
        ordinary.confirmLabel = QStringLiteral("Send");
        QMConfirmDialogCard sendCard(ordinary);
        EXPECT_FALSE(isDestructive(sendCard.findChild<QMButton*>(QStringLiteral("dialog-confirm"))));
    }
}

TEST_F(KitPieces, DestructiveSheet)
{
    const auto sections = [] {
        auto* row = new QWidget;
        auto* buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        auto add = [buttons](const QString& label, QMButtonVariant variant, QMIconKind icon) {
            auto* b = new QMButton(label, [] {}, variant);
            b->setIconKind(icon);
            b->setDestructive(true);
            buttons->addWidget(b);
        };
        add(QStringLiteral("Delete class"), QMButtonVariant::primary, QMIconKind::deleteOutline);
        add(QStringLiteral("Close early"), QMButtonVariant::secondary, QMIconKind::block);
        add(QStringLiteral("Leave"), QMButtonVariant::text, QMIconKind::logout);
        auto* bin = new QMIconButton(QMIconKind::deleteOutline, QStringLiteral("Delete"));
        bin->setDestructive(true);
        buttons->addWidget(bin);
        buttons->addStretch(1);
        auto* card = new QMConfirmDialogCard(ConfirmDialogRequest::destructiveAction(
            QStringLiteral("Delete this event?"),
            QStringLiteral("It goes from the timetable of everyone it was shared with."), QStringLiteral("Delete"),
            QMIconKind::deleteOutline));
        auto* cardRow = new QWidget;
        auto* cardLayout = new QHBoxLayout(cardRow);
        cardLayout->setContentsMargins(0, 0, 0, 0);
        cardLayout->addWidget(card);
        cardLayout->addStretch(1);
        return std::vector<SheetSection>{{QStringLiteral("Buttons in the role"), row},
                                         {QStringLiteral("A destructive confirmation"), cardRow}};
    };
    for (Brightness b : kBothThemes)
        for (QSize size : test::kSheetSizes) {
            const auto r = test::shootSheet(QStringLiteral("destructive"), b, size, sections);
            EXPECT_TRUE(r.fits) << r.path.toStdString();
        }
}

// ---- the segmented control for choosing views ----

TEST_F(KitPieces, SegmentsCarryCountsAndKeepRoomForTheirTick)
{
    auto* views = new QMSegmented({{QStringLiteral("reports"), QStringLiteral("Reports")},
                                   {QStringLiteral("people"), QStringLiteral("People")}},
                                  QStringLiteral("views"));
    views->setCurrent(QStringLiteral("reports"));
    host(views);
    QAbstractButton* reports = views->segment(QStringLiteral("reports"));
    const int bare = reports->minimumSizeHint().width();
    views->setCount(QStringLiteral("reports"), 3);
    EXPECT_EQ(reports->accessibleName(), QStringLiteral("Reports, 3"));
    EXPECT_GT(reports->minimumSizeHint().width(), bare) << "the count takes room of its own";
    views->setCount(QStringLiteral("reports"), std::nullopt);
    EXPECT_EQ(reports->accessibleName(), QStringLiteral("Reports"));
    // The chosen look (and its tick) needs no more room than the segment asks for at least, so
    // every place that shows the control marks its choice the same way.
    QAbstractButton* people = views->segment(QStringLiteral("people"));
    const int peopleLeast = people->minimumSizeHint().width();
    views->setCurrent(QStringLiteral("people"));
    EXPECT_EQ(people->minimumSizeHint().width(), peopleLeast) << "choosing a segment does not widen it";
}

// ---- overlays that fit the window ----

class OverlayHost : public QWidget
{
public:
    explicit OverlayHost(QSize size)
    {
        resize(size);
        layer = std::make_unique<OverlayLayer>(this, nullptr);
        layer->setOverlayStyleSheet(overlayStyleSheet(activeTheme()));
        show();
        settle();
    }
    QFrame* card(const char* name) const { return findChild<QFrame*>(QString::fromLatin1(name)); }
    std::unique_ptr<OverlayLayer> layer;
};

QWidget* tallBody(int rows)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < rows; ++i) {
        auto* field = new QMTextField(QStringLiteral("Choice %1").arg(i + 1));
        column->addWidget(field);
    }
    return body;
}

QMOverlayScaffold* scaffold(QWidget* body, QMButton** mainOut)
{
    auto* cancel = new QMButton(QStringLiteral("Cancel"), [] {}, QMButtonVariant::text);
    auto* main = new QMButton(QStringLiteral("Start poll"), [] {});
    main->setObjectName(QStringLiteral("main-action"));
    *mainOut = main;
    return new QMOverlayScaffold(QStringLiteral("New poll"), body, QMOverlayScaffold::actionRow({cancel, main}));
}

TEST_F(KitPieces, ASheetTallerThanTheWindowKeepsItsActionInViewAndScrollsItsBody)
{
    for (QSize size : {QSize(1280, 720), QSize(600, 900)}) {
        OverlayHost window(size);
        QMButton* main = nullptr;
        auto shown = window.layer->showBottomSheet<bool>(
            [&](OverlayResult<bool>) -> QWidget* { return scaffold(tallBody(20), &main); });
        settle();
        QFrame* card = window.card("qmBottomSheet");
        ASSERT_NE(card, nullptr);
        EXPECT_LE(card->geometry().bottom(), size.height());
        EXPECT_GE(card->geometry().top(), 0);
        const QRect mainInWindow(main->mapTo(&window, QPoint(0, 0)), main->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(mainInWindow)) << size.width();
        EXPECT_TRUE(card->geometry().contains(mainInWindow)) << size.width();
        auto* scaffoldWidget = card->findChild<QMOverlayScaffold*>();
        ASSERT_NE(scaffoldWidget, nullptr);
        EXPECT_TRUE(scaffoldWidget->bodyScroll()->verticalScrollBar()->isVisible()) << "only the body scrolls";
        EXPECT_TRUE(scaffoldWidget->titleLabel()->isVisible());
        window.layer->dismissAll();
        settle(); // the task that waited on it ends here
    }
}

TEST_F(KitPieces, AScrollingSheetBodyLeavesTheSheetsSurfaceShowing)
{
    // A filled content would paint the window's colour as a panel inside the sheet's card.
    QMSheetBody body(new QWidget, true);
    ASSERT_NE(body.scrollArea(), nullptr);
    ASSERT_NE(body.scrollArea()->widget(), nullptr);
    EXPECT_FALSE(body.scrollArea()->widget()->autoFillBackground());
    EXPECT_FALSE(body.scrollArea()->viewport()->autoFillBackground());
}

TEST_F(KitPieces, AShortSheetTakesItsContentsHeightAndGrowsWhenItsContentDoes)
{
    OverlayHost window(QSize(1280, 720));
    QMButton* main = nullptr;
    QWidget* body = tallBody(2);
    auto shown = window.layer->showBottomSheet<bool>(
        [&](OverlayResult<bool>) -> QWidget* { return scaffold(body, &main); });
    settle();
    QFrame* card = window.card("qmBottomSheet");
    ASSERT_NE(card, nullptr);
    const int before = card->height();
    EXPECT_LT(before, 400);
    EXPECT_FALSE(card->findChild<QMOverlayScaffold*>()->bodyScroll()->verticalScrollBar()->isVisible());
    body->layout()->addWidget(new QMTextField(QStringLiteral("Choice 3")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return card->height() > before; }));
    window.layer->dismissAll();
    settle(); // the task that waited on it ends here
}

TEST_F(KitPieces, ADialogWidensForContentThatNeedsItButNeverPastTheWindow)
{
    for (QSize size : {QSize(1280, 720), QSize(600, 900)}) {
        OverlayHost window(size);
        QMButton* main = nullptr;
        auto* wide = new QWidget;
        wide->setMinimumWidth(620);
        auto shown = window.layer->showDialog<bool>(
            [&](OverlayResult<bool>) -> QWidget* { return scaffold(wide, &main); });
        settle();
        QFrame* card = window.card("qmDialogCard");
        ASSERT_NE(card, nullptr);
        EXPECT_GE(card->geometry().left(), 0);
        EXPECT_LE(card->geometry().right(), size.width());
        if (size.width() > 700) {
            EXPECT_GE(card->width(), 620) << "the dialog takes the width its content needs";
        }
        EXPECT_TRUE(card->geometry().contains(QRect(main->mapTo(&window, QPoint(0, 0)), main->size())));
        window.layer->dismissAll();
        settle(); // the task that waited on it ends here
    }
}

TEST_F(KitPieces, ActionsStackWithTheMainOneFirstWhenTheyDoNotFitSideBySide)
{
    auto* cancel = new QMButton(QStringLiteral("Keep editing"), [] {}, QMButtonVariant::text);
    auto* main = new QMButton(QStringLiteral("Discard the changes"), [] {});
    QWidget* row = QMOverlayScaffold::actionRow({cancel, main});
    host(row, 600);
    EXPECT_EQ(main->geometry().center().y(), cancel->geometry().center().y()) << "side by side where they fit";
    EXPECT_LT(cancel->x(), main->x());
    _window->setFixedWidth(180);
    settle();
    EXPECT_LT(main->y(), cancel->y()) << "stacked, the main action on top";
    EXPECT_EQ(main->width(), row->width());
}

// How many pixels of `area` lie within `tolerance` (per channel) of `color`.
int pixelsNear(const QImage& image, const QRect& area, const QColor& color, int tolerance = 40)
{
    int n = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance &&
                std::abs(c.green() - color.green()) <= tolerance &&
                std::abs(c.blue() - color.blue()) <= tolerance)
                ++n;
        }
    return n;
}

QImage grabbed(QWidget* w) { return w->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

TEST_F(KitPieces, AFieldInASheetOrADialogDrawsItsLabelHintAndColoursAsOnAPage)
{
    // The overlays' style sheet must not reach into a field: an empty field shows its resting
    // label on the field's own fill, a focused one its hint and focused border, a filled one its
    // text, in both themes and in both kinds of overlay.
    for (Brightness b : kBothThemes)
        for (bool sheet : {true, false}) {
            ThemeHost::instance().setBrightness(b);
            const AppTheme& t = activeTheme();
            const std::string where = std::string(test::themeName(b)) + (sheet ? " sheet" : " dialog");
            OverlayHost window(QSize(900, 700));
            QMTextField* empty = nullptr;
            QMTextField* hinted = nullptr;
            QMTextField* filled = nullptr;
            QMDropdown* dropdown = nullptr;
            QMTimePicker* time = nullptr;
            auto build = [&](OverlayResult<bool>) -> QWidget* {
                auto* body = new QWidget;
                auto* column = new QVBoxLayout(body);
                auto* first = new QMButton(
                    QStringLiteral("Before"), [] {}, QMButtonVariant::text);
                column->addWidget(first); // takes the overlay's first focus
                empty = new QMTextField(QStringLiteral("Course title"));
                hinted = new QMTextField(QStringLiteral("Code"), QStringLiteral("MATH 101"));
                filled = new QMTextField(QStringLiteral("Room"));
                filled->setText(QStringLiteral("WWWWWW"));
                for (QMTextField* f : {empty, hinted, filled})
                    column->addWidget(f);
                dropdown = new QMDropdown(QStringLiteral("Stage"));
                dropdown->setOptions({{u"one"_s, u"WWWWWW"_s}});
                column->addWidget(dropdown);
                time = new QMTimePicker;
                time->setMinimumHeight(200);
                column->addWidget(time);
                return body;
            };
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            auto shown =
                sheet ? window.layer->showBottomSheet<bool>(build) : window.layer->showDialog<bool>(build);
            settle();
            ASSERT_NE(empty, nullptr);

            const QRect editArea = empty->lineEdit()->geometry();
            const QImage rest = grabbed(empty);
            EXPECT_GT(pixelsNear(rest, editArea, QMTagColorsOf::secondaryText(t)), 20)
                << where << ": the resting label is drawn";
            const QPoint inside(editArea.right() - 4, editArea.center().y());
            EXPECT_EQ(pixelsNear(rest, QRect(inside, QSize(1, 1)), t.input.fill, 2), 1)
                << where << ": the box shows the field's own fill, not a panel";

            hinted->lineEdit()->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([&] { return hinted->labelFloats(); })) << where;
            const QImage focused = grabbed(hinted);
            QColor hint = t.textTheme.bodyLarge.color;
            hint.setAlpha(hint.alpha() / 2);
            const QColor hintOnFill = QColor::fromRgbF((hint.redF() + t.input.fill.redF()) / 2,
                                                       (hint.greenF() + t.input.fill.greenF()) / 2,
                                                       (hint.blueF() + t.input.fill.blueF()) / 2);
            EXPECT_GT(pixelsNear(focused, hinted->lineEdit()->geometry(), hintOnFill, 30), 10)
                << where << ": the hint shows in a focused empty field";
            EXPECT_GT(pixelsNear(focused, QRect(0, 0, focused.width(), focused.height()),
                                 t.input.focusedBorder, 10),
                      focused.width())
                << where << ": the focused border";

            const QImage text = grabbed(filled);
            EXPECT_GT(pixelsNear(text, filled->lineEdit()->geometry(), t.textTheme.bodyLarge.color), 20)
                << where << ": the text in the theme's text colour";

            // The drop-down and the time picker's field draw their own box on the field's fill.
            const QImage chosen = grabbed(dropdown);
            EXPECT_EQ(
                pixelsNear(chosen, QRect(chosen.width() / 2, chosen.height() / 2, 1, 1), t.input.fill, 2), 1)
                << where;
            EXPECT_GT(pixelsNear(chosen, chosen.rect(), t.colorScheme.onSurface), 20) << where;
            const QImage typed = grabbed(time->field());
            EXPECT_EQ(pixelsNear(typed, QRect(typed.width() - 8, typed.height() / 2, 1, 1), t.input.fill, 2),
                      1)
                << where;
            const QRect hintArea(0, 4, typed.width() / 2, typed.height() - 8);
            EXPECT_GT(hintArea.width() * hintArea.height() - pixelsNear(typed, hintArea, t.input.fill, 40),
                      10)
                << where << ": the time picker's hint";
            window.layer->dismissAll();
            settle();
        }
}

TEST_F(KitPieces, OverlaySheet)
{
    // A dialog and a sheet at each window size, both themes.
    for (Brightness b : kBothThemes)
        for (QSize size : test::kSheetSizes) {
            ThemeHost::instance().setBrightness(b);
            OverlayHost window(size);
            window.setAutoFillBackground(true);
            QPalette palette = window.palette();
            palette.setColor(QPalette::Window, activeTheme().scaffoldBackground);
            window.setPalette(palette);
            QMButton* main = nullptr;
            auto sheet = window.layer->showBottomSheet<bool>(
                [&](OverlayResult<bool>) -> QWidget* { return scaffold(tallBody(14), &main); });
            settle();
            const QString path = QDir(test::shotsDir())
                                     .filePath(QStringLiteral("kit-overlay-%1-%2x%3.png")
                                                   .arg(QLatin1String(test::themeName(b)))
                                                   .arg(size.width())
                                                   .arg(size.height()));
            EXPECT_TRUE(window.grab().save(path));
            window.layer->dismissAll();
            settle(); // the task that waited on it ends here
        }
}

// ---- shared looks ----

// Remembers whether its last focus counted as keyboard focus (what draws the ring).
class FocusProbe : public QWidget
{
public:
    FocusProbe()
    {
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(40, 20);
        trackFocusMoves();
    }
    bool ring = false;

protected:
    void focusInEvent(QFocusEvent* e) override
    {
        ring = isKeyboardFocus(e);
        QWidget::focusInEvent(e);
    }
};

TEST_F(KitPieces, FocusQtMovesOnByItselfDrawsNoRing)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    auto* first = new FocusProbe;
    auto* second = new FocusProbe;
    auto* third = new FocusProbe;
    column->addWidget(first);
    column->addWidget(second);
    column->addWidget(third);
    host(holder);

    third->setFocus(Qt::MouseFocusReason);
    EXPECT_FALSE(third->ring);
    first->setFocus(Qt::TabFocusReason); // a test or the keyboard focusing something: a ring
    EXPECT_TRUE(first->ring);
    first->hide(); // the focused control gives way: Qt moves on with the Tab reason
    ASSERT_TRUE(second->hasFocus());
    EXPECT_FALSE(second->ring);
    second->setEnabled(false); // a control turning busy does the same
    ASSERT_TRUE(third->hasFocus());
    EXPECT_FALSE(third->ring);
    second->setEnabled(true);
    QTest::keyClick(third, Qt::Key_Backtab, Qt::ShiftModifier); // a real Tab press still rings
    ASSERT_TRUE(second->hasFocus());
    EXPECT_TRUE(second->ring);
}

double luminance(const QColor& c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(KitPieces, CautionTextReadsOnThePageAndTheCardInBothThemes)
{
    for (Brightness b : kBothThemes) {
        ThemeHost::instance().setBrightness(b);
        const AppTheme& t = activeTheme();
        EXPECT_GE(contrast(cautionTextColor(b), t.scaffoldBackground), 4.5) << test::themeName(b);
        EXPECT_GE(contrast(cautionTextColor(b), t.card.color), 4.5) << test::themeName(b);
    }
}

TEST_F(KitPieces, AnEmptyProgressTrackIsDimOnDarkPages)
{
    // An empty bar on a dark card must not read as a full bright one.
    ThemeHost::instance().setBrightness(Brightness::dark);
    QMProgressBar bar(0.0);
    bar.resize(200, bar.sizeHint().height());
    const QImage image = bar.grab().toImage();
    const QColor track = image.pixelColor(100, image.height() / 2);
    EXPECT_LT(contrast(track, activeTheme().card.color), 2.0) << track.name().toStdString();
    EXPECT_GT(contrast(QColor::fromRgba(colors::brandBlue), track), 2.0) << "the fill still stands out";
    ThemeHost::instance().setBrightness(Brightness::light);
}

// The strongest contrast any pixel of `area` in `image` has against `ground`: text drawn there
// in a readable ink reaches 4.5.
double inkContrast(const QImage& image, const QRect& area, const QColor& ground)
{
    double best = 1;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrast(image.pixelColor(x, y), ground));
    return best;
}

TEST_F(KitPieces, DialogsAndPickersShareOneSurfacePerTheme)
{
    for (Brightness b : kBothThemes) {
        ThemeHost::instance().setBrightness(b);
        const QColor surface = activeTheme().dialogSurface();
        if (b == Brightness::light) {
            EXPECT_EQ(surface, QColor(Qt::white)) << "light dialogs are white";
        }

        OverlayHost window(QSize(800, 600));
        auto shown = window.layer->showDialog<bool>([](OverlayResult<bool>) -> QWidget* {
            auto* blank = new QWidget;
            blank->setFixedSize(320, 160);
            return blank;
        });
        settle();
        QFrame* card = window.card("qmDialogCard");
        ASSERT_NE(card, nullptr);
        const QImage dialog = card->grab().toImage();
        EXPECT_EQ(dialog.pixelColor(dialog.width() / 2, dialog.height() / 2), surface) << test::themeName(b);
        window.layer->dismissAll();
        settle();

        auto* blank = new QWidget;
        blank->setFixedSize(280, 120);
        QMPickerCard picker(u"End date"_s, blank);
        picker.resize(picker.sizeHint());
        const QImage image = picker.grab().toImage();
        EXPECT_EQ(image.pixelColor(3, image.height() / 2), surface) << test::themeName(b);
    }
}

TEST_F(KitPieces, ASelectedListRowAndItsCountReadInBothThemes)
{
    for (Brightness b : kBothThemes) {
        ThemeHost::instance().setBrightness(b);
        auto* count = QMListTile::count(132);
        auto* tile = new QMListTile(nullptr, u"All topics"_s, std::nullopt, count, [] {});
        tile->setProperty("selected", true); // as a picker marks its current row
        EXPECT_TRUE(tile->isSelected());
        host(tile, 420);
        settle();
        const QColor tint = activeTheme().colorScheme.secondaryContainer;
        const QImage image = tile->grab().toImage();
        EXPECT_EQ(image.pixelColor(4, image.height() / 2), tint) << "the row shows as chosen";
        const QRect title(tile->titleLabel()->mapTo(tile, QPoint(0, 0)), tile->titleLabel()->size());
        const QRect number(count->mapTo(tile, QPoint(0, 0)), count->size());
        EXPECT_GE(inkContrast(image, title, tint), 4.5) << test::themeName(b);
        EXPECT_GE(inkContrast(image, number, tint), 4.5) << test::themeName(b);
    }
}

TEST_F(KitPieces, AFieldThatCannotBeChangedLooksSoInBothThemes)
{
    for (Brightness b : kBothThemes) {
        ThemeHost::instance().setBrightness(b);
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, activeTheme().scaffoldBackground);
        page.setPalette(palette);
        auto* column = new QVBoxLayout(&page);
        auto* editable = new QMTextField(u"Title"_s);
        auto* locked = new QMTextField(u"Title"_s);
        for (QMTextField* field : {editable, locked}) {
            field->setText(u"Group revision"_s);
            column->addWidget(field);
        }
        locked->setEnabled(false);
        page.resize(360, 200);
        page.show();
        settle();
        const QImage image = page.grab().toImage();
        const auto fill = [&](QMTextField* field) {
            return image.pixelColor(field->mapTo(&page, QPoint(field->width() - 8, field->height() / 2)));
        };
        const auto value = [&](QMTextField* field) {
            const QRect area(field->lineEdit()->mapTo(&page, QPoint(0, 0)), field->lineEdit()->size());
            return inkContrast(image, area, fill(field));
        };
        EXPECT_GE(contrast(fill(editable), fill(locked)), 1.1)
            << "the locked box stands apart, " << test::themeName(b);
        EXPECT_LT(value(locked), value(editable)) << "its value is quieter, " << test::themeName(b);
        EXPECT_GE(value(locked), 3.0) << "and still reads, " << test::themeName(b);
    }
}

TEST_F(KitPieces, AChosenChipLooksTheSameWhateverItsKind)
{
    for (Brightness b : kBothThemes) {
        ThemeHost::instance().setBrightness(b);
        QMChoiceChip choice(u"Balanced"_s);
        QMChoiceChip filter(u"Balanced"_s);
        filter.setKind(QMChipKind::filter);
        for (QMChoiceChip* chip : {&choice, &filter}) {
            chip->setSelected(true);
            chip->resize(chip->sizeHint());
        }
        EXPECT_EQ(choice.sizeHint(), filter.sizeHint()) << "both make room for the tick";
        EXPECT_TRUE(choice.grab().toImage() == filter.grab().toImage()) << test::themeName(b);
    }
}

TEST_F(KitPieces, IconsPaintedOnScreenFromTheirCacheMatchTheirStrokes)
{
    // On a pixmap (as on a widget) an icon comes from the pixmap cache; on an image its paths are
    // stroked. Both must give the same picture, at whole and half pixels, at either pixel ratio,
    // and a colour or size asked for later must not be served an earlier one's pixmap.
    struct Case
    {
        QMIconKind kind;
        QRectF rect;
        QColor color;
        qreal ratio;
    };
    const std::vector<Case> cases = {
        {QMIconKind::checkCircle, QRectF(3, 5, 24, 24), QColor(0x1a, 0x73, 0xe8), 1.0},
        {QMIconKind::checkCircle, QRectF(3, 5, 24, 24), QColor(0xd9, 0x30, 0x25), 1.0},
        {QMIconKind::checkCircle, QRectF(3, 5, 18, 18), QColor(0xd9, 0x30, 0x25), 1.0},
        {QMIconKind::flag, QRectF(2.5, 4.5, 20, 20), Qt::black, 1.0},
        {QMIconKind::deleteOutline, QRectF(4, 2, 16, 16), QColor(0x20, 0x20, 0x20), 2.0},
    };
    for (const Case& c : cases) {
        const QSize size(40, 40);
        QPixmap onScreen(size * c.ratio);
        onScreen.setDevicePixelRatio(c.ratio);
        onScreen.fill(Qt::transparent);
        QImage stroked(size * c.ratio, QImage::Format_ARGB32_Premultiplied);
        stroked.setDevicePixelRatio(c.ratio);
        stroked.fill(Qt::transparent);
        // The stroked side is drawn where the cache puts it: on whole device pixels.
        const QPointF snapped(std::round(c.rect.x() * c.ratio) / c.ratio, std::round(c.rect.y() * c.ratio) / c.ratio);
        for (int pass = 0; pass < 2; ++pass) { // the second pass is served from the cache
            onScreen.fill(Qt::transparent);
            QPainter p(&onScreen);
            paintIcon(p, c.kind, c.rect, c.color);
        }
        {
            QPainter p(&stroked);
            paintIcon(p, c.kind, QRectF(snapped, c.rect.size()), c.color);
        }
        const QImage cached = onScreen.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        int worst = 0;
        for (int y = 0; y < cached.height(); ++y)
            for (int x = 0; x < cached.width(); ++x) {
                const QRgb a = cached.pixel(x, y);
                const QRgb b = stroked.pixel(x, y);
                worst = std::max({worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                                  std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            }
        EXPECT_LE(worst, 3) << "icon " << int(c.kind) << " at " << c.rect.x() << "," << c.rect.y() << " ratio "
                            << c.ratio << " colour " << c.color.name().toStdString();
    }
}

TEST_F(KitPieces, AnEmptyStatesSentenceStaysOnOneLineWhereThePageHasRoom)
{
    auto* state = new QMEmptyState(QString(), QMIconKind::errorOutline, QStringLiteral("Retry"), [] {});
    host(state, 600);
    state->messageLabel()->setText(QStringLiteral("The timetable is down."));
    settle();
    const int oneLine = QFontMetrics(state->messageLabel()->font()).height();
    EXPECT_LT(state->messageLabel()->height(), 2 * oneLine) << "one line, not the button's width";
    EXPECT_GT(state->messageLabel()->width(), state->actionButton()->width());

    state->messageLabel()->setText(QString(30, QLatin1Char('x')).replace(QLatin1Char('x'), QStringLiteral("word ")));
    settle();
    EXPECT_LE(state->messageLabel()->width(), 600);
    EXPECT_GT(state->messageLabel()->width(), 400) << "a long sentence wraps at the page's width";
}

TEST_F(KitPieces, AnEmptyStatesSentenceNarrowerThanItsMeasureShowsEveryLine)
{
    // Two lines at the full measure, more in a narrow window: the sentence gets the height of the
    // lines it wraps to at the width it is given, and the button stays under the last of them.
    const QString sentence = QStringLiteral(
        "Senior Exam 2026 · English has no format yet. Capture its papers, sections and timing once, and "
        "anyone can practise with papers shaped like the real exam.");
    for (const int width : {600, 420, 320}) {
        SCOPED_TRACE(width);
        auto* state = new QMEmptyState(sentence, QMIconKind::article, QStringLiteral("Create format"), [] {});
        host(state, width);
        settle();
        QLabel* message = state->messageLabel();
        EXPECT_GE(message->height(), message->heightForWidth(message->width()));
        EXPECT_LE(message->width(), width);
        EXPECT_GE(state->actionButton()->y(), message->geometry().bottom());
    }
}

TEST(WordTableTest, GivesTheTablesWordsThenPlainWordsNeverTheKey)
{
    const WordTable table{{{QStringLiteral("PAST_DUE"), QStringLiteral("Payment overdue")},
                           {QStringLiteral("SME_APPROVED"), QStringLiteral("Expert-verified")}}};
    struct Case
    {
        const char* value;
        const char* word;
    };
    for (const Case& c : {Case{"PAST_DUE", "Payment overdue"}, Case{"past_due", "Payment overdue"},
                          Case{"SME_APPROVED", "Expert-verified"}, Case{"KNOWLEDGE_POINT", "Knowledge point"},
                          Case{"IN_PROGRESS", "In progress"}, Case{"inProgress", "In progress"},
                          Case{"SHORT_ANSWER", "Short answer"}, Case{"  ", ""}, Case{"", ""}})
        EXPECT_EQ(table(QString::fromLatin1(c.value)), QString::fromLatin1(c.word)) << c.value;
    const WordTable neutral{{{QStringLiteral("DONE"), QStringLiteral("Done")}}, QStringLiteral("Other")};
    EXPECT_EQ(neutral(QStringLiteral("MYSTERY_STATE")), QStringLiteral("Other"));
    EXPECT_EQ(neutral(QStringLiteral("DONE")), QStringLiteral("Done"));
}

TEST(FormatCountTest, WritesTheNounInTheRightNumber)
{
    EXPECT_EQ(formatCount(1, QStringLiteral("attempt")), QStringLiteral("1 attempt"));
    EXPECT_EQ(formatCount(0, QStringLiteral("attempt")), QStringLiteral("0 attempts"));
    EXPECT_EQ(formatCount(3, QStringLiteral("attempt")), QStringLiteral("3 attempts"));
    EXPECT_EQ(formatCount(2, QStringLiteral("child"), QStringLiteral("children")), QStringLiteral("2 children"));
}

} // namespace
} // namespace qm
