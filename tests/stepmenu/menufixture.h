#pragma once
// A signed-in learner in front of the step menu: the catalogue and standards
// of an edition, a small roster, a grade file in the temporary folder, and
// stand-ins for the screens the menu opens (the drill, the sign-in form and
// the two teacher tools), which record that they were shown.
#include "stepmenu/seisekitime1.h"

#include "foundation/formnames.h"
#include "foundation/gradefile.h"
#include "foundation/progselbas.h"
#include "platform/dates.h"
#include "platform/forms.h"
#include "support/fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

// Screens opened by name, standing in for the real ones.
class StandInForm : public Form {
public:
    StandInForm(const QString& name, bool unloadsMenu) : Form(name), unloadsMenu_(unloadsMenu) {}
    static QStringList& shown()
    {
        static QStringList s;
        return s;
    }
    static std::vector<int>& drillSteps()
    {
        static std::vector<int> s;
        return s;
    }

protected:
    void onActivate() override
    {
        shown() << formName();
        if (formName() == FormName::MainFrm)
            drillSteps().push_back(G.currentStep);
        // The drill's set-up and the sign-in form unload the step menu.
        if (unloadsMenu_)
            Forms::unload(FormName::seisekitime1);
    }

private:
    bool unloadsMenu_;
};

class StepMenuTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        StandInForm::shown().clear();
        StandInForm::drillSteps().clear();
        Forms::registerForm(FormName::MainFrm, [] { return new StandInForm(FormName::MainFrm, true); });
        Forms::registerForm(FormName::namesel, [] { return new StandInForm(FormName::namesel, true); });
        G.dataRoot = path(QStringLiteral("data/"));
        setUpEdition(QStringLiteral("Talvora"));
        G.seasonColour = Var(0x00C0FFC0);
        G.siteText = QStringLiteral("青葉台教室");
        G.schoolYear = Var(2026);
        G.gradeFilter = Var(QStringLiteral("全学年"));
        // Roster order: learners 1..6, of school years 1..6.
        const char* names[] = {"青木　陽菜", "石井　湊", "上田　結衣", "江口　蓮", "大西　葵", "加藤　大翔"};
        for (int l = 1; l <= 6; ++l) {
            G.rosterOrder[size_t(l)] = Var(l);
            G.learnerNames[size_t(l)] = QString::fromUtf8(names[l - 1]).leftJustified(20, u' ');
            G.learnerBirthYears[size_t(l)] = qint16(2026 - 6 - l);
        }
        G.rosterCount = Var(6);
        signIn(1, QStringLiteral("青木　陽菜"));
    }

    void setUpEdition(const QString& name)
    {
        useEdition(name);
        services().programFolder = path(QStringLiteral("prog/") + name);
        G.progDataFolder = path(QStringLiteral("data/") + name + u'/');
        QDir().mkpath(G.progDataFolder);
        progselbas::InitRegion();
        progselbas::SetStepCatalogue();
        for (int s = 0; s <= kMaxStep; ++s) {
            G.standards.passTimeA[size_t(s)] = 60;
            G.standards.passTimeB[size_t(s)] = 30;
            G.standards.targetPoints[size_t(s)] = 50;
            G.standards.targetPlays[size_t(s)] = 3;
            G.standards.pointRate[size_t(s)] = 1.0f;
            G.standards.overdoPlayLimit[size_t(s)] = Var(0);
            G.standards.overdoPointLimit[size_t(s)] = Var(0);
            G.standards.passJudgeDays[size_t(s)] = Var(7);
            G.standards.overdoJudgeDays[size_t(s)] = Var(1);
        }
    }

    void signIn(int learner, const QString& name)
    {
        G.currentLearner = qint16(learner);
        G.currentLearnerName = name;
        G.currentLearnerGradeLabel = QStringLiteral("小１");
        G.learnerStartSeconds = 9 * 3600;
    }

    // Appends a record to the grade file as the drill would have.
    void addRecord(const QDate& d, const QTime& t, int learner, int step, qint32 seconds)
    {
        QFile f(gradeFilePath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(encodeGradeRecord(playRecord(d, t, learner, step, seconds)));
    }
    void addToday(int learner, int step, qint32 seconds, const QTime& t = QTime(9, 30))
    {
        addRecord(clock.date(), t, learner, step, seconds);
    }

    seisekitime1* showMenu() { return Forms::show<seisekitime1>(); }
    // Unloads the menu as a way out does and deletes it.
    void leaveMenu()
    {
        Forms::unload(FormName::seisekitime1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
