#pragma once
// What sets one regional edition apart.  The editions themselves live in
// src/editions; main() picks one and installs it before anything runs.
#include <QString>
#include <array>

enum class Revision { Newer, Older };

struct Edition {
    QString name;                 // also the region title and the program's name
    Revision revision = Revision::Newer;
    int stepCount = 9;
    int qualifyingStep = 9;
    // Names of steps 1..24; index 0 unused.
    std::array<QString, 25> stepNames;
    QString version;              // shown in the about box, "major.minor.revision"
    // Map pictures compiled into the program (Qt resource paths).
    QString drillPicture;
    QString learnPicture;
    // Viewport of the drill's map panel in pixels.
    int viewportWidth = 0;
    int viewportHeight = 0;
    // Horizontal offset of the map for steps 6 and 7 where the edition
    // places it by step pair; placedByStepPair false centres every step.
    bool placedByStepPair = false;
    int step6Left = 0;

    bool older() const { return revision == Revision::Older; }
};

// The running edition; installed by main() or a test.
const Edition& edition();
void setEdition(const Edition& e);
