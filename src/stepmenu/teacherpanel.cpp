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

QString commonSettingsPath(const QString& dataRoot)
{
    return dataRoot + QStringLiteral("共通データ.txt");
}

namespace {
std::array<Var, 10> readCommonItems(const QString& dataRoot)
{
    ItemReader in = ItemReader::open(commonSettingsPath(dataRoot));
    std::array<Var, 10> items;
    for (Var& v : items)
        v = in.next();
    return items;
}
}

QString keyFileFolder(const QString& dataRoot)
{
    return readCommonItems(dataRoot)[4].toText();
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
    std::array<Var, 10> items = readCommonItems(dataRoot);
    items[4] = Var(folder);
    ItemWriter out;
    for (const Var& v : items) {
        // An empty line would not read back as an item at all, and the file
        // would end one item short; an empty text reads back as empty.
        if (v.isEmpty())
            out.text(QString()).endLine();
        else
            out.item(v).endLine();
    }
    replaceTextFile(commonSettingsPath(dataRoot), out.result());
}

}
