#pragma once
// AuthPage: the frame of the account pages before sign-in, on the one page frame: no global
// actions, a back arrow only where the page asks for one (or a leading button of its own), and
// a scrolled column at most 420 points wide, centred, 16 points between its widgets. The page
// adds its widgets with add().
//
//   auto* page = new qm::AuthPage(u"forgot-password"_s, {.title = u"Forgot password"_s, .back = true}, this);
//   page->add(heading);
//   page->add(field);
//   page->add(back, Qt::AlignHCenter);
//   qm::layout::Column{page}.spacing(qm::Space::none).attachTo(this);
#include "app/core/screen/screen_page.h"

namespace qm {

struct AuthPageOptions
{
    QString title = {};
    // The back arrow while the navigator can go back.
    bool back = false;
    // A leading button of the page's own instead.
    QWidget* leading = nullptr;
};

class AuthPage : public ScreenPage
{
    Q_OBJECT
public:
    static constexpr int maxColumnWidth = 420;
    static constexpr Space gap = Space::l;

    // The page is named "<key>-page".
    AuthPage(const QString& key, AuthPageOptions options, QWidget* parent = nullptr);

    void add(QWidget* widget, Qt::Alignment alignment = {});
    // A fixed gap before the next widget (beside the usual one).
    void addGap(int pixels);
};

} // namespace qm
