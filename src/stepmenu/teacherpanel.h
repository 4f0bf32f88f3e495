#pragma once
// The checks behind the teacher panel.  Newer revision: the password of the
// common settings.  Older revision: a key file "keypass.txt" in a folder the
// teacher types, which the common settings remember as item 5.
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

// The common settings file of the data root.
QString commonSettingsPath(const QString& dataRoot);
// Item 5 of the common settings (the remembered key-file folder).  Throws
// DataFileError when the file cannot be read or holds fewer than ten items.
QString keyFileFolder(const QString& dataRoot);
// Whether "keypass.txt" in the folder can be opened for reading; only its
// existence counts, not its content.
bool keyFileReadable(const QString& folder);
// Whether a folder can be remembered in the common settings: a double quote
// would end the quoted item early and spoil the file.
bool folderCanBeRemembered(const QString& folder);
// Rewrites the common settings with item 5 = folder, the other nine items
// as read: texts in double quotes, numbers as plain decimal text, one item
// a line.  An empty item is written as an empty text (""), which reads back
// as empty; an empty line would be skipped by the reader.  The file is replaced whole
// (temporary file, then rename), so a failure leaves the old file.  Throws
// DataFileError.
void rememberKeyFileFolder(const QString& dataRoot, const QString& folder);
}
