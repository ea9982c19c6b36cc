#include "x_display.h"

#if defined(QM_HAVE_XLIB)
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace qm::test {

bool XDisplay::built() { return true; }

namespace {

Display* asDisplay(void* display) { return static_cast<Display*>(display); }

// A window that went between two requests is not an error here: Xlib's own handler would end
// the process.
int ignoreError(Display*, XErrorEvent*) { return 0; }

} // namespace

XDisplay::XDisplay(const QByteArray& name)
{
    XSetErrorHandler(ignoreError);
    _display = XOpenDisplay(name.constData());
}

XDisplay::~XDisplay()
{
    if (_display) XCloseDisplay(asDisplay(_display));
}

unsigned long XDisplay::shownWindow(const QByteArray& title) const
{
    if (!_display) return 0;
    Display* display = asDisplay(_display);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    unsigned long found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable)
            continue;
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            if (title == QByteArray(name)) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

QSize XDisplay::size(unsigned long window) const
{
    if (!_display || !window) return {};
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(asDisplay(_display), window, &attributes)) return {};
    return {attributes.width, attributes.height};
}

QImage XDisplay::grab(unsigned long window) const
{
    const QSize shown = size(window);
    if (shown.isEmpty()) return {};
    XImage* image = XGetImage(asDisplay(_display), window, 0, 0, unsigned(shown.width()),
                              unsigned(shown.height()), AllPlanes, ZPixmap);
    if (!image) return {};
    QImage picture;
    // The private display's 24-bit screen keeps each pixel in 32 bits, as QImage's RGB32 does.
    if (image->bits_per_pixel == 32)
        picture = QImage(reinterpret_cast<const uchar*>(image->data), image->width, image->height,
                         image->bytes_per_line, QImage::Format_RGB32)
                      .copy();
    XDestroyImage(image);
    return picture;
}

bool XDisplay::askToClose(unsigned long window) const
{
    if (!_display || !window) return false;
    Display* display = asDisplay(_display);
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    return sent != 0;
}

} // namespace qm::test
#else
namespace qm::test {

// Built without Xlib's headers: no display opens.
bool XDisplay::built() { return false; }
XDisplay::XDisplay(const QByteArray&) {}
XDisplay::~XDisplay() = default;
unsigned long XDisplay::shownWindow(const QByteArray&) const { return 0; }
QSize XDisplay::size(unsigned long) const { return {}; }
QImage XDisplay::grab(unsigned long) const { return {}; }
bool XDisplay::askToClose(unsigned long) const { return false; }

} // namespace qm::test
#endif
