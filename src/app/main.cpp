// Starts one edition of the drill: installs the real services and the
// screens, then shows the start-up form.
#include "app/registerforms.h"
#include "editions/editions.h"
#include "foundation/firstfrm.h"
#include "platform/services.h"

#include <QApplication>
#include <QFont>

#ifndef DRILL_EDITION
#error "DRILL_EDITION names the edition this program is built for"
#endif

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral(DRILL_EDITION));
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 10));

    setEdition(*findEdition(QStringLiteral(DRILL_EDITION)));
    installRealServices();
    registerForms();

    Forms::load<Firstfrm>();
    return app.exec();
}
