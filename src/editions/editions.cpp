/*
 * Builds the fixed list of editions once, on first use, and looks them up by name. Every edition
 * starts from the same defaults: the standard step-name catalogue, a qualifying step equal to its
 * step count, and drill and learn pictures at resource paths built from its name. The arguments
 * set revision, step count, version, viewport size, placement rule and step-6 offset. findEdition
 * returns a pointer into the static vector, which lives for the rest of the program.
 */
#include "editions.h"

#include <vector>

namespace {
std::array<QString, 25> standardCatalogue()
{
    // Entry 0 is left empty; the names start at index 1.
    return {
        QString(),
        QStringLiteral("練習"),
        QStringLiteral("地域１－１"),
        QStringLiteral("地域１－２"),
        QStringLiteral("地域２－１"),
        QStringLiteral("地域２－２"),
        QStringLiteral("地域３－１"),
        QStringLiteral("地域３－２"),
        QStringLiteral("全体－１"),
        QStringLiteral("全体－２"),
        QStringLiteral("レベル４練習"),
        QStringLiteral("レベル４－1"),
        QStringLiteral("レベル４－２"),
        QStringLiteral("レベル５練習"),
        QStringLiteral("レベル５－１"),
        QStringLiteral("レベル５－２"),
        QStringLiteral("レベル６練習"),
        QStringLiteral("レベル６－１"),
        QStringLiteral("レベル６－２"),
        QStringLiteral("レベル７練習"),
        QStringLiteral("レベル７－1"),
        QStringLiteral("レベル７－２"),
        QStringLiteral("レベル８練習"),
        QStringLiteral("レベル８－１"),
        QStringLiteral("レベル８－２"),
    };
}

Edition make(const char* name, Revision rev, int steps, const char* version, int vw, int vh,
             bool byPair, int step6Left)
{
    Edition e;
    e.name = QString::fromUtf8(name);
    e.revision = rev;
    e.stepCount = steps;
    e.qualifyingStep = steps;
    e.stepNames = standardCatalogue();
    e.version = QString::fromUtf8(version);
    // %1 takes the edition name, so an edition named X loads :/maps/X/drill.png and
    // :/maps/X/learn.png.
    e.drillPicture = QStringLiteral(":/maps/%1/drill.png").arg(e.name);
    e.learnPicture = QStringLiteral(":/maps/%1/learn.png").arg(e.name);
    e.viewportWidth = vw;
    e.viewportHeight = vh;
    e.placedByStepPair = byPair;
    e.step6Left = step6Left;
    return e;
}

const std::vector<Edition>& all()
{
    // The function-local static is filled by the lambda on the first call only; later calls return
    // the same vector.
    static const std::vector<Edition> editions = [] {
        std::vector<Edition> v;
        v.push_back(make("Talvora", Revision::Newer, 9, "1.0.19", 574, 356, false, 0));
        v.push_back(make("Sembrin", Revision::Older, 9, "1.0.14", 437, 449, true, -80));
        v.push_back(make("Quellan", Revision::Newer, 9, "1.0.17", 343, 453, true, 0));
        // This edition has three steps and gives entries 2 and 3 names of their own in place of
        // the catalogue's.
        Edition dravik = make("Dravik", Revision::Older, 3, "1.0.15", 310, 468, true, 0);
        dravik.stepNames[2] = QStringLiteral("レベル１");
        dravik.stepNames[3] = QStringLiteral("レベル２");
        v.push_back(dravik);
        return v;
    }();
    return editions;
}
}

const Edition* findEdition(const QString& name)
{
    // Linear search over the list; an unknown name returns nullptr.
    for (const Edition& e : all())
        if (e.name == name)
            return &e;
    return nullptr;
}

QStringList editionNames()
{
    QStringList names;
    for (const Edition& e : all())
        names << e.name;
    return names;
}
