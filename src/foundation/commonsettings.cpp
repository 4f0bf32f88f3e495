/*
 * Reads, edits and rewrites the ten-item common settings file under a data root.
 * readCommonSettings fills every item in file order, keeping both the typed value and its
 * characters as written. set replaces one item. writeCommonSettings writes each item back by its
 * type. writeKeyFileFolder chains the three, so the nine other items survive the rewrite as read.
 */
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

void CommonSettings::set(int item, const Var& value)
{
    items_[size_t(item - 1)] = {value, value.toText()};
}

QString readKeyFileFolder(const QString& dataRoot)
{
    return readCommonSettings(dataRoot).text(kCommonKeyFileFolder);
}

void writeCommonSettings(const QString& dataRoot, const CommonSettings& settings)
{
    ItemWriter out;
    for (int item = 1; item <= kCommonSettingsItems; ++item) {
        const Var& value = settings.value(item);
        if (value.isText())
            out.text(settings.text(item));
        else if (value.isNumber())
            out.bare(settings.text(item));
        // Every item ends its line, even one that is neither text nor number, so an empty item
        // becomes an empty line and later items keep their places.
        out.endLine();
    }
    replaceTextFile(commonSettingsPath(dataRoot), out.result());
}

void writeKeyFileFolder(const QString& dataRoot, const QString& folder)
{
    CommonSettings settings = readCommonSettings(dataRoot);
    settings.set(kCommonKeyFileFolder, Var(folder));
    writeCommonSettings(dataRoot, settings);
}
