// Stand-in for the launcher "Parvix" of the demo installation.  The drill
// starts it when a learner leaves the sign-in form; it only shows that the
// drill handed over, and with which argument.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
    QApplication::setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 14));

    const QStringList args = app.arguments().mid(1);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Parvix"));
    auto* layout = new QVBoxLayout(&window);
    auto* title = new QLabel(QStringLiteral("Parvix"));
    QFont big = title->font();
    big.setPointSize(40);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral("地図ドリルから Parvix に戻りました。\n引数: %1")
                                .arg(args.isEmpty() ? QStringLiteral("なし") : args.join(u' ')));
    text->setAlignment(Qt::AlignCenter);
    auto* close = new QPushButton(QStringLiteral("閉じる"));
    QObject::connect(close, &QPushButton::clicked, &app, &QApplication::quit);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addWidget(close);
    window.resize(520, 300);
    window.show();
    return app.exec();
}
