/*
 * Checks the form registry: a form loads once and activates at once when shown, and may unload
 * itself or another form from its own hooks. The form beneath becomes active only once posted
 * events run. An unregistered name throws and changes nothing. A deletion posted while an
 * activation or handler runs waits until it returns. Each form's hooks append to one shared list
 * that SetUp empties, and TearDown unloads every form and runs the posted deletions so no form
 * reaches the next test.
 */
#include "platform/forms.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {
// Hooks append their form's letter and hook name in the order they run; each test compares the
// list with the order it expects.
QStringList events;

class FormA : public Form {
public:
    static constexpr const char* kName = "FormA";
    FormA() : Form(QString::fromUtf8(kName)) {}
    // The second entry is appended after unload returns, so it shows that unloading itself from
    // its own method hands control back to the caller.
    void unloadSelf() { Forms::unload(this); events << "A after own unload"; }
protected:
    void onLoad() override { events << "A load"; }
    void onActivate() override { events << "A activate"; }
    void onUnload() override { events << "A unload"; }
};

class FormB : public Form {
public:
    static constexpr const char* kName = "FormB";
    FormB() : Form(QString::fromUtf8(kName)) {}
protected:
    void onLoad() override { events << "B load"; }
    // Like the step menu, B unloads the form that showed it.
    void onActivate() override { events << "B activate"; Forms::unload(QStringLiteral("FormA")); }
    void onUnload() override { events << "B unload"; }
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    // Unloading only posts the deletion, so the posted DeferredDelete events are sent here;
    // without them unloaded forms would outlive the test.
    void TearDown() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};
}

TEST_F(FormsTest, ShowLoadsOnceAndActivatesSynchronously)
{
    FormA* a = Forms::show<FormA>();
    EXPECT_EQ(events, QStringList({"A load", "A activate"}));
    EXPECT_TRUE(Forms::isLoaded("FormA"));
    EXPECT_EQ(Forms::active(), a);
    Forms::show(a);
    EXPECT_EQ(events.size(), 2) << "showing the active form again activates nothing";
}

TEST_F(FormsTest, NextFormUnloadsThePreviousInItsActivation)
{
    Forms::show<FormA>();
    Forms::show<FormB>();
    // "A unload" comes last because B's activation unloads A, within the show of B.
    EXPECT_EQ(events, QStringList({"A load", "A activate", "B load", "B activate", "A unload"}));
    EXPECT_FALSE(Forms::isLoaded("FormA"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Forms::loadedNames(), QStringList({"FormB"}));
}

TEST_F(FormsTest, AFormMayUnloadItselfInItsOwnHandler)
{
    FormA* a = Forms::show<FormA>();
    a->unloadSelf();
    EXPECT_EQ(events.last(), "A after own unload");
    EXPECT_FALSE(Forms::isLoaded("FormA"));
    EXPECT_EQ(Forms::active(), nullptr);
}

TEST_F(FormsTest, TheFormBeneathIsActivatedAfterTheHandlerReturnsUnlessAnotherWasShown)
{
    // A bare Form has no hooks, so it adds nothing to the event list.
    Forms::registerForm("Plain", [] { return new Form("Plain"); });
    Form* plain = Forms::show("Plain");
    FormA* a = Forms::show<FormA>();
    a->unloadSelf();
    // Just after the unload no form is active; "Plain" gets the activation only after the event
    // loop runs.
    EXPECT_EQ(Forms::active(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(Forms::active(), plain);
}

TEST_F(FormsTest, LowerLayersOpenFormsByRegisteredName)
{
    Forms::registerForm("FormA", [] { return new FormA; });
    Form* f = Forms::show("FormA");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->formName(), "FormA");
    EXPECT_EQ(Forms::find<FormA>(), f);
}

// A screen opened by a name that no form is registered under is a fault of
// the program: it fails at once, naming the name, instead of leaving the
// learner on the screen they were on with nothing opened.
TEST_F(FormsTest, OpeningANameThatNoFormIsRegisteredUnderFailsNamingIt)
{
    Forms::registerForm("FormA", [] { return new FormA; });
    Form* a = Forms::show("FormA");
    ASSERT_NE(a, nullptr);

    const struct {
        const char* what;
        std::function<Form*(const QString&)> open;
    } ways[] = {
        {"show", [](const QString& n) { return Forms::show(n); }},
        {"load", [](const QString& n) { return Forms::load(n); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // A registered name beside the unknown ones opens as ever.
        EXPECT_EQ(way.open("FormA"), a);
        // Each name must throw: one never registered, "forma", which shows that the lookup heeds
        // case, and the empty name.
        for (const QString name : {QStringLiteral("NoSuchForm"), QStringLiteral("forma"), QString()}) {
            try {
                way.open(name);
                ADD_FAILURE() << "no failure for " << name.toStdString();
            } catch (const std::logic_error& e) {
                // The message must hold the name in double quotes, e.g. "forma" inside quotes, or
                // two quote marks together for the empty name.
                EXPECT_NE(std::string(e.what()).find('"' + name.toStdString() + '"'), std::string::npos)
                    << e.what();
            }
            // A failed open leaves the loaded forms and the active form as they were.
            EXPECT_EQ(Forms::loadedNames(), QStringList({"FormA"}));
            EXPECT_EQ(Forms::active(), a);
        }
    }
}

namespace {
// Like a form that yields in its activation while a tick unloads it.
class YieldingForm : public Form {
public:
    static constexpr const char* kName = "YieldingForm";
    YieldingForm() : Form(QString::fromUtf8(kName)) {}
    bool survived = false;
protected:
    void onActivate() override
    {
        Forms::unload(this);
        // Deferred deletions posted so far run here, as at any yield.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // The form keeps its name only if the deferred deletion did not run during this
        // activation.
        survived = objectName() == QString::fromUtf8(kName);
        events << (survived ? "still alive" : "deleted");
    }
};
}

TEST_F(FormsTest, AFormUnloadedDuringItsActivationIsDeletedOnlyAfterIt)
{
    // QPointer turns null when the form is deleted, so the test can check the deletion through it.
    QPointer<YieldingForm> f = Forms::load<YieldingForm>();
    Forms::show(f.data());
    EXPECT_EQ(events, QStringList({"still alive"}));
    EXPECT_FALSE(Forms::isLoaded("YieldingForm"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull()) << "deleted once the activation has returned";
}

namespace {
// A handler of a form that was unloaded before it started (its deletion
// already posted), yielding as handlers do.
class LateHandlerForm : public Form {
public:
    static constexpr const char* kName = "LateHandlerForm";
    LateHandlerForm() : Form(QString::fromUtf8(kName)) {}
    QStringList seen;
    void handler(int depth)
    {
        // Each nested call opens its own scope, three deep here; the posted deletion must wait for
        // the outermost scope to end.
        HandlerScope running(this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        if (depth > 1)
            handler(depth - 1);
        seen << objectName();
    }
};
}

TEST_F(FormsTest, ADeletionPostedBeforeAHandlerWaitsUntilTheOutermostHandlerReturns)
{
    QPointer<LateHandlerForm> f = Forms::show<LateHandlerForm>();
    // The deletion is posted here, before any handler has started.
    Forms::unload(f.data());
    f->handler(3);
    ASSERT_FALSE(f.isNull());
    // One entry per depth, each read after that level's yields, so the form lived through all
    // three.
    EXPECT_EQ(f->seen, QStringList({"LateHandlerForm", "LateHandlerForm", "LateHandlerForm"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull()) << "deleted once the handler has returned";
}
