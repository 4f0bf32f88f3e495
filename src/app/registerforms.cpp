#include "registerforms.h"

#include "foundation/firstfrm.h"
#include "platform/forms.h"

namespace {
template <class T>
void reg()
{
    Forms::registerForm(QString::fromUtf8(T::kName), [] { return new T; });
}
}

void registerForms()
{
    reg<Firstfrm>();
}
