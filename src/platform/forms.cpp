#include "forms.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <QEvent>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <stdexcept>
#include <vector>

namespace {
struct Registry {
    QHash<QString, Forms::Factory> factories;
    // Loaded forms, in the order they were last shown (topmost last).
    std::vector<Form*> loaded;
    Form* active = nullptr;
};

Registry& reg()
{
    static Registry r;
    return r;
}

void moveToTop(Form* f)
{
    auto& v = reg().loaded;
    std::erase(v, f);
    v.push_back(f);
}
}

Form::Form(const QString& formName, QWidget* parent) : QWidget(parent), name_(formName)
{
    setObjectName(formName);
}

Form::HandlerScope::HandlerScope(Form* f) : form_(f)
{
    ++form_->handlerDepth_;
}

Form::HandlerScope::~HandlerScope()
{
    if (--form_->handlerDepth_ == 0 && form_->deletePending_) {
        form_->deletePending_ = false;
        form_->deleteLater();
    }
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::DeferredDelete && handlerDepth_ > 0) {
        deletePending_ = true;
        return true;
    }
    return QWidget::event(e);
}

Form::~Form()
{
    auto& r = reg();
    std::erase(r.loaded, this);
    if (r.active == this)
        r.active = nullptr;
}

void Forms::registerForm(const QString& name, Factory f)
{
    reg().factories.insert(name, std::move(f));
}

bool Forms::isRegistered(const QString& name)
{
    return reg().factories.contains(name);
}

Form* Forms::find(const QString& name)
{
    for (Form* f : reg().loaded)
        if (f->formName() == name)
            return f;
    return nullptr;
}

Form* Forms::load(const QString& name)
{
    if (Form* f = find(name))
        return f;
    auto it = reg().factories.find(name);
    if (it == reg().factories.end())
        // A screen asked for under a name nothing is registered under is a
        // fault of the program, not a state to carry on from quietly.
        throw std::logic_error("no form is registered under the name \"" + name.toStdString() + '"');
    Form* f = (*it)();
    reg().loaded.insert(reg().loaded.begin(), f);
    Form::HandlerScope loading(f);
    f->onLoad();
    return f;
}

namespace {
// Without a window manager showMaximized() does nothing, and a form would
// keep the size its contents gave it: the form takes the screen's available
// size itself.
// A form with a border keeps its frame on the screen too: its inside is the
// available size less the frame.
void fitToScreen(Form* f)
{
    const QScreen* s = f->screen() ? f->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    QMargins frame;
    if (!f->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        f->winId();   // the frame is known once the window exists
        if (const QWindow* w = f->windowHandle())
            frame = w->frameMargins();
    }
    f->setGeometry(s->availableGeometry().marginsRemoved(frame));
}
}

Form* Forms::show(const QString& name)
{
    Form* f = load(name);
    if (f)
        show(f);
    return f;
}

void Forms::show(Form* f)
{
    if (!f || !find(f->formName()))
        return;
    moveToTop(f);
    switch (f->style()) {
    case Form::Style::MaximisedBorderless:
        f->setWindowFlag(Qt::FramelessWindowHint, true);
        fitToScreen(f);
        f->showMaximized();
        break;
    case Form::Style::MaximisedWithBorder:
        fitToScreen(f);
        f->showMaximized();
        break;
    case Form::Style::Dialog:
        f->show();
        break;
    }
    f->raise();
    f->activateWindow();
    activate(f);
}

void Forms::showModal(Form* f)
{
    if (!f)
        return;
    Form* before = reg().active;
    QPointer<Form> guard(f);
    f->setWindowModality(Qt::ApplicationModal);
    show(f);
    QEventLoop loop;
    while (guard && find(guard->formName()) == guard && guard->isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    // The form under a closed modal form is activated again.
    if (before && find(before->formName()) == before) {
        reg().active = nullptr;
        activate(before);
    }
}

void Forms::hide(Form* f)
{
    if (!f)
        return;
    f->hide();
    if (reg().active == f) {
        reg().active = nullptr;
        activateTopmostLater();
    }
}

void Forms::activate(Form* f)
{
    if (reg().active == f)
        return;
    reg().active = f;
    Form::HandlerScope running(f);
    f->onActivate();
}

void Forms::activateTopmostLater()
{
    // The form beneath becomes active only after the handler that unloaded
    // the active one has returned, and not at all when that handler showed
    // another form meanwhile.
    QTimer::singleShot(0, [] {
        if (reg().active)
            return;
        auto& v = reg().loaded;
        for (auto it = v.rbegin(); it != v.rend(); ++it)
            if ((*it)->isVisible()) {
                activate(*it);
                return;
            }
    });
}

void Forms::unload(const QString& name)
{
    unload(find(name));
}

void Forms::unload(Form* f)
{
    if (!f || !find(f->formName()))
        return;
    f->onUnload();
    std::erase(reg().loaded, f);
    f->hide();
    if (f->handlerDepth_ > 0)
        f->deletePending_ = true;
    else
        f->deleteLater();
    if (reg().active == f) {
        reg().active = nullptr;
        activateTopmostLater();
    }
}

void Forms::unloadAll()
{
    while (!reg().loaded.empty())
        unload(reg().loaded.back());
}

Form* Forms::active()
{
    return reg().active;
}

QStringList Forms::loadedNames()
{
    QStringList names;
    for (Form* f : reg().loaded)
        names << f->formName();
    return names;
}
