#pragma once
// A client of an X display, for the tests that run the host program on a private one: finds the
// program's window and asks it to close as a window manager's close button does. Xlib stays in
// x_display.cpp (its macros clash with Qt's and GoogleTest's names).
//
//   qm::test::XDisplay display(":42");
//   const unsigned long window = display.shownWindow("Quillmere");  // 0 while none is shown
//   display.askToClose(window);                                      // WM_DELETE_WINDOW
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace qm::test {

class XDisplay
{
public:
    explicit XDisplay(const QByteArray& name);
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // False when the tests were built without Xlib's headers: then no display opens.
    static bool built();
    bool isOpen() const { return _display != nullptr; }
    // A top-level window titled `title` that is on the screen (mapped and viewable), or 0.
    unsigned long shownWindow(const QByteArray& title) const;
    // The window's size, empty when there is no such window.
    QSize size(unsigned long window) const;
    // What the window shows now (a null image when it cannot be read).
    QImage grab(unsigned long window) const;
    // Sends the window the window manager's close request: a WM_PROTOCOLS client message naming
    // WM_DELETE_WINDOW. False when it could not be sent.
    bool askToClose(unsigned long window) const;

private:
    void* _display = nullptr;
};

} // namespace qm::test
