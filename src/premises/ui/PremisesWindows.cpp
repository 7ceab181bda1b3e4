#include "PremisesWindows.h"

#include "CodeTablePages.h"
#include "ModuleWindows.h"
#include "TfrmBaseinfo.h"

void registerPremisesWindows(TDM& dataModule)
{
    for (const CodeTablePage& page : CodeTablePages::all())
        ModuleWindows::registerWindow(page.code, [&dataModule](QWidget* parent) { return new TfrmBaseinfo(dataModule, parent); });
}
