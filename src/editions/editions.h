#pragma once
#include "foundation/edition.h"

#include <QStringList>

// The four editions built from this tree.
const Edition* findEdition(const QString& name);
QStringList editionNames();
