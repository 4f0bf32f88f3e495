#pragma once
// The checks behind the teacher panel.  Newer revision: the password of the
// common settings.  Older revision: a key file "keypass.txt" in a folder the
// teacher types, which the common settings remember as item 5 (read and
// written through foundation/commonsettings.h).
#include "platform/variant.h"

#include <QString>

namespace teacherpanel {
// The typed text equals the password exactly (an empty password item lets
// an empty entry through).
bool passwordAccepts(const QString& typed, const Var& password);
// The message for a password that cannot be typed on the step menu, where
// "0" leaves for the sign-in form even from the password box; empty when
// the password can be typed.
QString untypablePasswordMessage(const Var& password);

// Whether "keypass.txt" in the folder can be opened for reading; only its
// existence counts, not its content.
bool keyFileReadable(const QString& folder);
// Whether a folder can be remembered in the common settings: a double quote
// would end the quoted item early and spoil the file.
bool folderCanBeRemembered(const QString& folder);
}
