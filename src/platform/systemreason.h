#pragma once
// The operating system's reason for a failed file operation, for messages
// that users read: the common reasons in Japanese, the rest as the system
// words them.
#include <QString>

QString systemReason(int err);
