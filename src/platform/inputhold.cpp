#include "inputhold.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QInputEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <memory>

namespace {
enum class Input { None, Key, Press, DoubleClick, Release, Pointer };

// What kind of user input an event is, for the hold.  A move with a button
// down belongs to a click (it drags a selection, a scroll bar); a move
// without one only tells where the pointer is.
Input inputKind(const QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent*>(e)->buttons() == Qt::NoButton ? Input::None : Input::Pointer;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return Input::Key;
    case QEvent::MouseButtonPress:
        return Input::Press;
    case QEvent::MouseButtonDblClick:
        return Input::DoubleClick;
    case QEvent::MouseButtonRelease:
        return Input::Release;
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return Input::Pointer;
    default:
        return Input::None;
    }
}

quint64 timestampOf(const QEvent* e)
{
    return e->isInputEvent() ? static_cast<const QInputEvent*>(e)->timestamp() : 0;
}

// The modal dialog that takes the user's input now, if any (a program
// without widgets has none).
QWidget* activeModal()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeModalWidget() : nullptr;
}

// Whether a modal dialog stands over the receiver's window, so that the
// window system would not give it input now.
bool blockedByModal(QObject* receiver)
{
    QWidget* modal = activeModal();
    if (!modal)
        return false;
    if (auto* w = qobject_cast<QWidget*>(receiver))
        return w->window() != modal->window();
    if (auto* w = qobject_cast<QWindow*>(receiver))
        return w != modal->window()->windowHandle();
    return false;
}

// The one queue of held input of the application.
class HeldInput : public QObject {
public:
    static HeldInput* instance()
    {
        static QPointer<HeldInput> held;
        if (!held && QCoreApplication::instance()) {
            held = new HeldInput(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(held);
        }
        return held;
    }

    void begin()
    {
        if (!busy())
            modalAtStart_ = activeModal();
        ++holds_;
        showBusyCursor();
    }

    void end()
    {
        --holds_;
        showBusyCursor();
        if (holds_ == 0 && !queue_.empty() && !delivering_)
            postRelease();
    }

    bool busy() const { return holds_ > 0 || !queue_.empty(); }

protected:
    bool eventFilter(QObject* receiver, QEvent* e) override
    {
        if (e->type() == QEvent::WindowBlocked || e->type() == QEvent::WindowUnblocked) {
            showBusyCursor(); // a dialog came or went during the wait
            return false;
        }
        // Only what the window system delivers is held or dropped: what this
        // queue hands on, and what widgets pass on among themselves, goes
        // through.
        const Input kind = e->spontaneous() ? inputKind(e) : Input::None;
        if (kind == Input::None)
            return false;
        // A window hands a mouse event it is given on to the widget under
        // the pointer as a new event, marked as the window system's: that
        // one belongs to the event being handed on and goes through.
        if (handingOn_ && e->type() == handingOn_->type() && timestampOf(e) == timestampOf(handingOn_))
            return false;
        // A dialog opened meanwhile takes its own input.
        const bool waiting = busy() && activeModal() == modalAtStart_;
        const Qt::MouseButton button = kind == Input::Press || kind == Input::Release
            ? static_cast<QMouseEvent*>(e)->button() : Qt::NoButton;
        switch (kind) {
        case Input::Press:
            // The release of a press dropped here is dropped too, whenever
            // it comes.
            droppedPresses_.setFlag(button, waiting);
            return waiting;
        case Input::DoubleClick:
            // It comes with a press of its own, which decides its release.
            return waiting;
        case Input::Pointer:
            return waiting;
        case Input::Release:
            if (droppedPresses_.testFlag(button)) {
                droppedPresses_.setFlag(button, false);
                return true;
            }
            break;
        case Input::Key:
        case Input::None:
            break;
        }
        if (!waiting)
            return false;
        queue_.push_back({QPointer<QObject>(receiver), std::unique_ptr<QEvent>(e->clone())});
        return true;
    }

    bool event(QEvent* e) override
    {
        if (e->type() != releaseType())
            return QObject::event(e);
        releasePosted_ = false;
        // A handler of held input that yields or waits itself must not see
        // the next held event inside it: the loop below hands that on once
        // the handler has returned.
        if (delivering_)
            return true;
        delivering_ = true;
        struct Done {
            HeldInput& held;
            ~Done()
            {
                held.delivering_ = false;
                held.handingOn_ = nullptr;
            }
        } done{*this};
        while (holds_ == 0 && !queue_.empty()) {
            Held h = std::move(queue_.front());
            queue_.pop_front();
            if (!h.receiver || blockedByModal(h.receiver))
                continue; // gone, or behind a dialog that would not let it through
            handingOn_ = h.event.get();
            QCoreApplication::sendEvent(h.receiver, h.event.get());
            handingOn_ = nullptr;
        }
        return true;
    }

private:
    explicit HeldInput(QObject* parent) : QObject(parent) {}

    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    static QEvent::Type releaseType()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    void postRelease()
    {
        if (releasePosted_)
            return;
        releasePosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(releaseType()));
    }

    // The busy cursor shows while a wait holds input, except while a dialog
    // opened meanwhile asks for an answer.
    void showBusyCursor()
    {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return;
        const bool wanted = holds_ > 0 && activeModal() == modalAtStart_;
        if (wanted == busyCursor_)
            return;
        busyCursor_ = wanted;
        if (wanted)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QGuiApplication::restoreOverrideCursor();
    }

    int holds_ = 0;
    bool busyCursor_ = false;
    // The buttons whose press was dropped and whose release has not come.
    Qt::MouseButtons droppedPresses_;
    bool releasePosted_ = false;
    bool delivering_ = false;
    // The held event being handed on now.
    const QEvent* handingOn_ = nullptr;
    QPointer<QWidget> modalAtStart_;
    std::deque<Held> queue_;
};
}

InputHold::InputHold()
{
    if (HeldInput* h = HeldInput::instance())
        h->begin();
}

InputHold::~InputHold()
{
    if (HeldInput* h = HeldInput::instance())
        h->end();
}

bool inputHeld()
{
    HeldInput* h = HeldInput::instance();
    return h && h->busy();
}
