#pragma once
// The worksheet builder's screen: levels, the shuffle switch and five
// blank-out modes; every change builds the sheet again.
#include "foundation/formnames.h"
#include "platform/forms.h"

#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

class FormPrint0 : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::FormPrint0;
    FormPrint0();

    QLabel* Label1 = nullptr;        // "印刷設定"
    QWidget* levelPanel = nullptr;
    QLabel* Label2 = nullptr;        // "レベルを選んでください"
    QListWidget* List1 = nullptr;    // "1".."8", extended selection
    QLabel* Label3 = nullptr;        // hint
    QWidget* modePanel = nullptr;
    QCheckBox* Check1 = nullptr;     // "順序を変える"
    std::array<QRadioButton*, 6> Option1{};   // 1..5: the blank-out modes
    QPushButton* Command3 = nullptr; // "再並べ替え"
    QPushButton* Command1 = nullptr; // "印刷へ"
    QPushButton* Command2 = nullptr; // "もどる"

    // Reads the source afresh and fills the print settings block.
    void BuildSheet();
    // The selected blank-out mode, 1..5.
    int mode() const;

    void Command1_Click();
    void Command2_Click();

protected:
    void onLoad() override;

private:
    // The message of the source's fault last told, "" since a good read.
    QString sourceError_;
};
