#pragma once
// The full-screen wait backdrop "Just a moment, please." that covers the
// change from the drill to the result screen, a retry, and the learning
// step's return to the step menu.
#include "foundation/formnames.h"
#include "platform/forms.h"

class QLabel;

class BASEFRM : public Form {
    Q_OBJECT
public:
    static constexpr const char* kName = FormName::BASEFRM;
    BASEFRM();

    QLabel* Label19 = nullptr;

protected:
    // Yields, so that the backdrop is painted before the caller goes on.
    void onLoad() override;
    void resizeEvent(QResizeEvent* e) override;
};
