#pragma once
// Drives the drill form as a learner would: the step menu (a stand-in that
// counts its activations), the drill started through Main1::StartDrill,
// clicks sent to the map as mouse events, list choices, and the clock
// advanced by hand.  The forms' own timers are hand-driven: only the test
// ticks them, however slowly the machine runs.
#include "app/registerforms.h"
#include "drill/frmsyuuryou.h"
#include "drill/mainfrm.h"
#include "editionmaps.h"
#include "fixturemap.h"
#include "foundation/basefrm.h"
#include "foundation/formnames.h"
#include "foundation/gradefile.h"
#include "foundation/progselbas.h"
#include "foundation/startdrill.h"
#include "foundation/statistics.h"
#include "support/fakes.h"
#include "editions/editions.h"
#include "platform/colour.h"
#include "platform/forms.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

class StubStepMenu : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::seisekitime1;
    StubStepMenu() : Form(QString::fromUtf8(kName)) {}
    static inline int activations = 0;

protected:
    void onActivate() override { ++activations; }
};

class DrillTest : public ProgramTest {
protected:
    static constexpr int kLearner = 7;

    void SetUp() override
    {
        ProgramTest::SetUp();
        registerForms();
        Forms::registerForm(FormName::seisekitime1, [] { return new StubStepMenu; });
        Forms::registerForm(FormName::MainFrm, [] {
            auto* f = new MainFrm;
            handDriven({&f->sTimer1, &f->sTimer2, &f->Timer2});
            return f;
        });
        Forms::registerForm(FormName::FrmSyuuryou, [] {
            auto* f = new FrmSyuuryou;
            handDriven({&f->Timer1});
            return f;
        });
        StubStepMenu::activations = 0;

        G.soundFolder = path(QStringLiteral("sounds/"));
        const std::pair<int, const char*> sounds[] = {{2, "ok"}, {4, "ng"}, {8, "self"}, {10, "fail"}};
        for (auto [c, name] : sounds) {
            G.soundTable[c][1] = QString::fromUtf8(name);
            G.soundTable[c][21] = QStringLiteral("1");
        }
        G.currentLearner = kLearner;
        G.currentLearnerName = QStringLiteral("山田花子　  ");
        G.siteText = QStringLiteral("青葉台教室");
        G.learnerStartSeconds = 9 * 3600 + 30 * 60;   // signed in at 9:30
        for (int s = 1; s <= 9; ++s) {
            G.standards.passTimeA[s] = 60;
            G.standards.passTimeB[s] = 100;
            G.standards.targetPoints[s] = 9999;
            G.standards.targetPlays[s] = 100;
            G.standards.pointRate[s] = 1.5f;
            G.standards.passJudgeDays[s] = Var(7);
            G.standards.overdoJudgeDays[s] = Var(1);
        }
        // Step 1 as the step menu leaves it.
        G.standards.passTimeA[1] = G.standards.passTimeB[1] = 600;
        useRealMap(QStringLiteral("Talvora"));
    }

    // One edition with its own map and region file, as installed.
    void useRealMap(const QString& ed)
    {
        useEdition(ed);
        services().programFolder = path(QStringLiteral("prog/") + ed);
        writeFile(QStringLiteral("prog/%1/開発.txt").arg(ed), editionRegionSource(ed));
        useDataFolder(ed);
    }

    // The map drawn by the tests, as Talvora's drill and learning pictures.
    void useFixtureMap()
    {
        const QString png = path(QStringLiteral("fixture.png"));
        ASSERT_TRUE(fixture::map().save(png));
        Edition e = *findEdition(QStringLiteral("Talvora"));
        e.drillPicture = e.learnPicture = png;
        setEdition(e);
        services().programFolder = path(QStringLiteral("prog/Talvora"));
        writeFile(QStringLiteral("prog/Talvora/開発.txt"), fixture::regionText());
        useDataFolder(QStringLiteral("Talvora"));
    }

    void useDataFolder(const QString& ed)
    {
        G.progDataFolder = path(QStringLiteral("data/") + ed + u'/');
        QDir().mkpath(G.progDataFolder);
        G.regionTitle = ed;
        progselbas::SetStepCatalogue();
        Main1::CountPlays();
    }

    // The learner starts a step from the step menu.
    MainFrm* startDrill(int step)
    {
        Forms::show(FormName::seisekitime1);
        G.currentStep = qint16(step);
        Main1::StartDrill();
        return Forms::find<MainFrm>();
    }

    static void clickMap(MainFrm* f, double x, double y)
    {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, y), f->PicNuritubusiPic->mapToGlobal(QPointF(x, y)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f->PicNuritubusiPic, &press);
    }
    static void hoverMap(MainFrm* f, double x, double y)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), f->PicNuritubusiPic->mapToGlobal(QPointF(x, y)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(f->PicNuritubusiPic, &move);
    }

    // Advances the fake clock and lets the drill clock tick once.
    void tick(MainFrm* f, int seconds)
    {
        clock = clock.addSecs(seconds);
        f->sTimer1_Timer();
    }

    int asked() const { return int(G.currentRegion.toDouble()); }

    static QPointF anchor(MainFrm* f, int region)
    {
        return {f->regions().x[region].toDouble(), f->regions().y[region].toDouble()};
    }

    // The anchor of an askable region other than the asked one.
    static int otherRegion(MainFrm* f)
    {
        const RegionTable& t = f->regions();
        for (int i = 5; i <= t.count; ++i)
            if (i != int(G.currentRegion.toDouble()) && t.group[i] != 0)
                return i;
        return 0;
    }

    // Clicks an item of one of the two lists by its text.
    static bool choose(MainFrm* f, QListWidget* list, const QString& text)
    {
        const auto items = list->findItems(text, Qt::MatchExactly);
        if (items.isEmpty())
            return false;
        list->setCurrentItem(items.first());
        emit list->itemClicked(items.first());
        return true;
    }

    // Answers the current question of a click or naming step.
    void answer(MainFrm* f, bool right)
    {
        const RegionTable& t = f->regions();
        const int r = asked();
        if (G.currentStep % 2 == 0) {
            const QPointF p = anchor(f, right ? r : otherRegion(f));
            clickMap(f, p.x(), p.y());
            return;
        }
        const int name = right ? r : otherRegion(f);
        ASSERT_TRUE(choose(f, f->ListNuritubusi, t.names[name].toText()));
        if (t.hasSecondName(r)) {
            ASSERT_TRUE(choose(f, f->ListNuritubusi2, t.secondNames[r].toText()));
        }
        f->CmdNuritubusiOK_Click();
    }

    // Moves on after a wrong answer.
    static void next(MainFrm* f) { f->CmdNuritubusikakunin_Click(); }

    std::vector<GradeRecord> gradeRecords() const
    {
        QFile file(gradeFilePath());
        std::vector<GradeRecord> out;
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const QByteArray bytes = file.readAll();
        for (qsizetype at = 0; at + kGradeRecordSize <= bytes.size(); at += kGradeRecordSize)
            out.push_back(decodeGradeRecord(bytes.constData() + at));
        return out;
    }

    static bool stepMenuShown()
    {
        return Forms::isLoaded(FormName::seisekitime1) && Forms::active() == Forms::find(FormName::seisekitime1);
    }
};
