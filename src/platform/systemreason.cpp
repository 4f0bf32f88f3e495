/*
 * Turns an errno value into a reason users read: common file failures get fixed Japanese phrases,
 * related codes sharing one, and any other code falls back to the C library's own wording.
 */
#include "systemreason.h"

#include <cerrno>
#include <cstring>

QString systemReason(int err)
{
    switch (err) {
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダがありません");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral("アクセスが許可されていません");
    case EISDIR:
        return QStringLiteral("ファイルではなくフォルダです");
    case ENOTDIR:
        return QStringLiteral("途中のフォルダがありません");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ほかのプログラムが使用中です");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが循環しているか、多すぎます");
    case ENAMETOOLONG:
        return QStringLiteral("パス名が長すぎます");
    default:
        // strerror's text is in the locale's encoding, so it is read as local 8-bit.
        return QString::fromLocal8Bit(std::strerror(err));
    }
}
