#pragma once
// The form lifecycle the screens are written against.  There is one default
// instance per form type.  Showing a form loads it when needed (its onLoad
// runs), shows it as the form wants, and activates it synchronously when it
// becomes the active form (its onActivate runs).  Unloading runs onUnload,
// hides the form at once and deletes it later, so a form may unload itself
// inside its own handler.  Activation never depends on the window manager:
// this module decides which form is active, so tests see what users see.
#include <QString>
#include <QWidget>
#include <functional>

class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(const QString& formName, QWidget* parent = nullptr);
    ~Form() override;
    const QString& formName() const { return name_; }

    // How the form appears when shown; the default is maximised without a
    // border, like most screens of the program.
    enum class Style { MaximisedBorderless, MaximisedWithBorder, Dialog };
    Style style() const { return style_; }

    // Marks a handler of this form as running.  A form unloaded while one of
    // its handlers runs (a tick during a yield may unload it) is deleted only
    // after the outermost such handler has returned, so the handler never
    // runs on a deleted form.  The same holds for a deletion posted before
    // the handler started (the form unloaded between two events) that would
    // otherwise run in one of the handler's yields.  Load and activation are
    // always marked; handlers that yield mark themselves too.
    class HandlerScope {
    public:
        explicit HandlerScope(Form* f);
        ~HandlerScope();
        HandlerScope(const HandlerScope&) = delete;
        HandlerScope& operator=(const HandlerScope&) = delete;

    private:
        Form* form_;
    };

protected:
    // Holds back a deferred deletion while a handler runs.
    bool event(QEvent* e) override;
    void setStyle(Style s) { style_ = s; }
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onUnload() {}

private:
    friend class Forms;
    QString name_;
    Style style_ = Style::MaximisedBorderless;
    int handlerDepth_ = 0;
    bool deletePending_ = false;
};

class Forms {
public:
    using Factory = std::function<Form*()>;

    // Lower layers open higher screens by name; app/ (or a test) registers
    // the factories.
    static void registerForm(const QString& name, Factory f);
    static bool isRegistered(const QString& name);

    // Loads the form when it is not loaded (its onLoad runs) and returns it.
    // A name that no form is registered under throws std::logic_error
    // naming it, as does showing it.
    static Form* load(const QString& name);
    // The loaded instance, or nullptr.
    static Form* find(const QString& name);
    static bool isLoaded(const QString& name) { return find(name) != nullptr; }
    // Loads, shows and activates.
    static Form* show(const QString& name);
    static void show(Form* f);
    // Shows the form modally: returns when it is hidden or unloaded; the form
    // that was active before is then activated again.
    static void showModal(Form* f);
    static void hide(Form* f);
    static void unload(const QString& name);
    static void unload(Form* f);
    static void unloadAll();
    static Form* active();
    // Names of the loaded forms, oldest first.
    static QStringList loadedNames();

    template <class T>
    static T* load()
    {
        if (!isRegistered(T::kName))
            registerForm(T::kName, [] { return new T; });
        return static_cast<T*>(load(QString::fromUtf8(T::kName)));
    }
    template <class T>
    static T* find() { return static_cast<T*>(find(QString::fromUtf8(T::kName))); }
    template <class T>
    static T* show()
    {
        T* f = load<T>();
        show(f);
        return f;
    }

private:
    static void activate(Form* f);
    static void activateTopmostLater();
};
