/*
 * Small checks for the teacher panel: an exact password comparison, a warning text when the
 * password contains "0", whether keypass.txt in a folder is a file that opens for reading, and
 * whether a folder name is free of double quotes.
 */
#include "teacherpanel.h"

#include "foundation/commonsettings.h"

#include <QFile>
#include <QFileInfo>

namespace teacherpanel {

bool passwordAccepts(const QString& typed, const Var& password)
{
    return typed == password.toText();
}

QString untypablePasswordMessage(const Var& password)
{
    if (!password.toText().contains(u'0'))
        return QString();
    return QStringLiteral("データ変更パスワード（共通データ.txtの%1番目の項目）に「0」が含まれています。\n"
                          "「0」のキーを押すと名前の選択に戻るため、このパスワードは入力できません。\n"
                          "共通データ.txtの%1番目の項目を「0」を含まないパスワードに書き換えて下さい。")
        .arg(kCommonTeacherPassword);
}

bool keyFileReadable(const QString& folder)
{
    const QString path = folder + QStringLiteral("/keypass.txt");
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    // The file closes when f leaves scope; nothing is read from it.
    return f.open(QIODevice::ReadOnly);
}

bool folderCanBeRemembered(const QString& folder)
{
    return !folder.contains(u'"');
}

}
