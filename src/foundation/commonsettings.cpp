#include "commonsettings.h"

#include "platform/textfile.h"

QString commonSettingsPath(const QString& dataRoot)
{
    return dataRoot + QStringLiteral("共通データ.txt");
}

CommonSettings readCommonSettings(const QString& dataRoot)
{
    ItemReader in = ItemReader::open(commonSettingsPath(dataRoot));
    CommonSettings settings;
    for (CommonSettings::Item& item : settings.items_)
        item.value = in.next(&item.text);
    return settings;
}

QString readKeyFileFolder(const QString& dataRoot)
{
    return readCommonSettings(dataRoot).text(kCommonKeyFileFolder);
}

void writeKeyFileFolder(const QString& dataRoot, const QString& folder)
{
    CommonSettings settings = readCommonSettings(dataRoot);
    settings.items_[kCommonKeyFileFolder - 1] = {Var(folder), folder};
    ItemWriter out;
    for (const CommonSettings::Item& item : settings.items_) {
        if (item.value.isText())
            out.text(item.text);
        else if (item.value.isNumber())
            out.bare(item.text);
        out.endLine();
    }
    replaceTextFile(commonSettingsPath(dataRoot), out.result());
}
