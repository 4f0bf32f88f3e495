#include "teacherpanel.h"

#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace teacherpanel {

bool passwordAccepts(const QString& typed, const Var& password)
{
    return typed == password.toText();
}

QString untypablePasswordMessage(const Var& password)
{
    if (!password.toText().contains(u'0'))
        return QString();
    return QStringLiteral("データ変更パスワード（共通データ.txtの6番目の項目）に「0」が含まれています。\n"
                          "「0」のキーを押すと名前の選択に戻るため、このパスワードは入力できません。\n"
                          "共通データ.txtの6番目の項目を「0」を含まないパスワードに書き換えて下さい。");
}

QString commonSettingsPath(const QString& dataRoot)
{
    return dataRoot + QStringLiteral("共通データ.txt");
}

namespace {
// One item of the common settings: as the runtime reads it, and its
// characters as they stand in the file.
struct CommonItem {
    Var value;
    QString text;
};

std::array<CommonItem, 10> readCommonItems(const QString& dataRoot)
{
    ItemReader in = ItemReader::open(commonSettingsPath(dataRoot));
    std::array<CommonItem, 10> items;
    for (CommonItem& item : items)
        item.value = in.next(&item.text);
    return items;
}
}

QString keyFileFolder(const QString& dataRoot)
{
    return readCommonItems(dataRoot)[4].text;
}

bool keyFileReadable(const QString& folder)
{
    const QString path = folder + QStringLiteral("/keypass.txt");
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

bool folderCanBeRemembered(const QString& folder)
{
    return !folder.contains(u'"');
}

void rememberKeyFileFolder(const QString& dataRoot, const QString& folder)
{
    std::array<CommonItem, 10> items = readCommonItems(dataRoot);
    items[4] = {Var(folder), folder};
    ItemWriter out;
    for (const CommonItem& item : items) {
        // A text in double quotes, an empty item as an empty line.  A number
        // keeps the characters it was written with: the site code 00012
        // must not come back as 12.
        if (item.value.isText())
            out.text(item.text);
        else if (item.value.isNumber())
            out.bare(item.text);
        out.endLine();
    }
    replaceTextFile(commonSettingsPath(dataRoot), out.result());
}

}
